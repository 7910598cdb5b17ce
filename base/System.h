#pragma once
// Whole-file reading for the program's own data files.
//
// What this does NOT do: convert newlines or encodings, report the size, read
// files of 4 GiB or more, or read directories and other unseekable files.

#include <cstddef>
#include <string>

namespace System {

// Reads the whole file into a new[] buffer of size + 1 bytes, the last one 0,
// so text can be parsed in place. The caller releases it with delete[].
// Returns null on failure. Every outcome is logged with the path, as UTF-8
// with the bytes that are not UTF-8 escaped. When size is given it receives
// the file's size in bytes (0 on failure).
//
// path holds the file name's bytes in the form of WidenPath (Utf8.h), so any
// name the file system has can be given; a wide path whose elements have no
// byte form names no file.
char* ReadFile(const wchar_t* path, std::size_t* size = nullptr);

// True when the environment variable is set to anything but "" or "0".
bool EnvironmentFlag(const char* name);

// The folder that holds the running program's file, as its bytes, from
// /proc/self/exe (so it follows a moved or copied program); "" when the
// system does not say.
std::string ProgramDirectory();

}  // namespace System
