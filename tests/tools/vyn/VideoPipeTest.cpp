// The encoder settings a capture hands to ffmpeg: the preset and quality
// asked for, or the defaults, each where its codec takes it.

#include "tools/vyn/VideoPipe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each argument is preceded by a space, so an expected text that begins and ends with a space
// matches whole arguments only: "-crf 18" cannot match inside "-crf 180".
std::string Joined(const std::vector<std::string>& arguments) {
    std::string all;
    for (const std::string& a : arguments)
        all += " " + a;
    return all;
}

TEST(VideoPipeArguments, CarryThePresetAndQualityOrTheDefaults) {
    struct Case {
        const char* path;
        const char* preset;
        int crf;
        const char* expected;
    };
    // An empty preset and a crf of -1 take the defaults (veryfast and 18 for libx264, 31 for VP9);
    // the extension is matched regardless of case, and VP9 gets no -preset at all.
    const Case cases[] = {
        {"a.mp4", "", -1, " -c:v libx264 -preset veryfast -crf 18 "},
        {"a.mkv", "slow", 23, " -c:v libx264 -preset slow -crf 23 "},
        {"a.mov", "ultrafast", 0, " -c:v libx264 -preset ultrafast -crf 0 "},
        {"a.webm", "", -1, " -c:v libvpx-vp9 -crf 31 "},
        {"a.WEBM", "", 40, " -c:v libvpx-vp9 -crf 40 "},
    };
    for (const Case& c : cases) {
        VideoPipe::Settings settings;
        settings.path = c.path;
        settings.width = 64;
        settings.height = 36;
        settings.preset = c.preset;
        settings.crf = c.crf;
        const std::string all = Joined(VideoPipe::Arguments(settings));
        EXPECT_NE(all.find(c.expected), std::string::npos) << c.path << ":" << all;
    }
}

}  // namespace
