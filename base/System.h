#pragma once
// Opening and reading the files that outside input names (documents, the
// timeline, the soundtrack, manifests, files documents refer to), and
// whole-file reading for the program's own data.
//
// Every such file is opened the same way, through OpenInputFile: without
// blocking, so that a named pipe nobody writes or a device never holds a
// program up, and only when it is a regular file of a size the caller
// allows, so that /dev/zero or a huge file never fills the memory.
//
// What this does NOT do: convert newlines or encodings, or read anything but
// regular files (standard input included).

#include <cstddef>
#include <cstdint>
#include <string>

namespace System {

// Files at or above this size are never read whole.
constexpr std::int64_t ReadLimit = std::int64_t{1} << 32;  // bytes, 4 GiB

// Opens the file for reading. The descriptor is close-on-exec and reads
// block as usual; the caller closes it. -1, after one error line naming the
// file and saying why, when it cannot be opened, is not a regular file (a
// folder, a named pipe, a device, a socket) or holds more than maxSize bytes.
// When size is given it receives the file's size in bytes (0 on failure).
// When problem is given, nothing is logged: it receives why instead ("it is
// a named pipe, not a regular file"), for a caller whose own line says what
// the failure means.
//
// path holds the file name's bytes in the form of WidenPath (Utf8.h), so any
// name the file system has can be given; a wide path whose elements have no
// byte form names no file.
int OpenInputFile(const wchar_t* path, std::int64_t maxSize, std::int64_t* size = nullptr,
                  std::string* problem = nullptr);

// Reads the whole file, opened by OpenInputFile, into a new[] buffer of
// size + 1 bytes, the last one 0, so text can be parsed in place. The caller
// releases it with delete[]. Returns null on failure. Every outcome is
// logged with the path, as UTF-8 with the bytes that are not UTF-8 escaped.
// When size is given it receives the file's size in bytes (0 on failure).
// When problem is given, nothing is logged and it receives why the file
// could not be read, as for OpenInputFile.
char* ReadFile(const wchar_t* path, std::size_t* size = nullptr, std::int64_t maxSize = ReadLimit,
               std::string* problem = nullptr);

// True when the two paths name one file: the same device and inode when
// both exist, however they are written (links, "..", another spelling);
// the same absolute, normal path when neither exists yet. Outputs are held
// against a run's inputs with it.
bool SameFile(const std::string& a, const std::string& b);

// True when the environment variable is set to anything but "" or "0".
bool EnvironmentFlag(const char* name);

// The folder that holds the running program's file, as its bytes, from
// /proc/self/exe (so it follows a moved or copied program); "" when the
// system does not say.
std::string ProgramDirectory();

}  // namespace System
