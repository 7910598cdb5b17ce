/*
 * Turns the timeline file's JSON into a Timeline. ReadTimeline checks that the file exists and
 * reads it within a byte budget, then ParseTimeline skips a leading byte-order mark, parses, and
 * hands the document to a fresh Reader. The Reader walks the root, sections, parts, tracks and
 * keys, and throws a Rejection at the first shape error; ParseTimeline catches it and logs it as
 * one line. Unknown keys and budget cuts are only warned about as reading goes on. The Reader's
 * mutable fields carry the beat rates and the once-per-file cut flags across these steps.
 */
#include "player/Timeline.h"

#include "base/NearestName.h"
#include "base/System.h"
#include "base/TextPlace.h"
#include "base/Utf8.h"
#include "player/PlayerMessages.h"
#include "player/TimelineFields.h"

#include "rapidjson/document.h"
#include "rapidjson/error/en.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using rapidjson::Value;

// A shape error: the message that rejects the file.
struct Rejection {
    // Starts with the place prefix the Reader built, such as "part "quibo": track 2 (...): ", or
    // nothing at the root.
    std::string message;
};

// Keys and names come from the file, so they pass through Printable before they reach a message.
std::string Quoted(const std::string& text) { return "\"" + Printable(text) + "\""; }

// The shortest text std::to_chars gives for the float, e.g. "86400" for MaxLength.
std::string Seconds(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

// Reads one parsed document. The beat rates and cut flags it keeps belong to that document, which
// is why ParseTimeline makes a new Reader on each call.
class Reader {
public:
    explicit Reader(std::string fileName) : name(std::move(fileName)) {}

    void Warn(const std::string& where, const std::string& message) const {
        Log(PlayerMessages::TimelineWarning, name.c_str(), where.c_str(), message.c_str());
    }

    // Warns once per member that is not one of `known`, naming the known
    // key it most likely stands for. A key given twice is refused: which of
    // its values was meant cannot be told.
    void CheckKeys(const Value& object, std::span<const TimelineField> known, const std::string& where) const {
        // The known keys are kept as views both for the lookup and for NearestName's suggestion.
        std::vector<std::string_view> names;
        for (const TimelineField& field : known)
            names.push_back(field.key);
        std::unordered_set<std::string_view> seen;
        for (const auto& member : object.GetObject()) {
            const std::string key(member.name.GetString(), member.name.GetStringLength());
            // RapidJSON keeps every member of a repeated key, so repeats are caught here, and the
            // second one throws before any warning about it.
            if (!seen.insert(std::string_view(member.name.GetString(), member.name.GetStringLength())).second)
                throw Rejection{where + Quoted(key) + " is given twice"};
            if (std::find(names.begin(), names.end(), key) != names.end())
                continue;
            // An empty result means no suggestion is added to the warning.
            const std::string near = NearestName(key, names);
            Warn(where, "unknown key " + Quoted(key) + " is ignored" +
                            (near.empty() ? std::string() : "; did you mean " + Quoted(near) + "?"));
        }
    }

    static const Value* Member(const Value& object, const char* key) {
        const auto member = object.FindMember(key);
        // Null when the key is absent, which lets callers tell a missing key from any present
        // value.
        return member == object.MemberEnd() ? nullptr : &member->value;
    }

    static std::string String(const Value& object, const char* key, const std::string& where, bool required) {
        const Value* v = Member(object, key);
        if (v == nullptr) {
            if (required)
                throw Rejection{where + "has no " + Quoted(key)};
            return {};
        }
        // A present value must be a non-empty string even when the key is optional. Only an absent
        // optional key gives "", e.g. a track without "value" means the node itself.
        if (!v->IsString() || v->GetStringLength() == 0)
            throw Rejection{where + Quoted(key) + " must be a non-empty string"};
        return std::string(v->GetString(), v->GetStringLength());
    }

    // A number that is finite as a float.
    static float Number(const Value& v, const std::string& what) {
        // The finiteness test is made on the float, the value that is stored, not on the double
        // that was parsed.
        if (!v.IsNumber() || !std::isfinite(static_cast<float>(v.GetDouble())))
            throw Rejection{what + " must be a finite number"};
        return static_cast<float>(v.GetDouble());
    }

    static float NumberMember(const Value& object, const char* key, const std::string& where) {
        const Value* v = Member(object, key);
        if (v == nullptr)
            throw Rejection{where + "has no " + Quoted(key)};
        return Number(*v, where + Quoted(key));
    }

    static const Value& Array(const Value& object, const char* key, const std::string& where) {
        const Value* v = Member(object, key);
        // An absent key and a non-array value get the same message.
        if (v == nullptr || !v->IsArray())
            throw Rejection{where + Quoted(key) + " must be an array"};
        return *v;
    }

    static vec2 Pair(const Value& v, const std::string& what) {
        if (!v.IsArray() || v.Size() != 2)
            throw Rejection{what + " must be a pair [a, b]"};
        // Both numbers use the pair's own message, so a bad number is reported at the pair and not
        // at its index.
        return vec2(Number(v[0], what), Number(v[1], what));
    }

    // A key of a part whose window starts at windowStart (show seconds).
    // width: the numbers in the track's values, 0 before its first key.
    TimelineKey Key(const Value& v, const std::string& where, float windowStart, int& width) const {
        if (!v.IsObject())
            throw Rejection{where + "must be an object {\"time\": s, \"value\": v}"};
        CheckKeys(v, TimelineKeyFields(), where);
        TimelineKey key;
        const Value* row = Member(v, "row");
        const Value* beat = Member(v, "beat");
        // Exactly one placement is allowed. None gives "has no time", and two or three give the
        // either-or message.
        const int places = (Member(v, "time") != nullptr) + (row != nullptr) + (beat != nullptr);
        if (places != 1)
            throw Rejection{where + (places == 0 ? "has no \"time\""
                                                 : "must give one of \"time\", \"row\" and \"beat\"")};
        if (row == nullptr && beat == nullptr) {
            key.time = NumberMember(v, "time", where);
        } else {
            const char* what = row != nullptr ? "\"row\"" : "\"beat\"";
            // rowsPerSecond stays 0 when the file has no bpm, so a row or beat cannot be turned
            // into seconds.
            if (rowsPerSecond <= 0.0)
                throw Rejection{where + "is placed by " + what + ", which needs the timeline's \"bpm\""};
            const Value& place = row != nullptr ? *row : *beat;
            if (!place.IsNumber() || !std::isfinite(place.GetDouble()))
                throw Rejection{where + what + " must be a finite number"};
            key.place = row != nullptr ? KeyPlace::Row : KeyPlace::Beat;
            // The double is kept as the file gave it, so the key can be written back by row or
            // beat unchanged.
            key.at = place.GetDouble();
            // Example: bpm 125 and rowsPerBeat 4 give 8.333 rows a second, so row 100 is 12 s;
            // with the window starting at 10, key.time is 2. Beat 25 at 2.0833 beats a second is
            // also 12 s.
            const double seconds = row != nullptr ? key.at / rowsPerSecond : key.at / beatsPerSecond;
            key.time = static_cast<float>(seconds - windowStart);
            if (!std::isfinite(key.time))
                throw Rejection{where + what + " is too far from the part's window"};
        }

        const Value* value = Member(v, "value");
        if (value == nullptr)
            throw Rejection{where + "has no \"value\""};
        // A plain number has width 1; an array must hold 3 or 4 numbers.
        int numbers = 1;
        if (value->IsArray()) {
            numbers = static_cast<int>(value->Size());
            if (numbers != 3 && numbers != 4)
                throw Rejection{where + "\"value\" must be a number or an array of 3 or 4 numbers"};
            for (int i = 0; i < numbers; ++i)
                key.SetComponent(i, Number((*value)[static_cast<rapidjson::SizeType>(i)], where + "\"value\""));
        } else {
            key.value = Number(*value, where + "\"value\"");
        }
        // The first key fixes the track's width through the reference. Every later key must match
        // it, so a single number after a 4-number first key is refused.
        if (width == 0)
            width = numbers;
        if (numbers != width)
            throw Rejection{where + "\"value\" has " + std::to_string(numbers) + (numbers == 1 ? " number" : " numbers") +
                            " where the track's first key has " + std::to_string(width)};

        const Value* linear = Member(v, "linear");
        if (linear != nullptr && !linear->IsBool())
            throw Rejection{where + "\"linear\" must be true or false"};
        // "linear": false leaves the Hermite default.
        if (linear != nullptr && linear->GetBool())
            key.interpolation = Interpolation::Linear;
        if (const Value* interpolation = Member(v, "interpolation")) {
            const std::optional<Interpolation> named =
                interpolation->IsString()
                    ? InterpolationNamed(std::string_view(interpolation->GetString(), interpolation->GetStringLength()))
                    : std::nullopt;
            if (!named)
                throw Rejection{where +
                                "\"interpolation\" must be one of \"hermite\", \"linear\", \"step\", \"smooth\", "
                                "\"ramp\", \"monotone\""};
            // "linear": true is accepted alongside "interpolation": "linear", and "linear": false
            // is accepted alongside any interpolation name.
            if (linear != nullptr && linear->GetBool() && *named != Interpolation::Linear)
                throw Rejection{where + "\"linear\": true and \"interpolation\" disagree"};
            key.interpolation = *named;
        }
        return key;
    }

    // keysLeft: how many more keys the part may have; lowered by the keys read.
    TimelineTrack Track(const Value& v, const std::string& where, float windowStart, std::size_t& keysLeft) const {
        if (!v.IsObject())
            throw Rejection{where + "must be an object"};
        TimelineTrack track;
        track.node = String(v, "node", where, true);
        track.value = String(v, "value", where, false);
        // The track's prefix drops the trailing ": " and adds the label, so "part "x": track 3: "
        // becomes "part "x": track 3 (node value): ". Errors in "node" or "value" themselves still
        // use the shorter prefix.
        const std::string at = where.substr(0, where.size() - 2) + " (" + track.Label() + "): ";
        CheckKeys(v, TimelineTrackFields(), at);
        const Value* ramp = Member(v, "ramp");
        const Value* keys = Member(v, "keys");
        // A track needs exactly one of "keys" and "ramp"; having neither or both is refused.
        if ((ramp == nullptr) == (keys == nullptr))
            throw Rejection{at + "needs either \"keys\" or \"ramp\""};
        // A ramp track has no keys, so it does not draw on keysLeft.
        if (ramp != nullptr) {
            const vec2 range = Pair(*ramp, at + "\"ramp\"");
            track.ramp = true;
            track.rampFrom = range.x;
            track.rampTo = range.y;
            return track;
        }
        if (!keys->IsArray() || keys->Empty())
            throw Rejection{at + "\"keys\" must be an array of at least one key"};
        // Example: with 10 keys left, a track of 15 keeps its first 10. The warning is given at
        // most once for the whole file.
        const std::size_t count = std::min<std::size_t>(keys->Size(), keysLeft);
        if (count < keys->Size())
            Cut(keysCut, at,
                "keys beyond " + std::to_string(TimelineBudget::MaxKeys) +
                    " a part are left out, here and in any later part");
        track.keys.reserve(count);
        int width = 0;
        for (rapidjson::SizeType i = 0; i < count; ++i)
            track.keys.push_back(Key((*keys)[i], at + "key " + std::to_string(i + 1) + ": ", windowStart, width));
        track.width = std::max(width, 1);
        // The remaining budget is shared by the part's later tracks.
        keysLeft -= count;
        return track;
    }

    // earlier: the rows read so far; names: their names, with their indexes.
    TimelineRow Row(const Value& v, int index, const std::vector<TimelineRow>& earlier,
                    std::unordered_map<std::string, int>& names) const {
        // The first prefix uses the index, because the part's name is not known yet.
        std::string where = "part " + std::to_string(index + 1) + ": ";
        if (!v.IsObject())
            throw Rejection{where + "must be an object"};
        TimelineRow row;
        row.document = String(v, "document", where, true);
        const std::filesystem::path file(row.document);
        // String has already refused an empty document, so back() has a character to read.
        if (row.document.back() == '/' || file.filename() == "." || file.filename() == "..")
            throw Rejection{where + "\"document\" must name a file: " + Quoted(row.document)};
        row.name = String(v, "name", where, false);
        // Without a name the part is named for its document's stem, e.g. "quibo.vyn" gives
        // "quibo".
        if (row.name.empty())
            row.name = file.stem().string();
        where = "part " + Quoted(row.name) + ": ";
        CheckKeys(v, TimelinePartFields(), where);
        // The name is registered before the window is read, so a part whose window names itself
        // finds its own index, which is not below its index, and is refused.
        if (!names.emplace(row.name, index).second)
            throw Rejection{where + "another part has this name"};

        const Value* window = Member(v, "window");
        if (window == nullptr)
            throw Rejection{where + "has no \"window\""};
        if (window->IsString()) {
            const std::string shared(window->GetString(), window->GetStringLength());
            const auto named = names.find(shared);
            // Only a part with a lower index may be named. A part that comes later in the file is
            // not in the map yet.
            if (named != names.end() && named->second < index)
                row.sharesWindowOf = named->second;
            if (row.sharesWindowOf < 0)
                throw Rejection{where + "\"window\" names no earlier part: " + Quoted(shared)};
            const TimelineRow& owner = earlier[static_cast<std::size_t>(row.sharesWindowOf)];
            // The window's numbers are copied from the owner. The index records that the window is
            // shared.
            row.window = owner.window;
            // Chains are collapsed: if c shares b and b shares a, c records a's index, so every
            // sharer points at the row that owns the numbers.
            if (owner.sharesWindowOf >= 0)
                row.sharesWindowOf = owner.sharesWindowOf;
        } else {
            row.window = Pair(*window, where + "\"window\" (or the name of an earlier part)");
        }

        if (const Value* clear = Member(v, "clear")) {
            if (!clear->IsString() || std::string(clear->GetString()) != "depth")
                throw Rejection{where + "\"clear\" can only be \"depth\""};
            row.clearDepth = true;
        }
        // "tracks" is optional, and a part without it has no tracks.
        if (Member(v, "tracks") != nullptr) {
            const Value& tracks = Array(v, "tracks", where);
            const std::size_t count = std::min<std::size_t>(tracks.Size(), TimelineBudget::MaxTracks);
            if (count < tracks.Size())
                Cut(tracksCut, where,
                    "tracks beyond " + std::to_string(TimelineBudget::MaxTracks) +
                        " a part are left out, here and in any later part");
            // The key budget starts afresh for each part and is spread over all of that part's
            // tracks.
            std::size_t keysLeft = TimelineBudget::MaxKeys;
            for (rapidjson::SizeType i = 0; i < count; ++i) {
                const Value& track = tracks[i];
                // A track of keys when none are left would have none.
                if (keysLeft == 0 && track.IsObject() && Member(track, "keys") != nullptr) {
                    Cut(keysCut, where,
                        "keys beyond " + std::to_string(TimelineBudget::MaxKeys) +
                            " a part are left out, here and in any later part");
                    continue;
                }
                // Keys are made local to the part's window start, which for a shared window is the
                // owner's start.
                row.tracks.push_back(
                    Track(track, where + "track " + std::to_string(i + 1) + ": ", row.window.x, keysLeft));
            }
        }
        return row;
    }

    Timeline Read(const Value& root) const {
        if (!root.IsObject())
            throw Rejection{"is not a JSON object"};
        // An empty prefix makes messages about the top level name no part or section.
        CheckKeys(root, TimelineFileFields(), "");
        const Value* version = Member(root, "version");
        // A version written as 1.0 is not an int, so it is refused as well.
        if (version == nullptr || !version->IsInt())
            throw Rejection{"has no whole-number \"version\""};
        if (version->GetInt() != Timeline::Version)
            throw Rejection{"is version " + std::to_string(version->GetInt()) + "; this program reads version " +
                            std::to_string(Timeline::Version)};
        Timeline timeline;
        timeline.soundtrack = String(root, "soundtrack", "", true);
        timeline.length = NumberMember(root, "length", "");
        // Number has already refused a non-finite length, so only zero, negative and over-budget
        // values need testing here.
        if (timeline.length <= 0.0f)
            throw Rejection{"\"length\" must be more than 0 seconds"};
        if (timeline.length > TimelineBudget::MaxLength)
            throw Rejection{"\"length\" must be at most " + Seconds(TimelineBudget::MaxLength) + " seconds (a day)"};
        if (Member(root, "bpm") != nullptr) {
            timeline.bpm = NumberMember(root, "bpm", "");
            if (!(timeline.bpm > 0.0f && timeline.bpm <= Timeline::MaxBpm))
                throw Rejection{"\"bpm\" must be more than 0 and at most " + Seconds(Timeline::MaxBpm)};
        }
        if (Member(root, "rowsPerBeat") != nullptr) {
            // "bpm" is read before this check, so HasBeat reflects the file.
            if (!timeline.HasBeat())
                throw Rejection{"\"rowsPerBeat\" needs \"bpm\""};
            timeline.rowsPerBeat = NumberMember(root, "rowsPerBeat", "");
            if (!(timeline.rowsPerBeat > 0.0f && timeline.rowsPerBeat <= Timeline::MaxRowsPerBeat))
                throw Rejection{"\"rowsPerBeat\" must be more than 0 and at most " +
                                Seconds(Timeline::MaxRowsPerBeat)};
        }
        // These rates must be set before any part is read, because Key reads them. Without bpm
        // both stay 0: 0 / 60 * 4 is 0.
        rowsPerSecond = timeline.RowsPerSecond();
        beatsPerSecond = static_cast<double>(timeline.bpm) / 60.0;
        if (Member(root, "sections") != nullptr) {
            const Value& sections = Array(root, "sections", "");
            // Sections beyond the budget are dropped with one warning that gives both counts.
            const std::size_t count = std::min<std::size_t>(sections.Size(), TimelineBudget::MaxSections);
            if (count < sections.Size())
                Warn("", "only the first " + std::to_string(count) + " of its " + std::to_string(sections.Size()) +
                             " sections are used");
            for (rapidjson::SizeType i = 0; i < count; ++i) {
                const std::string where = "section " + std::to_string(i + 1) + ": ";
                if (!sections[i].IsObject())
                    throw Rejection{where + "must be an object {\"name\": n, \"start\": s}"};
                CheckKeys(sections[i], TimelineSectionFields(), where);
                TimelineSection section{String(sections[i], "name", where, true),
                                        NumberMember(sections[i], "start", where)};
                // Sections that go back in time are only warned about and still kept in file
                // order.
                if (!timeline.sections.empty() && section.start < timeline.sections.back().start)
                    Warn(where, "starts at " + Seconds(section.start) + " s, before the section above it");
                timeline.sections.push_back(section);
            }
        }
        // "parts" is required, though it may be an empty array.
        const Value& parts = Array(root, "parts", "");
        const std::size_t count = std::min<std::size_t>(parts.Size(), TimelineBudget::MaxParts);
        if (count < parts.Size())
            Warn("", "only the first " + std::to_string(count) + " of its " + std::to_string(parts.Size()) +
                         " parts are used");
        std::unordered_map<std::string, int> names;
        timeline.parts.reserve(count);
        for (rapidjson::SizeType i = 0; i < count; ++i)
            timeline.parts.push_back(Row(parts[i], static_cast<int>(i), timeline.parts, names));
        return timeline;
    }

private:
    // A cut of one kind, said once for the whole file.
    void Cut(bool& said, const std::string& where, const std::string& message) const {
        // The flag is a member, so a cut of one kind is reported once for the whole file, however
        // many parts it hits.
        if (!said)
            Warn(where, message);
        said = true;
    }

    std::string name;
    // Mutable because the reading methods are const but still record what they have said and the
    // rates of this file.
    mutable bool tracksCut = false;
    mutable bool keysCut = false;
    // Of the timeline being read; 0 when it has no beat.
    mutable double rowsPerSecond = 0.0;
    mutable double beatsPerSecond = 0.0;
};

// 1-based line and column of a byte offset.
std::string Position(const char* text, std::size_t offset) {
    // Turns the parser's byte offset into the line and column used in the message.
    const TextPlace place = PlaceInText(text, offset);
    return "line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
}

}  // namespace

