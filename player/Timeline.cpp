#include "player/Timeline.h"

#include "base/System.h"
#include "base/TextPlace.h"
#include "base/Utf8.h"
#include "player/KeyframeTrack.h"
#include "player/PlayerMessages.h"

#include "rapidjson/document.h"
#include "rapidjson/error/en.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <memory>

namespace {

using rapidjson::Value;

// A shape error: the message that rejects the file.
struct Rejection {
    std::string message;
};

std::string Quoted(const std::string& text) { return "\"" + Printable(text) + "\""; }

std::string Seconds(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

class Reader {
public:
    explicit Reader(std::string fileName) : name(std::move(fileName)) {}

    void Warn(const std::string& where, const std::string& message) const {
        Log(PlayerMessages::TimelineWarning, name.c_str(), where.c_str(), message.c_str());
    }

    // Warns once per member that is not one of `known`.
    void CheckKeys(const Value& object, std::initializer_list<const char*> known, const std::string& where) const {
        for (const auto& member : object.GetObject()) {
            const std::string key(member.name.GetString(), member.name.GetStringLength());
            bool found = false;
            for (const char* k : known)
                found = found || key == k;
            if (!found)
                Warn(where, "unknown key " + Quoted(key) + " is ignored");
        }
    }

    static const Value* Member(const Value& object, const char* key) {
        const auto member = object.FindMember(key);
        return member == object.MemberEnd() ? nullptr : &member->value;
    }

    static std::string String(const Value& object, const char* key, const std::string& where, bool required) {
        const Value* v = Member(object, key);
        if (v == nullptr) {
            if (required)
                throw Rejection{where + "has no " + Quoted(key)};
            return {};
        }
        if (!v->IsString() || v->GetStringLength() == 0)
            throw Rejection{where + Quoted(key) + " must be a non-empty string"};
        return std::string(v->GetString(), v->GetStringLength());
    }

    // A number that is finite as a float.
    static float Number(const Value& v, const std::string& what) {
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
        if (v == nullptr || !v->IsArray())
            throw Rejection{where + Quoted(key) + " must be an array"};
        return *v;
    }

    static vec2 Pair(const Value& v, const std::string& what) {
        if (!v.IsArray() || v.Size() != 2)
            throw Rejection{what + " must be a pair [a, b]"};
        return vec2(Number(v[0], what), Number(v[1], what));
    }

    TimelineKey Key(const Value& v, const std::string& where) const {
        if (!v.IsObject())
            throw Rejection{where + "must be an object {\"time\": s, \"value\": v}"};
        CheckKeys(v, {"time", "value", "linear"}, where);
        TimelineKey key;
        key.time = NumberMember(v, "time", where);
        key.value = NumberMember(v, "value", where);
        if (const Value* linear = Member(v, "linear")) {
            if (!linear->IsBool())
                throw Rejection{where + "\"linear\" must be true or false"};
            key.linear = linear->GetBool();
        }
        return key;
    }

    TimelineTrack Track(const Value& v, const std::string& where) const {
        if (!v.IsObject())
            throw Rejection{where + "must be an object"};
        TimelineTrack track;
        track.node = String(v, "node", where, true);
        track.value = String(v, "value", where, false);
        const std::string at = where.substr(0, where.size() - 2) + " (" + track.Label() + "): ";
        CheckKeys(v, {"node", "value", "keys", "ramp"}, at);
        const Value* ramp = Member(v, "ramp");
        const Value* keys = Member(v, "keys");
        if ((ramp == nullptr) == (keys == nullptr))
            throw Rejection{at + "needs either \"keys\" or \"ramp\""};
        if (ramp != nullptr) {
            const vec2 range = Pair(*ramp, at + "\"ramp\"");
            track.ramp = true;
            track.rampFrom = range.x;
            track.rampTo = range.y;
            return track;
        }
        if (!keys->IsArray() || keys->Empty())
            throw Rejection{at + "\"keys\" must be an array of at least one key"};
        for (rapidjson::SizeType i = 0; i < keys->Size(); ++i)
            track.keys.push_back(Key((*keys)[i], at + "key " + std::to_string(i + 1) + ": "));
        return track;
    }

    TimelineRow Row(const Value& v, int index, const std::vector<TimelineRow>& earlier) const {
        std::string where = "part " + std::to_string(index + 1) + ": ";
        if (!v.IsObject())
            throw Rejection{where + "must be an object"};
        TimelineRow row;
        row.document = String(v, "document", where, true);
        row.name = String(v, "name", where, false);
        if (row.name.empty())
            row.name = std::filesystem::path(row.document).stem().string();
        where = "part " + Quoted(row.name) + ": ";
        CheckKeys(v, {"name", "document", "window", "clear", "tracks"}, where);
        for (const TimelineRow& other : earlier)
            if (other.name == row.name)
                throw Rejection{where + "another part has this name"};

        const Value* window = Member(v, "window");
        if (window == nullptr)
            throw Rejection{where + "has no \"window\""};
        if (window->IsString()) {
            const std::string shared(window->GetString(), window->GetStringLength());
            for (std::size_t i = 0; i < earlier.size() && row.sharesWindowOf < 0; ++i)
                if (earlier[i].name == shared)
                    row.sharesWindowOf = static_cast<int>(i);
            if (row.sharesWindowOf < 0)
                throw Rejection{where + "\"window\" names no earlier part: " + Quoted(shared)};
            const TimelineRow& owner = earlier[static_cast<std::size_t>(row.sharesWindowOf)];
            row.window = owner.window;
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
        if (Member(v, "tracks") != nullptr) {
            const Value& tracks = Array(v, "tracks", where);
            for (rapidjson::SizeType i = 0; i < tracks.Size(); ++i)
                row.tracks.push_back(Track(tracks[i], where + "track " + std::to_string(i + 1) + ": "));
        }
        return row;
    }

    Timeline Read(const Value& root) const {
        if (!root.IsObject())
            throw Rejection{"is not a JSON object"};
        CheckKeys(root, {"version", "soundtrack", "length", "sections", "parts"}, "");
        const Value* version = Member(root, "version");
        if (version == nullptr || !version->IsInt())
            throw Rejection{"has no whole-number \"version\""};
        if (version->GetInt() != Timeline::Version)
            throw Rejection{"is version " + std::to_string(version->GetInt()) + "; this program reads version " +
                            std::to_string(Timeline::Version)};
        Timeline timeline;
        timeline.soundtrack = String(root, "soundtrack", "", true);
        timeline.length = NumberMember(root, "length", "");
        if (timeline.length <= 0.0f)
            throw Rejection{"\"length\" must be more than 0 seconds"};
        if (Member(root, "sections") != nullptr) {
            const Value& sections = Array(root, "sections", "");
            for (rapidjson::SizeType i = 0; i < sections.Size(); ++i) {
                const std::string where = "section " + std::to_string(i + 1) + ": ";
                if (!sections[i].IsObject())
                    throw Rejection{where + "must be an object {\"name\": n, \"start\": s}"};
                CheckKeys(sections[i], {"name", "start"}, where);
                TimelineSection section{String(sections[i], "name", where, true),
                                        NumberMember(sections[i], "start", where)};
                if (!timeline.sections.empty() && section.start < timeline.sections.back().start)
                    Warn(where, "starts at " + Seconds(section.start) + " s, before the section above it");
                timeline.sections.push_back(section);
            }
        }
        const Value& parts = Array(root, "parts", "");
        for (rapidjson::SizeType i = 0; i < parts.Size(); ++i)
            timeline.parts.push_back(Row(parts[i], static_cast<int>(i), timeline.parts));
        return timeline;
    }

private:
    std::string name;
};

// 1-based line and column of a byte offset.
std::string Position(const char* text, std::size_t offset) {
    const TextPlace place = PlaceInText(text, offset);
    return "line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
}

}  // namespace

std::string TimelineTrack::Label() const { return value.empty() ? node : node + " " + value; }

float RampValue(float from, float to, float localTime, float windowLength) {
    return from + localTime * (to - from) / windowLength;
}

float TimelineTrack::Evaluate(float localTime, float windowLength) const {
    if (ramp)
        return RampValue(rampFrom, rampTo, localTime, windowLength);
    KeyframeTrack curve;
    for (const TimelineKey& key : keys)
        curve.AddKey(key.time, key.value)->linear = key.linear;
    return curve.Evaluate(localTime);
}

const TimelineRow* Timeline::FindByDocument(const std::string& fileName) const {
    for (const TimelineRow& row : parts)
        if (row.document == fileName)
            return &row;
    return nullptr;
}

std::optional<Timeline> ParseTimeline(const char* text, const std::string& name) {
    rapidjson::Document json;
    // Iterative: a stranger's deeply nested file must not exhaust the stack.
    json.Parse<rapidjson::kParseIterativeFlag>(text);
    if (json.HasParseError()) {
        const char* error = rapidjson::GetParseError_En(json.GetParseError());
        Log(PlayerMessages::TimelineNotJson, name.c_str(), error, Position(text, json.GetErrorOffset()).c_str());
        LogAtPlace(LogError, name, PlaceInText(text, json.GetErrorOffset()),
                   std::string("Timeline is not JSON: ") + error);
        return std::nullopt;
    }
    try {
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
    if (!NarrowPath(path.c_str(), bytes) || !std::filesystem::is_regular_file(std::filesystem::path(bytes), error)) {
        Log(PlayerMessages::NoTimelineFile, name.c_str());
        return std::nullopt;
    }
    std::unique_ptr<char[]> text(System::ReadFile(path.c_str()));
    if (text == nullptr)
        return std::nullopt;
    return ParseTimeline(text.get(), name);
}

std::string TimelineRowProblem(const TimelineRow& row) {
    if (!(row.window.y > row.window.x))
        return "its window [" + Seconds(row.window.x) + ", " + Seconds(row.window.y) + ") ends before it starts";
    for (const TimelineTrack& track : row.tracks)
        for (std::size_t i = 1; i < track.keys.size(); ++i)
            if (track.keys[i].time < track.keys[i - 1].time)
                return "track " + Quoted(track.Label()) + ": key " + std::to_string(i + 1) + " at " +
                       Seconds(track.keys[i].time) + " s comes before key " + std::to_string(i) + " at " +
                       Seconds(track.keys[i - 1].time) + " s";
    return {};
}
