/*
 * Keeps one Slot per timeline row and a PartList of the non-null parts. RebuildList remakes that
 * list only after Create or an accepted reload. Both reload paths note the log's Total and Errors
 * before making anything and refuse when new errors appear. Both end in Finish, which either
 * gathers the error lines into reloadError or rebuilds the list. New parts replace slots only when
 * nothing was refused, so a refused reload leaves timeline, windows and slots as they were. Key
 * edits change the in-memory timeline and the part drawing that track, and are remembered in
 * edited until SaveEditedKeys writes them.
 */
#include "tools/live/LiveParts.h"

#include "base/Interruption.h"
#include "base/Utf8.h"
#include "player/Demoparts.h"
#include "player/PlayerMessages.h"
#include "player/TimelinePart.h"
#include "tools/live/LiveLog.h"
#include "tools/live/LiveMessages.h"

#include <algorithm>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Compares lexically only: "a/./b.vyn" and "a/b.vyn" match, but nothing on disk is consulted, so
// links or other spellings of one file do not.
bool SameFile(const std::string& a, const std::string& b) {
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

// Every value the old row wrote, the new row writes too.
bool WritesAllOf(const TimelineRow& next, const TimelineRow& old) {
    // Every old track needs some new track with the same node and value; extra new tracks are
    // allowed, and an old row with no tracks is always covered. Example: old writes (n, v); new
    // writes (n, v) and (m, w), giving true; new writes only (m, w), giving false.
    for (const TimelineTrack& was : old.tracks) {
        bool written = false;
        for (const TimelineTrack& track : next.tracks)
            written = written || (track.node == was.node && track.value == was.value);
        if (!written)
            return false;
    }
    return true;
}

// The player's line for a part it leaves out.
void LogNotUsed(const TimelinePart& part) {
    Log(LiveMessages::PartNotUsed, Printable(part.GetName()).c_str(), part.Missing().c_str());
}

// The player's line for the rows left out by the budget of document copies.
void LogCut(int cut) {
    // Nothing is logged when the budget cut no row.
    if (cut > 0)
        Log(PlayerMessages::DocumentCopiesCut, cut, TimelineBudget::MaxDocumentCopies);
}

}  // namespace

LiveParts::LiveParts(fs::path directory, LiveLog& liveLog) : dataDirectory(std::move(directory)), log(liveLog) {}

LiveParts::~LiveParts() = default;

// std::filesystem's wide conversion throws in the "C" locale on any name
// outside ASCII; the engine's wide paths hold the bytes as they are.
std::wstring LiveParts::WideDirectory() const { return WidenPath(dataDirectory.string()); }

std::string LiveParts::PathOf(const std::string& fileName) const { return (dataDirectory / fileName).string(); }

// Every row gets a slot, so slots, windows and timeline.parts line up by index. A slot's part is
// null when an interruption arrived, when the document-copy budget in loads refuses the row
// (counted in cut), or when the made part is incomplete (logged by LogNotUsed). The loads object
// carries the budget from row to row.
bool LiveParts::Create() {
    std::optional<Timeline> read = ReadTimeline(JoinPath(WideDirectory(), TimelineFileName));
    if (!read)
        return false;
    timeline = std::move(*read);
    windows = MakePartWindows(timeline);
    slots.clear();
    DocumentLoads loads;
    int cut = 0;
    for (std::size_t i = 0; i < timeline.parts.size(); ++i) {
        const TimelineRow& row = timeline.parts[i];
        Slot slot{nullptr, PathOf(row.document)};
        // A signal stops the making; the session ends before it draws.
        if (Interruption::Received() != 0) {
            slots.push_back(std::move(slot));
            continue;
        }
        if (!loads.Allows(row, WideDirectory())) {
            ++cut;
            slots.push_back(std::move(slot));
            continue;
        }
        slot.part = CreatePart(row, windows[i], WideDirectory(), &loads);
        if (!slot.part->IsComplete()) {
            LogNotUsed(*slot.part);
            slot.part.reset();
        }
        slots.push_back(std::move(slot));
    }
    LogCut(cut);
    RebuildList();
    // The session goes on: a save can still bring parts in.
    if (list.empty())
        Log(LiveMessages::NoPartShown);
    return true;
}

