#pragma once
// Reads a GLSL compiler's log and names, for each error, the stub line the
// author wrote instead of a line of the generated text nobody sees.
//
// Understood forms of an error line (LINE is a line of the compiled text):
//   Mesa:     0:LINE(COLUMN): error: MESSAGE
//   NVIDIA:   0(LINE) : error C0000: MESSAGE
//   AMD, ANGLE and others:  ERROR: 0:LINE: MESSAGE
// Warnings, and lines of any other form, are left out.
//
// What this does NOT do: map link errors (they name no line), or guess at a
// line when a driver reports one past the end of the text (it is reported as
// a generated line).

#include "base/TextPlace.h"
#include "shaders/ShaderSource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DriverError {
    std::int32_t line = 0;    // in the compiled text, counted from 1
    std::int32_t column = 0;  // counted from 1 (Mesa's, from 0, made so); 0 when the driver gives none
    std::string message;      // the driver's words after the position
};

// An error in a stub whose text stands in a file: the place an editor opens.
struct PlacedDriverError {
    std::string path;
    TextPlace place;
    std::string message;  // 'stub "NAME": ' and the driver's words
};

namespace Shaders {

std::vector<DriverError> ParseDriverLog(std::string_view log);

// One line per error of the log: `stub "NAME" line N: MESSAGE`, or
// `generated line N: MESSAGE` for a line no stub wrote.
std::vector<std::string> DescribeDriverErrors(const ShaderSource& source, std::string_view log);

// The errors of the log that lie in a stub whose origin is known, placed in
// its file (a ".glsl" file, or the document line holding an inline stub).
std::vector<PlacedDriverError> PlaceDriverErrors(const ShaderSource& source, std::string_view log);

}  // namespace Shaders
