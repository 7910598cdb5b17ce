// The soundtrack as the player gets it: the build's data/013b.mp3, decoded by
// ffmpeg. The encoder can add length and overshoot the synthesiser's peak, so
// these checks read the file, not the PCM before encoding. Skipped when
// ffmpeg is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string Mp3Path = std::string(VYN_DATA_DIR) + "/013b.mp3";
constexpr int Rate = 44100;  // the rate the file must have; decoding keeps it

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

class Mp3File : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        haveFfmpeg = std::system("command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1") == 0;
        if (!haveFfmpeg)
            return;
        const std::string raw = RunCommand("ffmpeg -v error -i '" + Mp3Path + "' -f f32le -acodec pcm_f32le -");
        samples = new std::vector<float>(raw.size() / sizeof(float));
        std::copy(raw.data(), raw.data() + samples->size() * sizeof(float), reinterpret_cast<char*>(samples->data()));
    }
    static void TearDownTestSuite() {
        delete samples;
        samples = nullptr;
    }
    void SetUp() override {
        if (!haveFfmpeg)
            GTEST_SKIP() << "ffmpeg is not installed";
        ASSERT_FALSE(samples->empty()) << "could not decode " << Mp3Path;
    }

    // Interleaved stereo, as decoded.
    static std::vector<float>* samples;
    static bool haveFfmpeg;

    static size_t Frames() { return samples->size() / 2; }
    static double Rms(double from, double to) {
        const size_t a = size_t(from * Rate), b = std::min(Frames(), size_t(to * Rate));
        if (b <= a)
            return 0;  // a file too short for the span
        double sum = 0;
        for (size_t i = a * 2; i < b * 2; ++i)
            sum += double((*samples)[i]) * double((*samples)[i]);
        return std::sqrt(sum / double((b - a) * 2));
    }
};

std::vector<float>* Mp3File::samples = nullptr;
bool Mp3File::haveFfmpeg = false;

}  // namespace

TEST_F(Mp3File, IsStereoAt44100HzAnd192Kbits) {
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
    EXPECT_EQ(fields["codec_name"], "mp3");
    EXPECT_EQ(fields["sample_rate"], "44100");
    EXPECT_EQ(fields["channels"], "2");
    EXPECT_EQ(fields["bit_rate"], "192000");
}

TEST_F(Mp3File, LastsTheShowAndPeaksBelowFullScale) {
    EXPECT_NEAR(double(Frames()) / Rate, 112.0, 0.5);
    float peak = 0;
    for (float v : *samples)
        peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 0.99f) << "peak " << 20 * std::log10(peak) << " dBFS";
    EXPECT_GT(peak, 0.5f);
}

TEST_F(Mp3File, HasNoSilenceLongerThanASecondBeforeTheEnding) {
    const size_t window = Rate / 100;  // 10 ms
    const size_t ending = std::min(Frames(), size_t(111.0 * Rate));
    double longest = 0, run = 0;
    for (size_t start = 0; start + window <= ending; start += window) {
        float peak = 0;
        for (size_t i = start * 2; i < (start + window) * 2; ++i)
            peak = std::max(peak, std::fabs((*samples)[i]));
        run = peak < 0.001f ? run + 0.01 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(longest, 1.0);
}

TEST_F(Mp3File, LoudnessStaysWithinAFewDecibelsAcrossSections) {
    // Each section without its edges: the build-up once its drums are in,
    // the drop, the fractal, the spheres, the greetings, the last chord
    // before the fade.
    const double spans[][2] = {{7, 12}, {14, 59}, {61, 71}, {73, 83}, {85, 106.6}, {108, 110}};
    std::vector<double> db;
    for (const auto& s : spans)
        db.push_back(20 * std::log10(Rms(s[0], s[1])));
    const auto [lo, hi] = std::minmax_element(db.begin(), db.end());
    EXPECT_LT(*hi - *lo, 4.0) << "section loudness " << *lo << " .. " << *hi << " dBFS";
    EXPECT_GT(*lo, -24.0);
}