// In list order, which is timeline order of the parts that exist; x of a part's time range is its
// start.
std::vector<double> LiveParts::PartStarts() const {
    std::vector<double> starts;
    for (Demopart* part : list)
        starts.push_back(part->GetTimeRange().x);
    return starts;
}

// The list holds raw pointers into slots, so it must be rebuilt whenever a slot's part changes;
// Create and Finish do so.
void LiveParts::RebuildList() {
    list.clear();
    for (const Slot& slot : slots)
        if (slot.part != nullptr)
            list.push_back(slot.part.get());
}

// A name that normalises to the timeline file's name reloads the timeline; any other name is
// treated as a document or a file a document references.
LiveParts::Outcome LiveParts::Reload(const std::string& fileName) {
    return SameFile(fileName, TimelineFileName) ? ReloadTimeline() : ReloadDocument(fileName);
}

// A row is remade when it names the file or its current part's document referenced it, so saving a
// shared stub remakes every part using it. All matching rows are made before any is swapped in. An
// incomplete part, or any new error line, refuses the whole batch. When no row matches, nothing is
// logged and NotUsed is returned.
LiveParts::Outcome LiveParts::ReloadDocument(const std::string& fileName) {
    const std::size_t firstLine = log.Total();
    const std::size_t errorsBefore = log.Errors();
    std::vector<std::pair<std::size_t, std::unique_ptr<TimelinePart>>> fresh;
    bool refused = false;
    std::string shownName;
    DocumentLoads loads;
    int cut = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const TimelineRow& row = timeline.parts[i];
        if (!SameFile(row.document, fileName) && !References(slots[i], fileName))
            continue;
        // Ends as the last matching slot's name, which Finish puts in its message.
        shownName = slots[i].documentName;
        if (!loads.Allows(row, WideDirectory())) {
            ++cut;
            // The cut row is stored as null, so on success its slot loses its part.
            fresh.emplace_back(i, nullptr);
            continue;
        }
        std::unique_ptr<TimelinePart> part = CreatePart(row, windows[i], WideDirectory(), &loads);
        if (!part->IsComplete()) {
            Log(LiveMessages::PartCannotTakeDocument, Printable(row.name).c_str(), Printable(shownName).c_str(),
                part->Missing().c_str());
            refused = true;
        }
        fresh.emplace_back(i, std::move(part));
    }
    if (fresh.empty())
        return Outcome::NotUsed;
    LogCut(cut);
    // Errors are counted since the start, so an error logged while making a part that still
    // reports complete also refuses.
    refused = refused || log.Errors() != errorsBefore;
    if (!refused)
        for (auto& [i, part] : fresh)
            slots[i].part = std::move(part);
    return Finish(refused, firstLine, shownName);
}

// A slot with no part or no loaded document never matches here, so such a slot is remade only when
// its row names the file. The file is resolved against the data directory before comparing.
bool LiveParts::References(const Slot& slot, const std::string& fileName) const {
    if (slot.part == nullptr || slot.part->GetDocument() == nullptr)
        return false;
    const std::string path = PathOf(fileName);
    for (const std::string& referenced : slot.part->GetDocument()->ReferencedFiles())
        if (SameFile(referenced, path))
            return true;
    return false;
}

