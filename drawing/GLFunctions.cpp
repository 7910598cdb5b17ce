#include "GLFunctions.h"

namespace {

template <typename F>
struct DoNothing;

template <typename R, typename... A>
struct DoNothing<R(GLAPIENTRY*)(A...)> {
    // R() is zero for integers and enums and null for pointers, and it is a plain return for void.
    static R GLAPIENTRY Call(A...) { return R(); }
};

template <typename F>
void FillOrStandIn(F& entry, GLEntryLoader loader, const char* name) {
    void* address = loader != nullptr ? loader(name) : nullptr;
    entry = address != nullptr ? reinterpret_cast<F>(address) : &DoNothing<F>::Call;
}

GLFunctions MakeTable(GLEntryLoader loader) {
    GLFunctions gl;
#define VYN_GL_LOAD(Name) FillOrStandIn(gl.Name, loader, "gl" #Name);
    VYN_GL_FUNCTIONS(VYN_GL_LOAD)
#undef VYN_GL_LOAD
    return gl;
}

GLFunctions& Table() {
    static GLFunctions table = MakeTable(nullptr);
    return table;
}

}  // namespace

void LoadGLEntryPoints(GLEntryLoader loader) { Table() = MakeTable(loader); }

const GLFunctions& GLEntryPoints() { return Table(); }
