#include "GLCallLog.h"

#include <algorithm>
#include <type_traits>

namespace {

GLFunctions real;
std::vector<std::string> calls;

template <typename T>
void AppendArg(std::ostringstream& out, bool& first, T value) {
    out << (first ? "" : ",");
    first = false;
    if constexpr (std::is_pointer_v<T>)
        out << 'p';
    else
        out << static_cast<double>(value);
}

template <typename F, typename... A>
auto Forward(const char* name, F function, A... args) {
    std::ostringstream out;
    out << name << '(';
    [[maybe_unused]] bool first = true;
    (AppendArg(out, first, args), ...);
    out << ')';
    calls.push_back(out.str());
    return function(args...);
}

GLFunctions MakeTable() {
    GLFunctions t;
#define VYN_RECORD(Name) t.Name = [](auto... args) { return Forward(#Name, real.Name, args...); };
    VYN_GL_FUNCTIONS(VYN_RECORD, VYN_RECORD)
#undef VYN_RECORD
    return t;
}

}  // namespace

namespace GLCallLog {

const GLFunctions& Table() {
    static const GLFunctions table = MakeTable();
    return table;
}

void Start() {
    real = LoadGLFunctions();
    calls.clear();
}

void Clear() { calls.clear(); }

const std::vector<std::string>& Calls() { return calls; }

int Count(const std::string& name) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
        return c.compare(0, name.size() + 1, name + "(") == 0;
    }));
}

}  // namespace GLCallLog