// Example: with data directory "data", a referenced "data/stubs/a.glsl" gives "stubs" and
// "data/a.png" gives "". Paths that lead outside the directory (starting "..") are skipped. Each
// folder appears once, in first-seen order.
std::vector<std::string> LiveParts::ReferencedFolders() const {
    std::vector<std::string> folders;
    for (const Slot& slot : slots) {
        if (slot.part == nullptr || slot.part->GetDocument() == nullptr)
            continue;
        for (const std::string& referenced : slot.part->GetDocument()->ReferencedFiles()) {
            const std::string folder = fs::path(referenced)
                                           .lexically_normal()
                                           .lexically_relative(dataDirectory.lexically_normal())
                                           .parent_path()
                                           .string();
            if (folder.starts_with("..") || std::find(folders.begin(), folders.end(), folder) != folders.end())
                continue;
            folders.push_back(folder);
        }
    }
    return folders;
}

// Checks the current slots against the current timeline rows, so during a timeline reload it
// answers for the parts still playing.
bool LiveParts::HasPlayingPart(const std::string& document) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].part != nullptr && SameFile(timeline.parts[i].document, document))
            return true;
    return false;
}

// Candidates are slots not yet given that have a part, show the same document, and whose old row
// this row fully covers. The first candidate is kept unless a later one has the same row name;
// that one wins and ends the search. Example: old rows A and B both show x.vyn and the new row is
// B: j=0 picks 0, then j=1 matches the name and picks 1. Marking the donor given stops a second
// new row taking the same document.
std::unique_ptr<TimelinePart> LiveParts::TakeOverDocument(const TimelineRow& row, const PartWindow& window,
                                                          std::vector<bool>& given, int& donor) {
    // A row that cannot be shown gets its message from CreatePart.
    if (!TimelineRowProblem(row).empty())
        return nullptr;
    donor = -1;
    for (std::size_t j = 0; j < slots.size(); ++j) {
        const TimelineRow& old = timeline.parts[j];
        if (given[j] || slots[j].part == nullptr || !SameFile(old.document, row.document) || !WritesAllOf(row, old))
            continue;
        // The part of the same name, when there is one (two rows may show one
        // document).
        if (donor < 0 || old.name == row.name)
            donor = static_cast<int>(j);
        if (old.name == row.name)
            break;
    }
    if (donor < 0)
        return nullptr;
    given[static_cast<std::size_t>(donor)] = true;
    auto part = std::make_unique<TimelinePart>(row, window);
    part->SwapDocument(*slots[static_cast<std::size_t>(donor)].part);
    part->Bind(row);
    return part;
}

