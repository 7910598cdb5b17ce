#pragma once
// Every message that tools/author/ logs: one entry each, M(id, level, function, line,
// text[, WideFormat]), expanded into constants here and into the table that
// `vyn messages` prints. See base/Message.h.

#include "base/Message.h"

// clang-format off
#define VYN_AUTHOR_MESSAGES(M) \
    M(CannotFillIn, LogError, "author::StubSource()", 78, "Cannot fill in ${%s} in a stub") \
    M(CannotWriteFile, LogError, "WriteFile()", 33, "Cannot write %s") \
    M(NoFontAtlas, LogError, "WriteDocuments()", 43, "Cannot build the font atlas from %s") \
    M(Mp3EncodingFailed, LogError, "WriteMusic()", 58, "MP3 encoding failed") \
    M(CannotCreateFolder, LogError, "main()", 89, "Cannot create the folder %s")
// clang-format on

namespace AuthorMessages {
VYN_AUTHOR_MESSAGES(VYN_MESSAGE_CONSTANT)

// Every entry, in the order of the list.
inline constexpr NamedMessage All[] = {VYN_AUTHOR_MESSAGES(VYN_MESSAGE_ROW)};
}  // namespace AuthorMessages
