/*
 * Connects the live session's timeline to a sync editor. Each frame, Step polls the connection,
 * which calls OnGreeted and OnMessage back, and then sends the show's row whenever it changes.
 * OnGreeted asks for every offered track, so the position of a Track in `tracks` is its protocol
 * number. OnMessage stores the editor's keys by row, and Apply rebuilds that track's timeline keys
 * from them. TimelineChanged finds the tracks again by name after a reload. Seeks, key times and
 * the rows sent all convert between rows and seconds with the same RowsPerSecond.
 */
#include "tools/live/SyncSession.h"

#include "platform/ShowClock.h"
#include "tools/live/LiveMessages.h"
#include "tools/live/LiveParts.h"
#include "tools/live/Transport.h"

#include <cmath>

namespace {

// Rows a second of a timeline without a beat: 120 bpm, 4 rows a beat.
constexpr double DefaultRowsPerSecond = 8.0;

}  // namespace

SyncSession::SyncSession(std::unique_ptr<SyncConnection> syncConnection, LiveParts& liveParts,
                         Transport& showTransport, ShowClock& showClock)
    : connection(std::move(syncConnection)), parts(liveParts), transport(showTransport), clock(showClock) {
    // A row message is one command byte plus a u32, so 5 bytes. clear() keeps this capacity, so
    // later sends in Step do not allocate.
    rowMessage.reserve(16);
}

double SyncSession::RowsPerSecond() const {
    const Timeline& timeline = parts.GetTimeline();
    // Without a beat the rate is 120 / 60 × 4 = 8, so show time 2.5 s is row 20.
    return timeline.HasBeat() ? timeline.RowsPerSecond() : DefaultRowsPerSecond;
}

// Walks the parts and then their tracks in order and skips ramps and multi-number tracks. A
// repeated name keeps only its first track, so names are unique and a lookup by name finds at most
// one track.
std::vector<std::pair<std::string, TrackIndex>> SyncSession::Offered() const {
    std::vector<std::pair<std::string, TrackIndex>> offered;
    const Timeline& timeline = parts.GetTimeline();
    for (std::size_t p = 0; p < timeline.parts.size(); ++p)
        for (std::size_t t = 0; t < timeline.parts[p].tracks.size(); ++t) {
            const TimelineTrack& track = timeline.parts[p].tracks[t];
            if (track.ramp || track.width != 1)
                continue;
            std::string name = timeline.parts[p].name + ":" + track.Label();
            bool taken = false;  // two tracks of one value: the first is the editor's
            for (const auto& [other, index] : offered)
                taken = taken || other == name;
            // A longer name could not be sent in a get-track message.
            if (!taken && name.size() <= Sync::MaxNameBytes)
                offered.emplace_back(std::move(name), TrackIndex{p, t});
        }
    return offered;
}

// Rebuilds the list in Offered order because the editor numbers tracks in the order they are
// asked. The editor's keys start out empty because it sends them again. Only `before` and
// `following` carry over, so a deletion can still bring back the timeline's original keys.
void SyncSession::OnGreeted() {
    // The editor sends its keys again for every track asked.
    std::vector<Track> next;
    std::string request;
    for (auto& [name, index] : Offered()) {
        Track track;
        track.name = name;
        track.at = index;
        for (Track& old : tracks)
            if (old.name == name && old.following) {
                track.before = std::move(old.before);
                track.following = true;
            }
        Sync::AppendGetTrack(request, name);
        next.push_back(std::move(track));
    }
    tracks = std::move(next);
    // Forces the next Step to send the current row even when it has not changed.
    lastRow.reset();
    // All requests go out in one send.
    connection->Send(request);
    Log(LiveMessages::SyncConnected, connection->Address().c_str(), static_cast<int>(tracks.size()), RowsPerSecond());
}

// A track with no place does nothing. The first call snapshots the timeline's keys into `before`.
// An empty key map restores that snapshot. Otherwise each row becomes a part-local time: row 32 at
// 8 rows/s is 4 s, and with window.x 1.5 that gives 2.5.
void SyncSession::Apply(Track& track) {
    if (!track.at)
        return;
    const Timeline& timeline = parts.GetTimeline();
    const TimelineRow& row = timeline.parts[track.at->part];
    if (!track.following) {
        track.before = row.tracks[track.at->track].keys;
        track.following = true;
    }
    if (track.keys.empty()) {
        parts.SetTrackKeys(*track.at, track.before);
        return;
    }
    const double rowsPerSecond = RowsPerSecond();
    std::vector<TimelineKey> keys;
    keys.reserve(track.keys.size());
    for (const auto& [number, key] : track.keys) {
        TimelineKey made;
        made.time = static_cast<float>(number / rowsPerSecond - row.window.x);
        made.value = key.value;
        made.interpolation = Sync::KeyInterpolation(key.type);
        if (timeline.HasBeat()) {
            made.place = KeyPlace::Row;
            made.at = number;
        }
        keys.push_back(made);
    }
    parts.SetTrackKeys(*track.at, std::move(keys));
}

void SyncSession::OnMessage(const Sync::Message& message) {
    switch (message.command) {
    case Sync::SetKey: {
        // The index is not checked here. It relies on the reader refusing track numbers at or
        // above TracksAsked().
        Track& track = tracks[message.track];
        // A key at a row that already has one replaces it.
        track.keys[message.row] = Key{message.value, message.type};
        Apply(track);
        break;
    }
    case Sync::DeleteKey: {
        Track& track = tracks[message.track];
        // Apply runs only when a key was really removed. Removing the last key restores `before`.
        if (track.keys.erase(message.row) > 0)
            Apply(track);
        break;
    }
    case Sync::SetRow:
        transport.SeekTo(message.row / RowsPerSecond());
        // Row 20 seeks to 2.5 s. Step then computes floor(2.5 × 8) = 20, finds it equal to
        // lastRow, and so does not echo it back.
        lastRow = message.row;  // the editor knows
        break;
    case Sync::Pause:
        // The transport toggles only on a real change, so a repeated pause message does nothing.
        if (message.pause != clock.Paused())
            transport.TogglePause();
        break;
    case Sync::SaveTracks:
        parts.SaveEditedKeys();
        break;
    default:
        break;
    }
}

// A track whose name has gone loses its place but stays in the list, so the editor's numbering
// stays valid. `before` is refreshed from the file just read, and tracks that hold editor keys
// have them applied again.
void SyncSession::TimelineChanged() {
    const auto offered = Offered();
    for (Track& track : tracks) {
        track.at.reset();
        for (const auto& [name, index] : offered)
            if (name == track.name)
                track.at = index;
        // The file's keys are what comes back when the editor deletes its own.
        if (track.at)
            track.before = parts.GetTimeline().parts[track.at->part].tracks[track.at->track].keys;
        if (track.at && !track.keys.empty()) {
            track.following = true;
            Apply(track);
        }
    }
}

void SyncSession::Step(double now, double showTime) {
    // Polling comes first, so a seek from the editor applies before this frame's row is computed.
    connection->Poll(now, *this);
    if (!connection->Greeted() || clock.Paused())
        return;
    const double row = std::floor(showTime * RowsPerSecond());
    // Refuses negative values, NaN and anything that does not fit a u32. For example, 3.2 s at 8
    // rows/s is 25.6, which floors to row 25.
    if (!(row >= 0.0 && row < 4294967295.0))
        return;
    const auto number = static_cast<std::uint32_t>(row);
    if (lastRow && *lastRow == number)
        return;
    lastRow = number;
    rowMessage.clear();
    Sync::AppendRow(rowMessage, number);
    connection->Send(rowMessage);
}
