#pragma once
// A table of OpenGL entry points that writes down every call a device makes
// and then passes it on to the real driver, so tests see exactly which calls
// reach OpenGL. Calls are written as "Name(arg,arg,...)" with numbers in
// decimal (floats as %g) and pointers as "p".
//
// While judging, each call that sets a piece of state (a binding, an enable,
// the program in use, a vertex array, a uniform of the program in use, ...)
// is first held against the value the driver reports for that state, and is
// also written down as redundant when it would set the value already there.

#include "drawing/GLFunctions.h"

#include <sstream>
#include <string>
#include <vector>

namespace GLCallLog {

// The recording table; its entries forward to the process's entry points as
// they are when Start is called.
const GLFunctions& Table();

// Takes the process's entry points (after LoadGLEntryPoints), forgets
// earlier calls and stops judging.
void Start();

// Forgets the calls written down so far (redundant ones included).
void Clear();
const std::vector<std::string>& Calls();
// Calls whose name is `name`.
int Count(const std::string& name);

// Asks the driver about every state-setting call from now on (needs a
// current context), or stops asking.
void Judge(bool on);
// The calls, since the last Clear, that set a state to the value it had.
const std::vector<std::string>& RedundantCalls();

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
