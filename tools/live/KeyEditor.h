#pragma once
// Key edits made in the live overlay, applied to the show's timeline
// (LiveParts::SetTrackKeys) and undone in reverse order: the last MaxUndo
// edits are kept. A drag of a key is one edit from where it began.
//
// What this does NOT do: undo the keys a sync editor set (the editor keeps
// its own history), or keep edits across a timeline read again from the file
// (the history is cleared then).

#include "player/TimelineWriter.h"

#include <deque>
#include <vector>

class LiveParts;

// The keys of a track after one edit.
struct KeyEdit {
    TrackIndex track;
    std::vector<TimelineKey> keys;
    bool continues = false;  // part of the edit before it (a drag under way): one step to undo
};

class KeyEditor {
public:
    static constexpr std::size_t MaxUndo = 256;

    explicit KeyEditor(LiveParts& liveParts) : parts(liveParts) {}

    // False when the track cannot take the keys (LiveParts::SetTrackKeys).
    bool Apply(const KeyEdit& edit);
    // Puts back the keys before the last edit; false when there is none.
    bool Undo();
    void ClearHistory() { history.clear(); }
    std::size_t UndoSteps() const { return history.size(); }

private:
    struct Step {
        TrackIndex track;
        std::vector<TimelineKey> before;
    };

    LiveParts& parts;
    std::deque<Step> history;
};
