#pragma once
// Every message that player/ logs: one entry each, M(id, level, function, line,
// text[, WideFormat]), expanded into constants here and into the table that
// `vyn messages` prints. See base/Message.h.

#include "base/Message.h"

// clang-format off
#define VYN_PLAYER_MESSAGES(M) \
    M(PartNotUsed, LogError, "CreateDemoparts()", 36, "Part \"%s\" is not used: %s") \
    M(NoDemoPart, LogError, "CreateDemoparts()", 43, "No demo part could be created: there is nothing to show") \
    M(DocumentCopiesCut, LogWarning, "CreateDemoparts()", 47, "%d parts are left out: their tracks would write into a document already copied %d times for other parts") \
    M(KeyRefused, LogWarning, "KeyframeTrack::AddKey()", 31, "Key (%g, %g) refused: its time and value must be finite") \
    M(AudioDevice, LogInfo, "WinMain()", 84, "dev %d: %s") \
    M(CannotInitializeBass, LogError, "WinMain()", 87, "Can't initialize BASS") \
    M(NoMultisampling, LogWarning, "ShowScreen::Prepare()", 38, "%d samples a pixel cannot be had here: the show plays without multisampling") \
    M(TimelineWarning, LogWarning, "ParseTimeline()", 38, "%s: %s%s") \
    M(TimelineNotJson, LogError, "ParseTimeline()", 264, "Timeline %s is not JSON: %s at %s") \
    M(TimelineRejected, LogError, "ParseTimeline()", 271, "Timeline %s %s") \
    M(NoTimelineFile, LogError, "ReadTimeline()", 282, "No timeline file %s: there is no show to play") \
    M(NoShowFound, LogError, "ShowFolder::Find()", 31, "No show found: no %s in %s (name a show's folder with --data)") \
    M(TimelineNotSaved, LogError, "SaveTimelineKeys()", 236, "Timeline %s not saved: %s") \
    M(TimelineSaved, LogInfo, "SaveTimelineKeys()", 265, "Saved edited keys into %s (%d tracks)")
// clang-format on

namespace PlayerMessages {
VYN_PLAYER_MESSAGES(VYN_MESSAGE_CONSTANT)

// Every entry, in the order of the list.
inline constexpr NamedMessage All[] = {VYN_PLAYER_MESSAGES(VYN_MESSAGE_ROW)};
}  // namespace PlayerMessages
