#include "tools/vyn/CaptureCommand.h"

#include "base/Logger.h"
#include "base/Utf8.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "player/Demoparts.h"
#include "player/Show.h"
#include "player/Timeline.h"
#include "tools/vyn/LogCounter.h"
#include "tools/vyn/OffscreenTarget.h"
#include "tools/vyn/PngFile.h"
#include "tools/vyn/ProgressBar.h"
#include "tools/vyn/VideoPipe.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool EndsWithMp4(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string ending = path.substr(path.size() - 4);
    for (char& c : ending)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".mp4";
}

// Command-line text is bytes; document paths hold them as WidenPath does.
std::wstring Widen(const std::string& text) { return WidenPath(text); }

// Where the frames go: numbered PNG files in a directory, or ffmpeg.
class FrameSink {
public:
    bool Open(const ToolOptions& options, const std::string& soundtrackFile) {
        if (EndsWithMp4(options.out)) {
            VideoPipe::Settings settings;
            settings.path = options.out;
            settings.width = options.width;
            settings.height = options.height;
            settings.fps = options.fps;
            settings.start = options.from;
            const fs::path soundtrack = fs::path(options.dataDirectory) / soundtrackFile;
            std::error_code error;
            if (fs::is_regular_file(soundtrack, error))
                settings.soundtrack = soundtrack.string();
            else
                Logger::Log(LogWarning, L"[FrameSink::Open():54]: ", "No soundtrack at %s: the video is silent",
                            soundtrack.c_str());
            video = VideoPipe::Open(settings);
            return video != nullptr;
        }
        directory = options.out;
        std::error_code error;
        fs::create_directories(directory, error);
        if (!fs::is_directory(directory, error)) {
            Logger::Log(LogError, L"[FrameSink::Open():63]: ", "Cannot make the directory %s", directory.c_str());
            return false;
        }
        return true;
    }

    bool Write(int index, int width, int height, const std::vector<unsigned char>& rgb) {
        if (video != nullptr)
            return video->WriteFrame(rgb);
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", index);
        return WritePngRGB((directory / name).string(), width, height, rgb);
    }

    bool Finish() { return video == nullptr || video->Finish(); }

private:
    std::unique_ptr<VideoPipe> video;
    fs::path directory;
};

}  // namespace

int CaptureFrameCount(double from, double to, int fps) {
    if (!(to > from) || fps <= 0)
        return 0;
    // The tolerance keeps decimal times such as 0.1 to 0.2 from gaining a
    // frame at `to` through rounding.
    return static_cast<int>(std::ceil((to - from) * fps - 1e-6));
}

int RunCapture(const ToolOptions& options) {
    LogCounter counter;
    const std::optional<Timeline> timeline =
        ReadTimeline(JoinPath(Widen(options.dataDirectory), TimelineFileName));
    if (!timeline)
        return ExitFailed;
    const double to = options.to < 0.0 ? timeline->length : options.to;
    if (to > timeline->length || options.from >= to) {
        Logger::Log(LogError, L"[RunCapture():102]: ", "capture: needs 0 <= --from < --to <= %g, the show's length",
                    static_cast<double>(timeline->length));
        return ExitUsage;
    }
    const int frames = CaptureFrameCount(options.from, to, options.fps);

    FrameSink sink;
    if (!sink.Open(options, timeline->soundtrack))
        return ExitFailed;
    PartList parts = CreateDemoparts(*timeline, Widen(options.dataDirectory));
    if (parts.empty())
        return ExitFailed;
    // The parts' documents hold GPU objects: they go before the engine stops.
    struct PartsGo {
        PartList& parts;
        ~PartsGo() { DestroyParts(parts); }
    } partsGo{parts};
    std::unique_ptr<OffscreenTarget> target = OffscreenTarget::Create(options.width, options.height);
    if (target == nullptr)
        return ExitFailed;
    target->Bind();
    Device->SetViewport(0, 0, options.width, options.height, 0.0f, 1.0f);
    ViewportSize = vec2(static_cast<float>(options.width), static_cast<float>(options.height));

    ProgressBar progress(frames);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(options.from + static_cast<double>(i) / options.fps);
        RenderShowFrame(parts, t);
        if (!sink.Write(i, options.width, options.height, target->ReadRGB())) {
            progress.Finish();
            return ExitFailed;
        }
        progress.Update(i + 1);
    }
    progress.Finish();
    if (!sink.Finish())
        return ExitFailed;
    return counter.Any() ? ExitProblems : ExitOk;
}
