/*
 * Rewrites only the "keys" arrays of chosen tracks in the timeline's text, then saves the result.
 * ReplaceTimelineKeys parses the text twice: once with ParseTimeline, to get the keys as the file
 * holds them now, and once with RapidJSON's iterative reader driving SpanFinder, which records the
 * byte span of each parts[p].tracks[t].keys array and of each key object in it. For each named
 * track, KeysText rebuilds the array, reusing a file key's own text wherever a new key equals it
 * and borrowing the file's spacing. The new arrays are then spliced, in offset order, into a copy
 * of the text. SaveTimelineKeys reads the file, calls this, and writes the result to a hidden file
 * beside it before renaming that over the original.
 */
#include "player/TimelineWriter.h"

#include "base/System.h"
#include "base/Utf8.h"
#include "player/PlayerMessages.h"

#include "rapidjson/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// A half-open byte range [begin, end) in the text being read.
struct Span {
    std::size_t begin = 0;  // offset of the first byte
    std::size_t end = 0;    // offset past the last
};

// One keys array that was found. Its track pair comes from the element counters of the parts array
// and of the tracks array.
struct KeysSpan {
    TrackIndex track;
    Span array;              // "[" to "]"
    std::vector<Span> keys;  // each key's "{" to "}"
};

// Finds the "keys" arrays of parts[p].tracks[t] and each key in them, by
// their offsets in the text, as RapidJSON's reader passes over it.
class SpanFinder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, SpanFinder> {
public:
    // text: what the stream reads, from its start.
    SpanFinder(const rapidjson::StringStream& s, const char* streamText) : stream(s), text(streamText) {}