// Example: node "kamera" with value "Orientation.x" gives "kamera Orientation.x"; without a value
// it is just the node.
std::string TimelineTrack::Label() const { return value.empty() ? node : node + " " + value; }

std::string TimelineFilePath(const std::string& dataDirectory, const std::string& fileName) {
    std::string path;
    // When the joined path cannot be narrowed back to bytes, the bare file name is returned.
    return NarrowPath(JoinPath(WidenPath(dataDirectory), fileName).c_str(), path) ? path : fileName;
}

const TimelineRow* Timeline::FindByDocument(const std::string& fileName) const {
    // Returns the first row with the document; later rows that load the same file are never
    // returned.
    for (const TimelineRow& row : parts)
        if (row.document == fileName)
            return &row;
    return nullptr;
}

std::vector<std::string> TimelineInputs(const Timeline& timeline, const std::string& dataDirectory) {
    // The order is the timeline, its soundtrack, then each part's document in part order. Repeated
    // documents stay repeated.
    std::vector<std::string> inputs{TimelineFilePath(dataDirectory, TimelineFileName),
                                    TimelineFilePath(dataDirectory, timeline.soundtrack)};
    for (const TimelineRow& row : timeline.parts)
        inputs.push_back(TimelineFilePath(dataDirectory, row.document));
    return inputs;
}

