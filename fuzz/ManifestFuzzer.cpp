// The frame manifest reader. Whatever the input: no crash, every log line
// valid UTF-8, and a manifest it takes holds only what a capture could have
// written: settings the command line takes, frame numbers that are not
// negative, each frame's time its own (N / fps), and lines that, written
// again, read back as the same frames.

#include "FuzzLog.h"

#include "tools/vyn/CaptureCommand.h"
#include "tools/vyn/FrameManifest.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CheckLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Manifest manifest;
    if (!ParseManifest(text.c_str(), size, "m.txt", manifest))
        return 0;
    FUZZ_EXPECT(ManifestSettingsProblem(manifest.settings).empty());
    FUZZ_EXPECT(!manifest.frames.empty());
    std::string again = ManifestHeader(manifest.settings);
    for (const ManifestFrame& frame : manifest.frames) {
        FUZZ_EXPECT(frame.number >= 0);
        FUZZ_EXPECT(frame.time == FrameTime(frame.number, manifest.settings.fps));
        again += ManifestLine(frame);
    }
    Manifest read;
    FUZZ_EXPECT(ParseManifest(again.c_str(), again.size(), "again.txt", read));
    FUZZ_EXPECT(read.settings == manifest.settings);
    FUZZ_EXPECT(read.frames.size() == manifest.frames.size());
    for (std::size_t i = 0; i < read.frames.size(); ++i)
        FUZZ_EXPECT(read.frames[i].number == manifest.frames[i].number &&
                    read.frames[i].time == manifest.frames[i].time && read.frames[i].hash == manifest.frames[i].hash);
    return 0;
}
