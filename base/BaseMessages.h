#pragma once
// Every message that base/ logs: one entry each, M(id, level, function, line,
// text[, WideFormat]), expanded into constants here and into the table that
// `vyn messages` prints. See base/Message.h.

#include "base/Message.h"

// clang-format off
#define VYN_BASE_MESSAGES(M) \
    M(CannotOpenFileForRead, LogError, "System::ReadFile()", 9, "Cannot open file for read: %s") \
    M(CannotReadFile, LogError, "System::ReadFile()", 22, "Cannot read file: %s") \
    M(ReadingFileDone, LogInfo, "System::ReadFile()", 27, "Reading file done: %s") \
    M(ErrorAtPlace, LogError, "", 0, "%s:%d:%d: error: %s") \
    M(WarningAtPlace, LogWarning, "", 0, "%s:%d:%d: warning: %s") \
    M(NotARegularFile, LogError, "System::OpenInputFile()", 41, "Cannot read %s: it is %s, not a regular file") \
    M(FileTooLarge, LogError, "System::OpenInputFile()", 56, "Cannot read %s: it holds %lld bytes, more than the %lld a file of its kind may hold")
// clang-format on

namespace BaseMessages {
VYN_BASE_MESSAGES(VYN_MESSAGE_CONSTANT)

// Every entry, in the order of the list.
inline constexpr NamedMessage All[] = {VYN_BASE_MESSAGES(VYN_MESSAGE_ROW)};
}  // namespace BaseMessages
