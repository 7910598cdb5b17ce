#pragma once
// A live session's tracks in a sync editor: each keyed track of one number
// (a float, or one component of a vector) is a track of the editor, named
// "PART:NODE VALUE" ("quibo:kamera Orientation.x"; the ":" groups a part's
// tracks in editors). Rows are the timeline's (bpm and rowsPerBeat; 120 bpm
// and 4 rows a beat when it has no beat); a key of the editor holds from its
// row to the next key in its type's way.
//
// A track follows the editor's keys from the first key the editor sets in
// it: they replace the timeline's keys of that track (LiveParts::SetTrackKeys),
// placed by row when the timeline has a beat. When the editor deletes them
// all, the keys the track had before come back. When the editor goes away,
// the last keys stay. The editor's seek moves the show, its pause pauses it,
// and its save writes the edited keys into timeline.json. While the show
// plays, its row is sent whenever it changes.
//
// What this does NOT do: offer whole-vector tracks (their keys hold several
// numbers; the overlay edits them) or ramps to the editor.

#include "player/TimelineWriter.h"
#include "tools/live/SyncConnection.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LiveParts;
class Transport;
class ShowClock;

class SyncSession : public SyncConnection::Listener {
public:
    SyncSession(std::unique_ptr<SyncConnection> connection, LiveParts& parts, Transport& transport, ShowClock& clock);

    // Once a frame, before the frame's time is taken: messages applied, the
    // row of the show time sent. now: monotonic seconds.
    void Step(double now, double showTime);

    // After the timeline was read again: the editor's tracks found again by
    // name, and the editor's keys put back into them.
    void TimelineChanged();

    const SyncConnection& Connection() const { return *connection; }
    double RowsPerSecond() const;

    void OnGreeted() override;
    void OnMessage(const Sync::Message& message) override;
    std::uint32_t TracksAsked() const override { return static_cast<std::uint32_t>(tracks.size()); }

private:
    struct Key {
        float value = 0.0f;
        std::uint8_t type = 0;
    };
    struct Track {
        std::string name;
        std::optional<TrackIndex> at;  // none when the timeline has it no more
        std::map<std::uint32_t, Key> keys;  // the editor's, by row
        std::vector<TimelineKey> before;    // the keys before the editor's first
        bool following = false;             // the editor's keys are the track's
    };

    // The named tracks of the timeline now, in its order.
    std::vector<std::pair<std::string, TrackIndex>> Offered() const;
    void Apply(Track& track);

    std::unique_ptr<SyncConnection> connection;
    LiveParts& parts;
    Transport& transport;
    ShowClock& clock;
    std::vector<Track> tracks;
    std::optional<std::uint32_t> lastRow;
    std::string rowMessage;  // capacity kept: a row sent allocates nothing
};
