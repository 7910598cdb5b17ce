#include "tools/vyn/FrameManifest.h"

#include "tools/vyn/VynMessages.h"

#include <xxhash.h>

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

constexpr const char* Magic = "vyn-manifest";
constexpr int Version = 1;
// Far more than a whole show at 1000 fps, and a bound on what a stranger's
// file can make this read.
constexpr std::uintmax_t MaxFileSize = 64u << 20;  // bytes

bool ParseHeader(const std::string& line, ManifestSettings& settings) {
    char magic[16] = {};
    int version = 0;
    char tail = 0;
    return std::sscanf(line.c_str(), "%15s %d size %dx%d msaa %d fps %d%c", magic, &version, &settings.width,
                       &settings.height, &settings.samples, &settings.fps, &tail) == 6 &&
           std::string(magic) == Magic && version == Version && settings.width > 0 && settings.height > 0 &&
           settings.samples > 0 && settings.fps > 0;
}

bool ParseFrame(const std::string& line, ManifestFrame& frame) {
    std::istringstream words(line);
    std::string number, time, hash, extra;
    if (!(words >> number >> time >> hash) || (words >> extra) || hash.size() != 16)
        return false;
    const char* end = number.data() + number.size();
    if (std::from_chars(number.data(), end, frame.number).ptr != end || frame.number < 0)
        return false;
    end = time.data() + time.size();
    if (std::from_chars(time.data(), end, frame.time).ptr != end || !std::isfinite(frame.time))
        return false;
    end = hash.data() + hash.size();
    return std::from_chars(hash.data(), end, frame.hash, 16).ptr == end;
}

}  // namespace

std::uint64_t HashPixels(const std::vector<unsigned char>& rgb) { return XXH3_64bits(rgb.data(), rgb.size()); }

std::string ManifestHeader(const ManifestSettings& s) {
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
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

std::string ManifestLine(const ManifestFrame& frame) {
    return std::to_string(frame.number) + " " + TimeText(frame.time) + " " + HashText(frame.hash) + "\n";
}

bool ReadManifest(const std::string& path, Manifest& manifest) {
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!in || error) {
        Log(VynMessages::CannotReadManifest, path.c_str());
        return false;
    }
    if (size > MaxFileSize) {
        Log(VynMessages::ManifestTooLarge, path.c_str(), static_cast<int>(MaxFileSize >> 20));
        return false;
    }
    std::string header;
    std::getline(in, header);
    if (!ParseHeader(header, manifest.settings)) {
        Log(VynMessages::NotAManifest, path.c_str(), Magic, Version);
        return false;
    }
    manifest.frames.clear();
    std::string line;
    for (int number = 2; std::getline(in, line); ++number) {
        if (line == header)
            continue;
        ManifestFrame frame;
        if (!ParseFrame(line, frame)) {
            Log(VynMessages::ManifestLineInvalid, path.c_str(), number);
            return false;
        }
        manifest.frames.push_back(frame);
    }
    if (manifest.frames.empty()) {
        Log(VynMessages::ManifestEmpty, path.c_str());
        return false;
    }
    return true;
}