// Builds made and donors in parallel with the new rows, so a refusal can hand documents back. A
// timeline that cannot be read is refused at once.
LiveParts::Outcome LiveParts::ReloadTimeline() {
    const std::size_t firstLine = log.Total();
    const std::size_t errorsBefore = log.Errors();
    const std::string shownName = PathOf(TimelineFileName);
    std::optional<Timeline> next = ReadTimeline(JoinPath(WideDirectory(), TimelineFileName));
    if (!next)
        return Finish(true, firstLine, shownName);

    const std::vector<PartWindow> nextWindows = MakePartWindows(*next);
    std::vector<Slot> made;
    std::vector<int> donors;
    std::vector<bool> given(slots.size(), false);
    bool refused = false;
    std::size_t leftOutErrors = 0;  // the lines of rows left out, as at start
    DocumentLoads loads;
    int cut = 0;
    for (std::size_t i = 0; i < next->parts.size(); ++i) {
        const TimelineRow& row = next->parts[i];
        const std::size_t rowErrors = log.Errors();
        int donor = -1;
        std::unique_ptr<TimelinePart> part = TakeOverDocument(row, nextWindows[i], given, donor);
        if (part != nullptr) {
            // A taken-over document is registered with the budget, so later rows count it as
            // loaded.
            loads.Add(JoinPath(WideDirectory(), row.document), *part, row.tracks.empty());
        } else if (!loads.Allows(row, WideDirectory())) {
            ++cut;
            made.push_back({nullptr, PathOf(row.document)});
            donors.push_back(-1);
            continue;
        } else {
            part = CreatePart(row, nextWindows[i], WideDirectory(), &loads);
        }
        if (!part->IsComplete()) {
            // The player's exception: a row whose document never loaded, whose row itself has no
            // problem, and whose document no playing part shows is left out instead of refusing.
            if (part->GetDocument() == nullptr && TimelineRowProblem(row).empty() && !HasPlayingPart(row.document)) {
                LogNotUsed(*part);
                // Only the errors this row added, including LogNotUsed's own error line, are
                // excused; rowErrors was taken before TakeOverDocument.
                leftOutErrors += log.Errors() - rowErrors;
                part.reset();
            } else {
                Log(LiveMessages::PartCannotBeMade, Printable(row.name).c_str(), part->Missing().c_str());
                refused = true;
            }
        }
        made.push_back({std::move(part), PathOf(row.document)});
        donors.push_back(donor);
    }
    // Example: 2 errors come from a left-out row, so the difference is 2, equal to leftOutErrors,
    // and the reload is not refused; a third error anywhere refuses.
    refused = refused || log.Errors() - errorsBefore != leftOutErrors;
    LogCut(cut);
    if (refused) {
        // The documents go back to the parts that keep playing.
        for (std::size_t i = 0; i < made.size(); ++i)
            if (donors[i] >= 0)
                made[i].part->SwapDocument(*slots[static_cast<std::size_t>(donors[i])].part);
        return Finish(true, firstLine, shownName);
    }
    // Only logged: the music is not reloaded here.
    if (next->soundtrack != timeline.soundtrack)
        Log(LiveMessages::SoundtrackFromNextStart, Printable(next->soundtrack).c_str());
    timeline = std::move(*next);
    // The new timeline's keys come from the file, so unsaved key edits of the old timeline are
    // dropped with it.
    edited.clear();
    windows = nextWindows;
    slots = std::move(made);
    return Finish(false, firstLine, shownName);
}

// reloadError is cleared each time. On refusal it gets the error lines logged since firstLine, as
// far as LiveLog still keeps them; it does so before KeptLastGoodVersion is logged, so that line
// is not among them.
LiveParts::Outcome LiveParts::Finish(bool refused, std::size_t firstLine, const std::string& shownName) {
    reloadError.clear();
    if (refused) {
        for (auto it = log.From(firstLine); it != log.Lines().end(); ++it)
            if (it->level == LogError)
                reloadError.push_back(it->text);
        Log(LiveMessages::KeptLastGoodVersion, Printable(shownName).c_str());
        return Outcome::Kept;
    }
    RebuildList();
    Log(LiveMessages::Reloaded, Printable(shownName).c_str());
    return Outcome::Reloaded;
}

// Rejects an index out of range, an empty key list, and a ramp track. stable_sort keeps keys with
// equal times in the order given.
bool LiveParts::SetTrackKeys(TrackIndex index, std::vector<TimelineKey> keys) {
    if (index.part >= timeline.parts.size() || index.track >= timeline.parts[index.part].tracks.size() || keys.empty())
        return false;
    TimelineTrack& track = timeline.parts[index.part].tracks[index.track];
    if (track.ramp)
        return false;
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TimelineKey& a, const TimelineKey& b) { return a.time < b.time; });
    track.keys = std::move(keys);
    // The row's part may be null (left out or cut); then only the timeline holds the new keys
    // until the part is made from it.
    TimelinePart* part = index.part < slots.size() ? slots[index.part].part.get() : nullptr;
    if (part != nullptr && index.track < part->TrackCount())
        part->RebuildTrack(index.track, track);
    if (std::find(edited.begin(), edited.end(), index) == edited.end())
        edited.push_back(index);
    return true;
}

// edited is cleared only after a good save, so a failed save can be tried again with the same
// tracks.
bool LiveParts::SaveEditedKeys() {
    if (!SaveTimelineKeys(PathOf(TimelineFileName), timeline, edited))
        return false;
    edited.clear();
    return true;
}
