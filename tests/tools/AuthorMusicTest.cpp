// The synthesised soundtrack: its length, its peak, no silent stretch before
// the ending, and a loudness that holds across the sections.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/author/Mp3Writer.h"
#include "tools/author/ShowDescription.h"
#include "tools/author/Soundtrack.h"

using namespace author;

namespace {

class Soundtrack : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pcm = new std::vector<float>(SynthesizeSoundtrack()); }
    static void TearDownTestSuite() { delete pcm; }
    static std::vector<float>* pcm;

    // RMS of both channels over [from, to) seconds.
    static double Rms(double from, double to) {
        const size_t a = size_t(from * kSampleRate), b = size_t(to * kSampleRate);
        double sum = 0;
        for (size_t i = a * 2; i < b * 2; ++i)
            sum += double((*pcm)[i]) * double((*pcm)[i]);
        return std::sqrt(sum / double((b - a) * 2));
    }
};

std::vector<float>* Soundtrack::pcm = nullptr;

}  // namespace

TEST_F(Soundtrack, LastsTheWholeShowWithAPeakBelowFullScale) {
    EXPECT_EQ(pcm->size(), size_t(show::kLength * kSampleRate) * 2);
    float peak = 0;
    for (float v : *pcm) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LT(peak, 0.95f);
    EXPECT_GT(peak, 0.5f);
}

TEST_F(Soundtrack, HasNoSilenceLongerThanASecondBeforeTheEnding) {
    const size_t window = kSampleRate / 100;  // 10 ms
    const size_t frames = pcm->size() / 2;
    const size_t ending = size_t(111.0 * kSampleRate);
    double longest = 0, run = 0;
    for (size_t start = 0; start + window <= ending; start += window) {
        float peak = 0;
        for (size_t i = start * 2; i < (start + window) * 2; ++i)
            peak = std::max(peak, std::fabs((*pcm)[i]));
        run = peak < 0.001f ? run + 0.01 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(longest, 1.0);
    // And it does end: the last 50 ms are silent.
    float tail = 0;
    for (size_t i = (frames - kSampleRate / 20) * 2; i < frames * 2; ++i)
        tail = std::max(tail, std::fabs((*pcm)[i]));
    EXPECT_LT(tail, 0.001f);
}

TEST_F(Soundtrack, LoudnessStaysWithinAFewDecibelsAcrossSections) {
    // Each section without its first and last second; the build-up from its
    // second half, where the drums have come in; the last chord up to the
    // fade.
    const double spans[][2] = {{7, 12}, {14, 59}, {61, 71}, {73, 83}, {85, 106.6}, {108, 110}};
    std::vector<double> db;
    for (const auto& s : spans)
        db.push_back(20 * std::log10(Rms(s[0], s[1])));
    const double lo = *std::min_element(db.begin(), db.end()), hi = *std::max_element(db.begin(), db.end());
    EXPECT_LT(hi - lo, 4.0) << "section loudness " << lo << " .. " << hi << " dBFS";
    EXPECT_GT(lo, -24.0);
}

TEST_F(Soundtrack, EncodesToConstantBitRateMp3) {
    std::vector<float> second(pcm->begin() + 20 * kSampleRate * 2, pcm->begin() + 21 * kSampleRate * 2);
    std::string a, b;
    ASSERT_TRUE(EncodeMp3(second, kSampleRate, a));
    ASSERT_TRUE(EncodeMp3(second, kSampleRate, b));
    EXPECT_EQ(a, b);
    ASSERT_GT(a.size(), 4u);
    EXPECT_EQ(uint8_t(a[0]), 0xFF);      // frame sync, no ID3 tag in front
    EXPECT_EQ(uint8_t(a[2]) >> 4, 0xB);  // bit-rate index 11: 192 kbit/s in MPEG-1 layer III
    EXPECT_NEAR(double(a.size()), 192000.0 / 8.0, 192000.0 / 8.0 * 0.1);
}