std::optional<Timeline> ParseTimeline(const char* text, const std::string& name) {
    // Editors on some systems start UTF-8 files with a byte-order mark.
    if (std::strncmp(text, "\xEF\xBB\xBF", 3) == 0)
        text += 3;
    rapidjson::Document json;
    // Iterative: a stranger's deeply nested file must not exhaust the stack.
    json.Parse<rapidjson::kParseIterativeFlag>(text);
    // A parse error gives two lines: the player's message with line and column, and a LogAtPlace
    // line at the same place.
    if (json.HasParseError()) {
        const char* error = rapidjson::GetParseError_En(json.GetParseError());
        Log(PlayerMessages::TimelineNotJson, name.c_str(), error, Position(text, json.GetErrorOffset()).c_str());
        LogAtPlace(LogError, name, PlaceInText(text, json.GetErrorOffset()),
                   std::string("Timeline is not JSON: ") + error);
        return std::nullopt;
    }
    try {
        // A new Reader per call, so cut flags and beat rates never carry over from another file.
        return Reader(name).Read(json);
    } catch (const Rejection& rejection) {
        Log(PlayerMessages::TimelineRejected, name.c_str(), rejection.message.c_str());
        return std::nullopt;
    }
}

std::optional<Timeline> ReadTimeline(const std::wstring& path) {
    const std::string name = PrintablePath(path.c_str());
    std::string bytes;
    std::error_code error;
    // A path that cannot be narrowed to bytes counts as missing. A failed existence query also
    // counts as missing, without throwing.
    if (!NarrowPath(path.c_str(), bytes) || !std::filesystem::exists(std::filesystem::path(bytes), error)) {
        Log(PlayerMessages::NoTimelineFile, name.c_str());
        return std::nullopt;
    }
    std::unique_ptr<char[]> text(System::ReadFile(path.c_str(), nullptr, TimelineBudget::MaxFileBytes));
    // A null from ReadFile is passed on without another line here.
    if (text == nullptr)
        return std::nullopt;
    return ParseTimeline(text.get(), name);
}

std::string TimelineRowProblem(const TimelineRow& row) {
    const std::string window = "its window [" + Seconds(row.window.x) + ", " + Seconds(row.window.y) + ")";
    // Example: [5, 5) is empty and [5, 3) ends before it starts. Values that compare neither way
    // fall to the second test.
    if (row.window.y == row.window.x)
        return window + " is empty";
    if (!(row.window.y > row.window.x))
        return window + " ends before it starts";
    // Only neighbouring keys are compared, and equal times pass. Example: key 2 at 3 s after key 1
    // at 4 s gives "key 2 at 3 s comes before key 1 at 4 s". Ramp tracks have no keys and always
    // pass.
    for (const TimelineTrack& track : row.tracks)
        for (std::size_t i = 1; i < track.keys.size(); ++i)
            if (track.keys[i].time < track.keys[i - 1].time)
                return "track " + Quoted(track.Label()) + ": key " + std::to_string(i + 1) + " at " +
                       Seconds(track.keys[i].time) + " s comes before key " + std::to_string(i) + " at " +
                       Seconds(track.keys[i - 1].time) + " s";
    return {};
}
