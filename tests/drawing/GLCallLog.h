#pragma once
// A table of OpenGL entry points that writes down every call a device makes
// and then passes it on to the real driver, so tests see exactly which calls
// reach OpenGL. Calls are written as "Name(arg,arg,...)" with numbers in
// decimal (floats as %g) and pointers as "p".

#include "drawing/GLFunctions.h"

#include <sstream>
#include <string>
#include <vector>

namespace GLCallLog {

// The recording table; its entries forward to the entry points GLEW has
// loaded when Start is called.
const GLFunctions& Table();

// Loads the real entry points (after glewInit) and forgets earlier calls.
void Start();

void Clear();
const std::vector<std::string>& Calls();
// Calls whose name is `name`.
int Count(const std::string& name);

}  // namespace GLCallLog

// "Name(args)" in the log's format, for expectations.
template <typename... A>
std::string GLCall(const char* name, A... args) {
    std::ostringstream out;
    out << name << '(';
    [[maybe_unused]] bool first = true;
    ((out << (first ? "" : ",") << static_cast<double>(args), first = false), ...);
    out << ')';
    return out.str();
}
