/*
 * Writes and reads frame manifests. ManifestHeader and ManifestLine format what a capture records,
 * and ReadManifest takes text from a file or standard input and hands it to ParseManifest. Parsing
 * splits the text at "\n", trims each line, and checks the header with ParseHeader and
 * ManifestSettingsProblem. It then reads every later line with ParseFrame against the header's
 * fps. All numbers go through one Parse template, which tells a word that is not a number apart
 * from one too large for its type, and the first bad line stops reading with one logged message.
 */
#include "tools/vyn/FrameManifest.h"

#include "base/System.h"
#include "base/Utf8.h"
#include "platform/CommandLine.h"
#include "tools/vyn/CaptureCommand.h"
#include "tools/vyn/StreamInput.h"
#include "tools/vyn/VynMessages.h"

#include <xxhash.h>

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace {

// These are the header's first two words; a manifest of any other version is refused as not a
// manifest.
constexpr const char* Magic = "vyn-manifest";
constexpr int Version = 1;

// A line without the blanks and "\r" it may end with.
std::string_view Trimmed(std::string_view line) {
    // Only trailing blanks and "\r" are removed; leading blanks are left for Words to skip.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// The words of a line, split at blanks.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    // Runs of spaces and tabs separate words. For example, " 12\t 0.2  ab" gives "12", "0.2" and
    // "ab", and a blank line gives no words.
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

enum class Number { Read, NotANumber, TooLarge };

// The whole word as a number of type T (a float, or an integer in base).
template <class T>
Number Parse(std::string_view word, T& value, int base = 10) {
    const char* end = word.data() + word.size();
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(word.data(), end, value);
    else
        result = std::from_chars(word.data(), end, value, base);
    // from_chars must consume the whole word, so "12x" is refused even though it starts with a
    // number, and an empty word is refused.
    if (result.ptr != end || word.empty())
        return Number::NotANumber;
    // Out of range is reported separately so the message can say the number is too large.
    if (result.ec == std::errc::result_out_of_range)
        return Number::TooLarge;
    return result.ec == std::errc() ? Number::Read : Number::NotANumber;
}

bool ParseHeader(std::string_view line, ManifestSettings& settings) {
    const std::vector<std::string_view> w = Words(line);
    int version = 0;
    // The header has exactly eight words: the magic, the version, then "size" WxH, "msaa" N and
    // "fps" N, with each keyword in its place.
    if (w.size() != 8 || w[0] != Magic || Parse(w[1], version) != Number::Read || version != Version ||
        w[2] != "size" || w[4] != "msaa" || w[6] != "fps")
        return false;
    // The size splits at its first 'x', so "320x180" gives 320 and 180. "320x", "x180" and "3x2x1"
    // fail because one part is not a whole number.
    const std::size_t x = w[3].find('x');
    return x != std::string_view::npos && Parse(w[3].substr(0, x), settings.width) == Number::Read &&
           Parse(w[3].substr(x + 1), settings.height) == Number::Read &&
           Parse(w[5], settings.samples) == Number::Read && Parse(w[7], settings.fps) == Number::Read;
}

// Why a frame line is refused, or null when it is read.
const char* ParseFrame(std::string_view line, int fps, ManifestFrame& frame) {
    const std::vector<std::string_view> w = Words(line);
    // The hash must be exactly 16 characters, so a hash written without its leading zeros is
    // refused.
    if (w.size() != 3 || w[2].size() != 16)
        return "not \"FRAME TIME HASH\"";
    const Number number = Parse(w[0], frame.number);
    const Number time = Parse(w[1], frame.time);
    // Too large is checked first, so an overflowing number is reported as such even when the other
    // number is malformed.
    if (number == Number::TooLarge || time == Number::TooLarge)
        return "a number too large to be a frame's or its time";
    // Negative frame numbers are refused, and so are infinite or NaN times, which from_chars
    // accepts. The hash is read in base 16.
    if (number != Number::Read || time != Number::Read || frame.number < 0 || !std::isfinite(frame.time) ||
        Parse(w[2], frame.hash, 16) != Number::Read)
        return "not \"FRAME TIME HASH\"";
    // The time must equal FrameTime as a float exactly. Text that reads back as a neighbouring
    // float is refused even if it is close.
    if (frame.time != FrameTime(frame.number, fps))
        return "the time is not the frame's: frame N is at N / fps seconds";
    return nullptr;
}

}  // namespace

std::uint64_t HashPixels(const std::vector<unsigned char>& rgb) { return XXH3_64bits(rgb.data(), rgb.size()); }

std::string ManifestHeader(const ManifestSettings& s) {
    // Even with every number at its widest int text, the header stays under 96 bytes.
    char line[96];
    std::snprintf(line, sizeof line, "%s %d size %dx%d msaa %d fps %d\n", Magic, Version, s.width, s.height, s.samples,
                  s.fps);
    return line;
}

std::string TimeText(float seconds) {
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, seconds);
    return std::string(text, written.ptr);
}

