/*
 * Applies key edits through LiveParts and keeps, per step, the keys a track had before. Undo
 * restores these newest first. A drag adds one step, not one per movement.
 */
#include "tools/live/KeyEditor.h"

#include "tools/live/LiveParts.h"

bool KeyEditor::Apply(const KeyEdit& edit) {
    const Timeline& timeline = parts.GetTimeline();
    if (edit.track.part >= timeline.parts.size() || edit.track.track >= timeline.parts[edit.track.part].tracks.size())
        return false;
    std::vector<TimelineKey> before = timeline.parts[edit.track.part].tracks[edit.track.track].keys;
    if (!parts.SetTrackKeys(edit.track, edit.keys))
        return false;
    // A continuing edit on the same track as the last step records nothing new, so that step still
    // holds the keys from before the drag began. An edit that SetTrackKeys refused has already
    // returned and never enters the history.
    const bool joined = edit.continues && !history.empty() && history.back().track == edit.track;
    if (!joined) {
        history.push_back({edit.track, std::move(before)});
        if (history.size() > MaxUndo)
            history.pop_front();
    }
    return true;
}

bool KeyEditor::Undo() {
    if (history.empty())
        return false;
    Step step = std::move(history.back());
    history.pop_back();
    return parts.SetTrackKeys(step.track, std::move(step.before));
}
