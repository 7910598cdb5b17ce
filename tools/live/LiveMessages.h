/*
 * Lists each message of the live tools as one M(...) entry of an X-macro. VYN_LIVE_MESSAGES takes
 * the macro to apply, so the one list expands into named constants in LiveMessages and into the
 * All table of NamedMessage rows. Each entry gives an id, a log level, a function name, a number
 * and a printf-style text. The text's %s, %d, %.3f and %.4g are filled from the arguments passed
 * to Log with that id, in order, so a text and its callers must agree. A new message needs only a
 * new entry here, and both expansions pick it up.
 */
#pragma once
// Every message that tools/live/ logs: one entry each, M(id, level, function, line,
// text[, WideFormat]), expanded into constants here and into the table that
// `vyn messages` prints. See base/Message.h.

#include "base/Message.h"

// clang-format off
#define VYN_LIVE_MESSAGES(M) \
    M(PartNotUsed, LogError, "LogNotUsed()", 32, "Part \"%s\" is not used: %s") \
    M(NoPartShown, LogWarning, "LiveParts::Create()", 63, "No part can be shown: the picture stays black until a document or the timeline is saved") \
    M(PartCannotTakeDocument, LogError, "LiveParts::ReloadDocument()", 99, "Part \"%s\" cannot take %s: %s") \
    M(PartCannotBeMade, LogError, "LiveParts::ReloadTimeline()", 174, "Part \"%s\" cannot be made: %s") \
    M(SoundtrackFromNextStart, LogWarning, "LiveParts::ReloadTimeline()", 191, "The soundtrack %s is heard from the next start of vyn live on") \
    M(KeptLastGoodVersion, LogError, "LiveParts::Finish()", 205, "%s: kept the last good version") \
    M(Reloaded, LogInfo, "LiveParts::Finish()", 209, "Reloaded %s") \
    M(NoReloading, LogWarning, "LiveSession::Start()", 44, "Saved documents will not be reloaded") \
    M(Playing, LogInfo, "LiveSession::Start()", 50, "Playing %s from %.3f s%s; saved files are reloaded") \
    M(NoMusic, LogWarning, "LiveSession::OpenMusic()", 62, "No music at %s: the show runs silently") \
    M(NoSnapshotFile, LogError, "LiveSession::WriteSnapshot()", 139, "No file to write a snapshot to") \
    M(SnapshotNamesInput, LogError, "LiveSession::WriteSnapshot()", 143, "The snapshot %s would replace %s, which the show reads: no snapshot is written") \
    M(SnapshotWritten, LogInfo, "LiveSession::WriteSnapshot()", 153, "Snapshot of %.3f s written to %s") \
    M(NoAudio, LogWarning, "RunLive()", 178, "No audio: the show runs without music") \
    M(CannotStartOverlay, LogError, "Overlay::Create()", 210, "Cannot start the overlay") \
    M(SyncNoAddress, LogError, "SyncConnection::Create()", 46, "No sync editor address in %s: %s") \
    M(SyncAbsent, LogWarning, "SyncConnection::Connect()", 97, "No sync editor at %s (%s): trying again every second") \
    M(SyncGone, LogWarning, "SyncConnection::Receive()", 121, "The sync editor at %s went away: the show plays on with the last keys, and the editor is tried again every second") \
    M(SyncMalformed, LogError, "SyncConnection::Receive()", 126, "The sync editor at %s sent %s: the connection is closed") \
    M(SyncNotAnEditor, LogError, "SyncConnection::Receive()", 136, "What answers at %s is not a sync editor: the connection is closed") \
    M(SyncConnected, LogInfo, "SyncSession::OnGreeted()", 60, "Sync editor at %s connected: %d tracks asked for, %.4g rows a second")
// clang-format on

namespace LiveMessages {
// Each entry becomes a constant named by its id in LiveMessages, which calls such as
// Log(LiveMessages::Reloaded, name) pass to Log.
VYN_LIVE_MESSAGES(VYN_MESSAGE_CONSTANT)

// Every entry, in the order of the list.
inline constexpr NamedMessage All[] = {VYN_LIVE_MESSAGES(VYN_MESSAGE_ROW)};
}  // namespace LiveMessages
