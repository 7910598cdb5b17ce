#pragma once
// UTF-8 encoding of one code point, shared by path conversion and the log
// listener.

#include <string>

// c must be a Unicode scalar value (not a surrogate, at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);
