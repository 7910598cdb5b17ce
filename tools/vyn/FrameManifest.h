#pragma once
// The frame manifest: a text file that records, for each frame of a
// capture, its number, its show time and a 64-bit hash of its pixels, so
// that a capture can be checked again later or elsewhere without keeping
// the pictures.
//
//   vyn-manifest 1 size 320x180 msaa 4 fps 60
//   3540 59 4f0e1d2c3b4a5968
//   3541 59.016666 0a1b2c3d4e5f6071
//
// The first line names the format (version 1) and what the hashes depend on
// besides the show: the picture size, the samples a pixel and the frame
// rate. Then one line a frame, in the order rendered: the frame's number N
// in the show at that rate (its show time is N / fps; frame 0 is at 0 s),
// the show time in seconds as the shortest decimal that reads back as the
// same 32-bit float, and XXH3-64 of the frame's R, G, B bytes as written
// (top row first, width * height * 3 bytes; the alpha the drawing leaves
// behind is never seen and is not hashed) as 16 lower-case hex digits. Lines end in
// "\n". A capture of a range holds the lines of that range, so manifests of
// ranges that meet join into the manifest of the whole (keep the first
// line once); a repeated first line inside a file is read as nothing.
//
// A manifest may come from anyone: the reader takes only settings a capture
// could have been made with (ManifestSettingsProblem), numbers it can hold,
// and times that are their frame's (N / fps, as a float); any line may end
// in blanks and "\r\n".

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// The most samples a capture's frame may have (width x height x samples a
// pixel): 3840x2160 at 16 samples, 7680x4320 at 4. A 16384x16384 frame
// would take gigabytes.
constexpr long long MaxFrameSamples = 1LL << 27;

struct ManifestSettings {
    int width = 0;    // pixels
    int height = 0;   // pixels
    int samples = 1;  // a pixel
    int fps = 0;      // frames a second

    bool operator==(const ManifestSettings&) const = default;
};

struct ManifestFrame {
    int number = 0;          // in the show at the manifest's rate
    float time = 0.0f;       // seconds
    std::uint64_t hash = 0;  // XXH3-64 of the RGB bytes
};

struct Manifest {
    ManifestSettings settings;
    std::vector<ManifestFrame> frames;
};

// Why a capture cannot have these settings, or empty when it can: 1 to 1000
// frames a second, 1, 2, 4, 8 or 16 samples a pixel, sides of 1 to 16384
// pixels and at most MaxFrameSamples samples a frame.
std::string ManifestSettingsProblem(const ManifestSettings& settings);

// XXH3-64 of the bytes, seed 0.
std::uint64_t HashPixels(const std::vector<unsigned char>& rgb);

// The time as the shortest decimal that reads back as the same float.
std::string TimeText(float seconds);
// 16 lower-case hex digits.
std::string HashText(std::uint64_t hash);

std::string ManifestHeader(const ManifestSettings& settings);  // with its "\n"
std::string ManifestLine(const ManifestFrame& frame);          // with its "\n"

// The manifest in path, read only when it is a regular file of at most
// MaxManifestBytes, or "-" (standard input, to the same bound). False, after one error line naming the file and the
// line, when it cannot be read, has no frame or is not in this format.
bool ReadManifest(const std::string& path, Manifest& manifest);
// The same from its text (size bytes); name names it in messages.
bool ParseManifest(const char* text, std::size_t size, const std::string& name, Manifest& manifest);

// Far more than a whole show at 1000 fps, and a bound on what a stranger's
// file can make a reader hold.
constexpr long long MaxManifestBytes = 64LL << 20;
