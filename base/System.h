#pragma once
// Whole-file reading for the program's own data files.
//
// What this does NOT do: convert newlines or encodings, report the size, read
// files of 4 GiB or more, or read directories and other unseekable files.

#include <string>

namespace System {

// Reads the whole file into a new[] buffer of size + 1 bytes, the last one 0,
// so text can be parsed in place. The caller releases it with delete[].
// Returns null on failure. Every outcome is logged with the path.
char* ReadFile(const wchar_t* path);

// The file system takes UTF-8 names; wide paths hold UTF-16 code units (a
// full code point in one element is accepted too). False when the path has
// no UTF-8 form (an unpaired surrogate or a value beyond U+10FFFF).
bool PathToUtf8(const wchar_t* path, std::string& out);

}  // namespace System
