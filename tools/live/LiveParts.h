#pragma once
// The show's parts in a live session: one per row of the data folder's
// timeline file, each remade when its document is saved, and all of them
// remade when the timeline file is saved. The one place that knows how a
// saved file becomes parts.
//
// A saved document remakes the parts of the rows that name it, with the
// player's CreatePart. A saved timeline is read again and its rows made at
// the current show time: parts added, removed or retimed. A row whose
// document is the one a playing part already holds, and whose tracks still
// write every value the old row wrote, takes that loaded document over
// instead of loading and compiling it again (a track removed would leave its
// last value in the nodes, so that row loads afresh).
//
// New parts take over only together, and only when each is complete and
// nothing logged an error while they were made (a document the loader
// rejects, a node or slot a track cannot find, a shader the driver refuses, a
// timeline that cannot be read); otherwise the last good parts and timeline
// keep playing and "FILE: kept the last good version" is logged after the
// lines that say why. One exception, as in the player: a row whose document
// cannot be read or loaded and that had no playing part is left out with its
// line; it is made when its document is saved.
//
// What this does NOT do: carry state from an old part to its new one (a
// part's state is its document and the show time, which the next frame
// gives it), or reload the music.

#include "player/Show.h"
#include "player/Timeline.h"
#include "player/TimelinePart.h"
#include "player/TimelineWriter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class LiveLog;

class LiveParts {
public:
    // One per row of the timeline, in its order.
    struct Slot {
        std::unique_ptr<TimelinePart> part;  // null while it cannot be made
        std::string documentName;            // as in messages, e.g. "data/quibo.vyn"
    };

    enum class Outcome { NotUsed, Reloaded, Kept };

    LiveParts(std::filesystem::path dataDirectory, LiveLog& log);
    ~LiveParts();

    // Reads the timeline and makes every part; false, after the lines saying
    // why, when the timeline cannot be read or no part could be made.
    bool Create();

    // Remakes what uses the file (a name in the data directory): the
    // timeline file, or the parts whose rows name the document, or whose
    // documents reference the file (a stub's ".glsl", an image, a mesh).
    Outcome Reload(const std::string& fileName);

    // The folders, relative to the data directory, that hold files the
    // documents reference ("stubs"), each once; "" stands for the data
    // directory itself.
    std::vector<std::string> ReferencedFolders() const;

    // What RenderShowFrame draws: the parts that exist, in timeline order.
    const PartList& List() const { return list; }
    const std::vector<Slot>& Slots() const { return slots; }
    // The timeline the slots were made from (the last good one).
    const Timeline& GetTimeline() const { return timeline; }
    // The show times at which parts begin.
    std::vector<double> PartStarts() const;
    // New keys for a track of the timeline, from an editor (the overlay or a
    // sync editor): the timeline holds them, the track's part writes them
    // from the next frame on, and the next save writes them into the file.
    // Keys are put in time order; false when the track is not there or has
    // no keys (a ramp, or keys all deleted).
    bool SetTrackKeys(TrackIndex index, std::vector<TimelineKey> keys);
    // The tracks whose keys were set since the file was read or saved.
    const std::vector<TrackIndex>& EditedTracks() const { return edited; }
    // Writes the edited tracks' keys into the timeline file, keeping the rest
    // of it (SaveTimelineKeys); false after an error line.
    bool SaveEditedKeys();

    // The lines that explained the last failed reload; empty after a good one.
    const std::vector<std::string>& ReloadError() const { return reloadError; }

private:
    Outcome ReloadDocument(const std::string& fileName);
    Outcome ReloadTimeline();
    // A part for the row, bound to the document a playing part holds, which
    // gives it up (its slot index goes to `donor`); null when no playing
    // part not yet `given` has one the row may take.
    std::unique_ptr<TimelinePart> TakeOverDocument(const TimelineRow& row, const PartWindow& window,
                                                   std::vector<bool>& given, int& donor);
    bool HasPlayingPart(const std::string& document) const;
    // True when the slot's document referenced the file when it was loaded.
    bool References(const Slot& slot, const std::string& fileName) const;
    std::string PathOf(const std::string& fileName) const;
    Outcome Finish(bool refused, std::size_t firstLine, const std::string& shownName);
    void RebuildList();
    std::wstring WideDirectory() const;

    std::filesystem::path dataDirectory;
    LiveLog& log;
    Timeline timeline;
    std::vector<PartWindow> windows;  // one per row
    std::vector<Slot> slots;
    PartList list;
    std::vector<std::string> reloadError;
    std::vector<TrackIndex> edited;
};
