#pragma once
// Standard input named on vyn's command line: "-", or a path that names the
// program's standard input when that is a pipe, a terminal or a socket
// (/dev/stdin when the input is piped). A stream
// is read from its start to its end without seeking (the file reader asks a
// file for its size first, which a pipe cannot answer), and up to a bound,
// so that an endless one cannot take all memory.
//
// What this does NOT do: read regular files (System's OpenInputFile does, and
// refuses every other pipe and device), or read one stream twice (a second
// "-" finds standard input at its end).

#include <cstddef>
#include <optional>
#include <string>

inline constexpr std::size_t MaxStreamBytes = std::size_t{512} << 20;  // bytes

// True for "-" and for a path naming standard input, when that is no
// regular file (a regular file there is read as any file).
bool IsStreamInput(const std::string& path);

// What the input names in messages: "standard input" for "-", else the path.
std::string InputName(const std::string& path);

// Every byte of the stream. Nothing, after one error line naming it, when it
// cannot be opened or read, or holds more than `limit` bytes.
std::optional<std::string> ReadStreamInput(const std::string& path, std::size_t limit = MaxStreamBytes);
