#pragma once
// The stubs' GLSL lives in files under tools/author/stubs/, compiled in as
// strings (author::stubs::NAME, from StubFiles.h). A stub file may hold
// placeholders "${name}" for numbers that are not its own to decide, such as
// the show's section times; StubSource fills them in.

#include <map>
#include <string>

#include "StubFiles.h"

namespace author {

// name -> the GLSL text that replaces "${name}".
using StubValues = std::map<std::string, std::string>;

// The text with every "${name}" replaced by values[name]. A placeholder
// without a value is left as it is and reported on standard error, so the
// stub fails to compile instead of silently using a wrong number.
std::string StubSource(const char* text, const StubValues& values = {});

}  // namespace author
