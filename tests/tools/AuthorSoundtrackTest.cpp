// The show's music, synthesised once and held to one table of checks twice:
// as the synthesiser gives it, and as the player gets it, the build's
// data/013b.mp3 decoded by ffmpeg (the encoder can add length and overshoot
// the synthesiser's peak, hence the looser limits). The file's checks are
// skipped when ffmpeg is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tools/author/Mp3Writer.h"
#include "tools/author/ShowDescription.h"
#include "tools/author/Soundtrack.h"

using namespace author;

namespace {

const std::string Mp3Path = std::string(VYN_DATA_DIR) + "/013b.mp3";

// Standard output of a shell command.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[1 << 16];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

bool HaveFfmpeg() {
    return std::system("command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1") == 0;
}

// Interleaved stereo floats at the file's own rate.
std::vector<float> DecodeMp3File() {
    const std::string raw = RunCommand("ffmpeg -v error -i '" + Mp3Path + "' -f f32le -acodec pcm_f32le -");
    std::vector<float> samples(raw.size() / sizeof(float));
    std::copy(raw.data(), raw.data() + samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
    return samples;
}

// The stream fields ffprobe reports, by name.
std::map<std::string, std::string> Mp3FileFields() {
    const std::string info =
        RunCommand("ffprobe -v error -select_streams a:0 -show_entries "
                   "stream=codec_name,sample_rate,channels,bit_rate -of default=noprint_wrappers=1 '" +
                   Mp3Path + "'");
    std::map<std::string, std::string> fields;
    size_t start = 0;
    while (start < info.size()) {
        size_t end = info.find('\n', start);
        if (end == std::string::npos)
            end = info.size();
        const std::string line = info.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            fields[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return fields;
}

struct Sound {
    const char* name;
    std::vector<float> samples;  // interleaved stereo at kSampleRate
    double lengthTolerance;      // seconds either side of the show's length
    float peakLimit;             // below full scale

    size_t Frames() const { return samples.size() / 2; }
    // Peak of both channels over [from, to) in frames.
    float Peak(size_t from, size_t to) const {
        float peak = 0;
        for (size_t i = from * 2; i < std::min(to, Frames()) * 2; ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        return peak;
    }
    // RMS of both channels over [from, to) seconds; 0 for a span the sound
    // is too short for.
    double Rms(double from, double to) const {
        const size_t a = size_t(from * kSampleRate), b = std::min(Frames(), size_t(to * kSampleRate));
        if (b <= a)
            return 0;
        double sum = 0;
        for (size_t i = a * 2; i < b * 2; ++i)
            sum += double(samples[i]) * double(samples[i]);
        return std::sqrt(sum / double((b - a) * 2));
    }
};

void ExpectTheShowsShape(const Sound& sound) {
    SCOPED_TRACE(sound.name);
    EXPECT_NEAR(double(sound.Frames()) / kSampleRate, show::kLength, sound.lengthTolerance);
    EXPECT_TRUE(std::all_of(sound.samples.begin(), sound.samples.end(), [](float v) { return std::isfinite(v); }));
    const float peak = sound.Peak(0, sound.Frames());
    EXPECT_LT(peak, sound.peakLimit) << "peak " << 20 * std::log10(peak) << " dBFS";
    EXPECT_GT(peak, 0.5f);

    // No silence longer than a second before the ending, and then an end:
    // the last 50 ms are silent.
    const size_t window = kSampleRate / 100;  // 10 ms
    const size_t ending = std::min(sound.Frames(), size_t(111.0 * kSampleRate));
    double longest = 0, run = 0;
    for (size_t start = 0; start + window <= ending; start += window) {
        run = sound.Peak(start, start + window) < 0.001f ? run + 0.01 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(longest, 1.0);
    EXPECT_LT(sound.Peak(sound.Frames() - kSampleRate / 20, sound.Frames()), 0.001f);

    // Each section without its edges: the build-up once its drums are in,
    // the drop, the fractal, the spheres, the greetings, the last chord
    // before the fade.
    const double spans[][2] = {{7, 12}, {14, 59}, {61, 71}, {73, 83}, {85, 106.6}, {108, 110}};
    std::vector<double> db;
    for (const auto& s : spans)
        db.push_back(20 * std::log10(sound.Rms(s[0], s[1])));
    const auto [lo, hi] = std::minmax_element(db.begin(), db.end());
    EXPECT_LT(*hi - *lo, 4.0) << "section loudness " << *lo << " .. " << *hi << " dBFS";
    EXPECT_GT(*lo, -24.0);
}

}  // namespace

TEST(Soundtrack, TheSongAndItsMp3FileHaveTheShowsLengthPeakAndLoudness) {
    std::vector<Sound> sounds;
    sounds.push_back({"synthesised", SynthesizeSoundtrack(), 0.0, 0.95f});
    ASSERT_EQ(sounds[0].samples.size(), size_t(show::kLength * kSampleRate) * 2);

    // The encoder on one second of it: the same bytes twice, constant 192
    // kbit/s frames with nothing in front.
    const std::vector<float> second(sounds[0].samples.begin() + 20 * kSampleRate * 2,
                                    sounds[0].samples.begin() + 21 * kSampleRate * 2);
    std::string a, b;
    ASSERT_TRUE(EncodeMp3(second, kSampleRate, a));
    ASSERT_TRUE(EncodeMp3(second, kSampleRate, b));
    EXPECT_EQ(a, b);
    ASSERT_GT(a.size(), 4u);
    EXPECT_EQ(uint8_t(a[0]), 0xFF);      // frame sync, no ID3 tag in front
    EXPECT_EQ(uint8_t(a[2]) >> 4, 0xB);  // bit-rate index 11: 192 kbit/s in MPEG-1 layer III
    EXPECT_NEAR(double(a.size()), 192000.0 / 8.0, 192000.0 / 8.0 * 0.1);

    const bool ffmpeg = HaveFfmpeg();
    if (ffmpeg) {
        const std::map<std::string, std::string> fields = Mp3FileFields();
        EXPECT_EQ(fields.count("codec_name") ? fields.at("codec_name") : "", "mp3");
        EXPECT_EQ(fields.count("sample_rate") ? fields.at("sample_rate") : "", std::to_string(kSampleRate));
        EXPECT_EQ(fields.count("channels") ? fields.at("channels") : "", "2");
        EXPECT_EQ(fields.count("bit_rate") ? fields.at("bit_rate") : "", "192000");
        sounds.push_back({"decoded data/013b.mp3", DecodeMp3File(), 0.5, 0.99f});
        ASSERT_FALSE(sounds.back().samples.empty()) << "could not decode " << Mp3Path;
    }

    for (const Sound& sound : sounds)
        ExpectTheShowsShape(sound);
    if (!ffmpeg)
        GTEST_SKIP() << "ffmpeg is not installed: only the synthesised song was checked";
}
