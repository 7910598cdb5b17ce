#include "GLFunctions.h"

namespace {

template <typename F>
struct DoNothing;

template <typename R, typename... A>
struct DoNothing<R (*)(A...)> {
    static R Call(A...) { return R(); }
};

template <typename F>
void FillOrStandIn(F& entry, F loaded) {
    entry = loaded != nullptr ? loaded : &DoNothing<F>::Call;
}

}  // namespace

GLFunctions LoadGLFunctions() {
    GLFunctions gl;
#define VYN_GL_CORE_LOAD(Name) FillOrStandIn(gl.Name, &::gl##Name);
#define VYN_GL_EXT_LOAD(Name) FillOrStandIn(gl.Name, gl##Name);
    VYN_GL_FUNCTIONS(VYN_GL_CORE_LOAD, VYN_GL_EXT_LOAD)
#undef VYN_GL_CORE_LOAD
#undef VYN_GL_EXT_LOAD
    return gl;
}