std::string HashText(std::uint64_t hash) {
    // 16 hex digits plus the terminating zero. %016 pads with leading zeros, so every hash has the
    // 16 digits ParseFrame requires.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

std::string ManifestLine(const ManifestFrame& frame) {
    return std::to_string(frame.number) + " " + TimeText(frame.time) + " " + HashText(frame.hash) + "\n";
}

std::string ManifestSettingsProblem(const ManifestSettings& s) {
    // The checks run in order (fps, samples, sides, then the sample total), and only the first
    // fault found is reported.
    if (s.fps < 1 || s.fps > 1000)
        return "fps " + std::to_string(s.fps) + ": a capture takes 1 to 1000 frames a second";
    if (s.samples != 1 && s.samples != 2 && s.samples != 4 && s.samples != 8 && s.samples != 16)
        return "msaa " + std::to_string(s.samples) + ": a capture takes 1, 2, 4, 8 or 16 samples a pixel";
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    if (s.width < 1 || s.height < 1 || s.width > CommandLine::MaxPictureSide || s.height > CommandLine::MaxPictureSide)
        return "size " + size + ": each side is 1 to " + std::to_string(CommandLine::MaxPictureSide) + " pixels";
    // The product is taken in long long so it cannot overflow an int. For example, 7680x4320 at 4
    // samples is 132,710,400, under 1 << 27 = 134,217,728, while at 8 samples it is over.
    if (static_cast<long long>(s.width) * s.height * s.samples > MaxFrameSamples)
        return "size " + size + " at msaa " + std::to_string(s.samples) + ": more than " +
               std::to_string(MaxFrameSamples) + " samples a frame";
    return {};
}

bool ReadManifest(const std::string& path, Manifest& manifest) {
    if (IsStreamInput(path)) {
        const std::optional<std::string> text = ReadStreamInput(path, static_cast<std::size_t>(MaxManifestBytes));
        // Standard input is named by InputName in messages. A failed stream read returns false
        // without logging here.
        return text && ParseManifest(text->c_str(), text->size(), InputName(path), manifest);
    }
    std::size_t size = 0;
    std::string problem;
    // The problem ReadFile reports is put into the message.
    std::unique_ptr<char[]> text(System::ReadFile(WidenPath(path).c_str(), &size, MaxManifestBytes, &problem));
    if (text == nullptr) {
        Log(VynMessages::CannotReadManifest, Printable(path).c_str(), problem.c_str());
        return false;
    }
    return ParseManifest(text.get(), size, path, manifest);
}

bool ParseManifest(const char* text, std::size_t size, const std::string& path, Manifest& manifest) {
    const std::string name = Printable(path);
    std::string_view rest(text, size);
    // Takes the text up to the next "\n" and moves rest past it. The last line needs no "\n", and
    // text ending in "\n" leaves rest empty, so no blank line is read after it.
    const auto nextLine = [&rest] {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        return Trimmed(line);
    };
    const std::string_view header = nextLine();
    // The header must be the very first line.
    if (!ParseHeader(header, manifest.settings)) {
        Log(VynMessages::NotAManifest, name.c_str(), Magic, Version);
        return false;
    }
    if (const std::string problem = ManifestSettingsProblem(manifest.settings); !problem.empty()) {
        Log(VynMessages::ManifestSettingsRefused, name.c_str(), problem.c_str());
        return false;
    }
    // Frames from an earlier read are dropped. On a failure the manifest may hold settings and
    // frames read before it.
    manifest.frames.clear();
    for (int number = 2; !rest.empty(); ++number) {
        const std::string_view line = nextLine();
        // Lines are compared after trimming. A repeated identical header is skipped, while a
        // header with other settings fails as a frame line.
        if (line == header)
            continue;
        ManifestFrame frame;
        // A blank line between frames is refused too, since it has no three words.
        if (const char* why = ParseFrame(line, manifest.settings.fps, frame)) {
            Log(VynMessages::ManifestLineInvalid, name.c_str(), number, why);
            return false;
        }
        manifest.frames.push_back(frame);
    }
    // A header with no frame lines is refused.
    if (manifest.frames.empty()) {
        Log(VynMessages::ManifestEmpty, name.c_str());
        return false;
    }
    return true;
}