    // RapidJSON's base handler routes every scalar event here. Counting each scalar as a value
    // keeps the enclosing array's element index correct, so later objects get the right part and
    // track numbers.
    bool Default() {
        Value();
        return true;
    }
    bool String(const char*, rapidjson::SizeType, bool) { return Default(); }
    // The member name is stored in the current frame so that Place can tell parts, tracks and keys
    // apart. A member name is not an element, so no index moves.
    bool Key(const char* name, rapidjson::SizeType length, bool) {
        stack.back().key.assign(name, length);
        return true;
    }
    bool StartObject() { return Open(false); }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool StartArray() { return Open(true); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

    std::vector<KeysSpan> found;
    bool broken = false;  // an offset was not where its bracket is

private:
    // One open object or array. The index starts at -1, so the first element's Value() makes it 0.
    struct Frame {
        bool array = false;
        std::string key;   // an object's member being read
        long index = -1;   // an array's element being read
        std::size_t begin = 0;
    };

    void Value() {
        if (!stack.empty() && stack.back().array)
            ++stack.back().index;
    }

    // Where we are: 0 elsewhere, 1 in a keys array, 2 a key object in one.
    int Place() const {
        const std::size_t d = stack.size();
        const auto Is = [this](std::size_t i, bool array, const char* key) {
            return stack[i].array == array && (key == nullptr || stack[i].key == key);
        };
        // At depth 6, stack[0] is the file object reading "parts", stack[1] that array, stack[2] a
        // part reading "tracks", stack[3] that array, stack[4] a track reading "keys", and
        // stack[5] the keys array itself.
        if (d == 6 && Is(0, false, "parts") && Is(1, true, nullptr) && Is(2, false, "tracks") && Is(3, true, nullptr) &&
            Is(4, false, "keys") && Is(5, true, nullptr))
            return 1;
        // One level deeper, the top frame is an object element of such a keys array, which is to
        // say one key.
        if (d == 7 && stack[5].array && stack[6].array == false && Is(4, false, "keys") && Is(0, false, "parts") &&
            Is(2, false, "tracks"))
            return 2;
        return 0;
    }

    // RapidJSON's iterative reader calls a handler before it takes the
    // bracket; the other one after. Either way the span starts at the bracket.
    bool Open(bool array) {
        // Called first, because an opened object or array is itself an element of its parent array
        // and must advance that array's index.
        Value();
        Frame frame;
        frame.array = array;
        const std::size_t at = stream.Tell();
        // When the stream has already moved past the bracket, the bracket is one byte back. For
        // example, Tell() 10 with text[10] not '{' gives begin 9.
        frame.begin = text[at] == (array ? '[' : '{') ? at : at - 1;
        stack.push_back(frame);
        return true;
    }

    bool Close() {
        const std::size_t at = stream.Tell();
        // Likewise, end lands one past the closing bracket, whether or not the stream has taken it
        // yet.
        const std::size_t end = text[at] == (stack.back().array ? ']' : '}') ? at + 1 : at;
        const int place = Place();
        const Frame& frame = stack.back();
        if (place == 1) {
            KeysSpan span;
            // The part number is the parts array's element counter and the track number is the
            // tracks array's counter, both taken at the moment this keys array closes.
            span.track = {static_cast<std::size_t>(stack[1].index), static_cast<std::size_t>(stack[3].index)};
            span.array = {frame.begin, end};
            // The key objects collected since the last keys array belong to this one, because they
            // close before it does. Clearing them starts the next array afresh.
            span.keys = std::move(pendingKeys);
            pendingKeys.clear();
            found.push_back(std::move(span));
        } else if (place == 2) {
            pendingKeys.push_back({frame.begin, end});
        }
        stack.pop_back();
        return true;
    }

    const rapidjson::StringStream& stream;
    const char* text;
    std::vector<Frame> stack;
    std::vector<Span> pendingKeys;
};

// std::to_chars with no format writes the shortest text that reads back to the same value, so a
// key written anew carries no trailing digits.
std::string Number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

// The float overload prints a float's own shortest form. For example, 0.1f gives "0.1", where
// widening it to double would print 0.10000000149011612.
std::string Number(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

// Compares the place, the interpolation, the position field that the place uses (time for Time, at
// for Row and Beat) and the first width components. Equality is exact, so a key moved by any
// amount counts as new.
bool SameKey(const TimelineKey& a, const TimelineKey& b, int width) {
    if (a.place != b.place || a.interpolation != b.interpolation)
        return false;
    if (a.place == KeyPlace::Time ? a.time != b.time : a.at != b.at)
        return false;
    for (int c = 0; c < width; ++c)
        if (a.Component(c) != b.Component(c))
            return false;
    return true;
}

// For example, a Time key at 1.5 with width 1, value 2 and hermite interpolation gives {"time":
// 1.5, "value": 2}. A Row key gives "row", and any other interpolation adds its InterpolationName.
std::string KeyText(const TimelineKey& key, int width) {
    std::string text = key.place == KeyPlace::Row    ? "{\"row\": " + Number(key.at)
                       : key.place == KeyPlace::Beat ? "{\"beat\": " + Number(key.at)
                                                     : "{\"time\": " + Number(key.time);
    text += ", \"value\": ";
    if (width == 1) {
        text += Number(key.value);
    } else {
        text += "[";
        for (int c = 0; c < width; ++c)
            text += (c == 0 ? "" : ", ") + Number(key.Component(c));
        text += "]";
    }
    if (key.interpolation != Interpolation::Hermite)
        text += std::string(", \"interpolation\": \"") + InterpolationName(key.interpolation) + "\"";
    return text + "}";
}

// The keys array written again in the layout of the file's.
std::string KeysText(std::string_view text, const KeysSpan& span, const std::vector<TimelineKey>& was,
                     const TimelineTrack& track) {
    const std::string_view array = text.substr(span.array.begin, span.array.end - span.array.begin);
    const Span& first = span.keys.front();
    const Span& last = span.keys.back();
    // lead is the text between "[" and the first key, and trail is the text between the last key
    // and "]". For example, "[\n  {..},\n  {..}\n]" gives lead "\n  " and trail "\n".
    const std::string lead(text.substr(span.array.begin + 1, first.begin - span.array.begin - 1));
    const std::string trail(text.substr(last.end, span.array.end - 1 - last.end));
    std::string between;
    // between is copied from the gap after the first key. With a single key it becomes a comma
    // plus lead when that key sits on its own line, and ", " otherwise.
    if (span.keys.size() > 1)
        between = std::string(text.substr(first.end, span.keys[1].begin - first.end));
    else
        between = lead.find('\n') != std::string::npos ? "," + lead : ", ";
    (void)array;

    // used stops one file key's text from being reused for two equal new keys. Each new key takes
    // the first unused equal file key, whatever its position, so keys that only changed order keep
    // their text.
    std::vector<bool> used(was.size(), false);
    std::string out = "[" + lead;
    for (std::size_t i = 0; i < track.keys.size(); ++i) {
        const TimelineKey& key = track.keys[i];
        std::string keyText;
        for (std::size_t k = 0; k < was.size() && keyText.empty(); ++k)
            if (!used[k] && SameKey(was[k], key, track.width)) {
                used[k] = true;
                keyText = std::string(text.substr(span.keys[k].begin, span.keys[k].end - span.keys[k].begin));
            }
        if (keyText.empty())
            keyText = KeyText(key, track.width);
        out += (i == 0 ? "" : between) + keyText;
    }
    return out + trail + "]";
}

}  // namespace

std::optional<std::string> ReplaceTimelineKeys(std::string_view text, const Timeline& timeline,
                                               const std::vector<TrackIndex>& tracks, std::string& problem) {
    const std::string copy(text);  // terminated, for the readers
    // The span offsets are taken after a UTF-8 byte order mark, so start is added back below to
    // make them index copy.
    std::size_t start = copy.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The file as it is now: its own problems, if any, are logged as the
    // save's reasons.
    const std::optional<Timeline> file = ParseTimeline(copy.c_str(), "timeline.json");
    // ParseTimeline reads the whole copy, mark included. If it fails, the save is refused before
    // any offsets are looked at.
    if (!file) {
        problem = "it is not a timeline this program reads";
        return std::nullopt;
    }
    rapidjson::StringStream stream(copy.c_str() + start);
    SpanFinder finder(stream, copy.c_str() + start);
    rapidjson::Reader reader;
    reader.Parse<rapidjson::kParseIterativeFlag>(stream, finder);
    for (KeysSpan& span : finder.found) {
        span.array.begin += start;
        span.array.end += start;
        for (Span& key : span.keys) {
            key.begin += start;
            key.end += start;
        }
    }

    std::vector<std::pair<Span, std::string>> replacements;
    for (const TrackIndex& index : tracks) {
        // Numbers are shown counting from 1, so TrackIndex {0, 2} reads "part 1, track 3".
        const std::string where = "part " + std::to_string(index.part + 1) + ", track " + std::to_string(index.track + 1);
        if (index.part >= timeline.parts.size() || index.track >= timeline.parts[index.part].tracks.size()) {
            problem = where + " is not in the show";
            return std::nullopt;
        }
        const TimelineTrack& track = timeline.parts[index.part].tracks[index.track];
        // A ramp track, or a track with no keys, has no keys array to write, so it is refused.
        if (track.ramp || track.keys.empty()) {
            problem = where + " (" + Printable(track.Label()) + ") has no keys";
            return std::nullopt;
        }
        const KeysSpan* span = nullptr;
        // If several spans match the index, the last one found is used.
        for (const KeysSpan& s : finder.found)
            if (s.track == index)
                span = &s;
        const TimelineTrack* was = index.part < file->parts.size() && index.track < file->parts[index.part].tracks.size()
                                       ? &file->parts[index.part].tracks[index.track]
                                       : nullptr;
        // The save is refused unless the file still has this track with the same label, held as
        // keys, with as many keys as the span has, and with brackets at both ends of the span. The
        // count matters because KeysText indexes span->keys by the file key's position.
        if (span == nullptr || was == nullptr || was->Label() != track.Label() || was->ramp ||
            was->keys.size() != span->keys.size() || span->keys.empty() || copy[span->array.begin] != '[' ||
            copy[span->array.end - 1] != ']') {
            problem = where + " (" + Printable(track.Label()) + ") is no longer there with its keys";
            return std::nullopt;
        }
        replacements.emplace_back(span->array, KeysText(copy, *span, was->keys, track));
    }
    // Sorting by start lets the splice below copy the text forward in a single pass.
    std::sort(replacements.begin(), replacements.end(),
              [](const auto& a, const auto& b) { return a.first.begin < b.first.begin; });
    std::string out;
    std::size_t at = 0;
    for (const auto& [span, keys] : replacements) {
        if (span.begin < at)
            continue;  // a track named twice
        // The untouched text up to this array is copied, then the new array, and at moves past the
        // old one.
        out.append(copy, at, span.begin - at);
        out += keys;
        at = span.end;
    }
    out.append(copy, at, std::string::npos);
    return out;
}

bool SaveTimelineKeys(const std::string& path, const Timeline& timeline, const std::vector<TrackIndex>& tracks) {
    const std::wstring wide = WidenPath(path);
    // ReadFile's byte budget caps the size read. A null result returns false with no log line from
    // this function.
    std::unique_ptr<char[]> text(System::ReadFile(wide.c_str(), nullptr, TimelineBudget::MaxFileBytes));
    if (text == nullptr)
        return false;
    std::string problem;
    const std::optional<std::string> written = ReplaceTimelineKeys(text.get(), timeline, tracks, problem);
    if (!written) {
        Log(PlayerMessages::TimelineNotSaved, Printable(path).c_str(), problem.c_str());
        return false;
    }

    // Aside, in the same folder so that the move is a rename, with the
    // file's permissions.
    static std::atomic<unsigned> made{0};
    const std::filesystem::path target(path);
    // The aside name is a dot, the file name, the process id and a per-process counter, for
    // example ".timeline.json-4242-0". O_EXCL below refuses an existing file rather than writing
    // into it.
    const std::string aside = (target.parent_path() / ("." + target.filename().string() + "-" +
                                                       std::to_string(::getpid()) + "-" + std::to_string(made++)))
                                  .string();
    struct stat info;
    // The aside file copies the original's permission bits, or uses 0644 when stat fails, for
    // example when the file is gone. The process umask still applies at open.
    const mode_t mode = stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
    const int fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) {
        Log(PlayerMessages::TimelineNotSaved, Printable(path).c_str(), std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    // The loop runs because write may take fewer bytes than asked. EINTR retries the call, and a
    // zero or error return stops the loop.
    while (done < written->size()) {
        const ssize_t n = write(fd, written->data() + done, written->size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // 0 after a full write. Otherwise it is the errno from the failed write, or EIO when errno is
    // 0.
    const int writeError = done == written->size() ? 0 : errno != 0 ? errno : EIO;
    const bool closed = close(fd) == 0;
    // The rename runs only after a full write and a successful close. Any failure removes the
    // aside file, so no hidden file is left behind.
    if (writeError != 0 || !closed || rename(aside.c_str(), path.c_str()) != 0) {
        // When the write succeeded, errno comes from the failed close or rename.
        const int error = writeError != 0 ? writeError : errno;
        unlink(aside.c_str());
        Log(PlayerMessages::TimelineNotSaved, Printable(path).c_str(), std::strerror(error));
        return false;
    }
    Log(PlayerMessages::TimelineSaved, Printable(path).c_str(), static_cast<int>(tracks.size()));
    return true;
}
