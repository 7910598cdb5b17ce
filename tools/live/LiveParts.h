#pragma once
// The show's parts in a live session, each remade when its document is
// saved. This is the one place that knows how a saved file becomes parts:
// it asks the player's part makers, and each part which document it loaded.
//
// A reload makes the part anew from the saved document. The new part takes
// over only when it is complete and nothing logged an error while it was
// made (a document the loader rejects, a node or slot the part cannot find,
// a shader the driver refuses); otherwise the last good part keeps playing
// and "FILE: kept the last good version" is logged after the lines that say
// why. A part that could not be made is tried again when its document is
// saved.
//
// What this does NOT do: carry state from the old part to the new one (a
// part's state is its document and the show time, which the next frame
// gives it), or reload the music.

#include "player/Show.h"

#include <memory>
#include <string>
#include <vector>

class Demopart;
class LiveLog;
struct DemopartMaker;

class LiveParts {
public:
    struct Slot {
        const DemopartMaker* maker;
        std::unique_ptr<Demopart> part;  // null while it cannot be made
        std::string documentName;        // what the part reads, e.g. "data/quibo.vyn"
    };

    enum class Outcome { NotUsed, Reloaded, Kept };

    LiveParts(std::wstring dataDirectory, LiveLog& log);
    ~LiveParts();

    // Makes every part; false when none could be made.
    bool Create();

    // Remakes the parts that use the file (a name in the data directory).
    Outcome Reload(const std::string& fileName);

    // What RenderShowFrame draws: the parts that exist, in creation order.
    const PartList& List() const { return list; }
    const std::vector<Slot>& Slots() const { return slots; }
    // The lines that explained the last failed reload; empty after a good one.
    const std::vector<std::string>& ReloadError() const { return reloadError; }

private:
    void RebuildList();

    std::wstring dataDirectory;
    LiveLog& log;
    std::vector<Slot> slots;
    PartList list;
    std::vector<std::string> reloadError;
};
