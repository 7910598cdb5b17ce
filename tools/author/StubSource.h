#pragma once
// The stubs' GLSL lives in files under tools/author/stubs/, compiled in as
// strings (author::stubs::NAME, from StubFiles.h). A stub file may hold
// placeholders for numbers that are not its own to decide, such as the show's
// section times:
//
//   ${drop}               the text of the value named "drop"
//   ${greetings - bar}    a sum of named values and decimal numbers, written
//                         as the shortest GLSL float literal ("82.5", "84.0")
//
// What this does NOT do: multiply, divide or group; it is for times that lie
// a fixed distance from a named one.

#include <map>
#include <string>

#include "StubFiles.h"

namespace author {

// name -> its GLSL text ("13.1"); names are letters and digits.
using StubValues = std::map<std::string, std::string>;

// The text with every placeholder filled in. A placeholder that names an
// unknown value or does not parse is left as it is and reported on standard
// error, so the stub fails to compile instead of silently using a wrong
// number.
std::string StubSource(const std::string& text, const StubValues& values);

// The shortest literal that reads back as the same float, with a decimal
// point: 84 -> "84.0", 13.1 -> "13.1".
std::string GlslFloat(double value);

}  // namespace author
