#pragma once
// Every message that platform/ logs: one entry each, M(id, level, function, line,
// text[, WideFormat]), expanded into constants here and into the table that
// `vyn messages` prints. See base/Message.h.

#include "base/Message.h"

// clang-format off
#define VYN_PLATFORM_MESSAGES(M) \
    M(CannotWatchFiles, LogError, "FileWatcher::Watch()", 14, "Cannot watch files: %s") \
    M(CannotWatchDirectory, LogError, "FileWatcher::Watch()", 21, "Cannot watch the directory %s: %s") \
    M(TooManyChanges, LogWarning, "FileWatcher::ReadEvents()", 43, "Too many changes at once in %s: some saves may go unnoticed") \
    M(CannotPlaySoundtrack, LogError, "Music::OpenStream()", 45, "Cannot play the soundtrack %s (%s): the show runs silently") \
    M(CannotOpenDisplay, LogError, "PlatformWindow::Open()", 37, "Cannot open a display: %s") \
    M(CannotCreateWindow, LogError, "PlatformWindow::Open()", 73, "Cannot create the window: %s") \
    M(CannotCreateContext, LogError, "PlatformWindow::Open()", 78, "Cannot create an OpenGL 3.2 context: %s") \
    M(OpenGLTooOld, LogError, "PlatformWindow::Open()", 85, "OpenGL 3.2 or later is needed; the context has %s")
// clang-format on

namespace PlatformMessages {
VYN_PLATFORM_MESSAGES(VYN_MESSAGE_CONSTANT)

// Every entry, in the order of the list.
inline constexpr NamedMessage All[] = {VYN_PLATFORM_MESSAGES(VYN_MESSAGE_ROW)};
}  // namespace PlatformMessages
