#include "base/Utf8.h"
#include "player/OffscreenShow.h"
#include "player/Timeline.h"
#include "tools/vyn/CaptureCommand.h"
#include "tools/vyn/CaptureLoop.h"
#include "tools/vyn/DocumentFile.h"
#include "tools/vyn/FrameManifest.h"
#include "tools/vyn/FrameSink.h"
#include "tools/vyn/Interruption.h"
#include "tools/vyn/LogCounter.h"
#include "tools/vyn/OutputFile.h"
#include "tools/vyn/ProgressBar.h"
#include "tools/vyn/VynMessages.h"

#include <filesystem>
#include <iostream>
#include <optional>

namespace {

// The status of a capture stopped by a signal, after a line saying what was
// kept.
int Interrupted(int signal, const FrameSink& sink, bool finished, int done, int total) {
    if (finished)
        Log(VynMessages::CaptureStoppedKept, Interruption::Name(signal), done, total, sink.Out().c_str());
    else
        Log(VynMessages::CaptureStopped, Interruption::Name(signal), done, total);
    return Interruption::ExitStatus(signal);
}

std::optional<Timeline> ReadShowTimeline(const std::string& dataDirectory) {
    return ReadTimeline(JoinPath(WidenPath(dataDirectory), TimelineFileName));
}

}  // namespace

int RunCapture(const CaptureOptions& o) {
    LogCounter counter;
    Interruption interruption;
    const std::optional<Timeline> timeline = ReadShowTimeline(o.dataDirectory);
    if (!timeline)
        return ExitFailed;
    const double to = o.to < 0.0 ? timeline->length : o.to;
    if (to > timeline->length || o.from >= to) {
        Log(VynMessages::CaptureRangeInvalid, static_cast<double>(timeline->length));
        return ExitUsage;
    }
    const FrameRange range = CaptureFrames(o.from, to, o.fps);
    const int total = range.end - range.first;
    if (total == 0) {
        Log(VynMessages::CaptureRangeEmpty, o.fps);
        return ExitUsage;
    }

    FrameSink::Settings where;
    where.out = o.out;
    where.width = o.width;
    where.height = o.height;
    where.fps = o.fps;
    where.start = FrameTime(range.first, o.fps);
    where.soundtrack = (std::filesystem::path(o.dataDirectory) / timeline->soundtrack).string();
    where.force = o.force;
    where.preset = o.preset;
    where.crf = o.crf;
    std::unique_ptr<FrameSink> sink = FrameSink::Open(where);
    if (sink == nullptr)
        return ExitFailed;
    std::unique_ptr<OutputFile> manifest;
    if (!o.manifest.empty()) {
        manifest = OutputFile::Create(o.manifest);
        if (manifest == nullptr || !manifest->Write(ManifestHeader({o.width, o.height, o.samples, o.fps}))) {
            sink->Abandon();
            return ExitFailed;
        }
    }
    std::unique_ptr<OffscreenShow> show =
        OffscreenShow::Create(*timeline, WidenPath(o.dataDirectory), o.width, o.height, o.samples);
    if (show == nullptr) {
        sink->Abandon();
        return ExitFailed;
    }

    ProgressBar progress(total);
    const int done = CaptureLoop(*show, *sink, manifest.get(), range, o.fps, [&](int framesDone) {
        progress.Update(framesDone);
        return interruption.Signal() == 0;
    });
    if (done > 0)
        progress.Update(done);
    progress.Finish();
    if (done < 0) {
        sink->Abandon();
        return ExitFailed;
    }
    // Both are finished whatever the other says: a video without its end, or
    // a manifest left open, would be a second fault on top of the first.
    const bool sinkFinished = sink->Finish();
    const bool manifestClosed = manifest == nullptr || manifest->Close();
    const bool finished = sinkFinished && manifestClosed;
    if (interruption.Signal() != 0)
        return Interrupted(interruption.Signal(), *sink, finished, done, total);
    if (!finished)
        return ExitFailed;
    return counter.Any() ? ExitProblems : ExitOk;
}

int RunVerify(const CaptureOptions& o) {
    LogCounter counter;
    Interruption interruption;
    Manifest manifest;
    if (!ReadManifest(o.verify, manifest))
        return ExitFailed;
    const std::optional<Timeline> timeline = ReadShowTimeline(o.dataDirectory);
    if (!timeline)
        return ExitFailed;
    const ManifestSettings& s = manifest.settings;
    std::unique_ptr<OffscreenShow> show =
        OffscreenShow::Create(*timeline, WidenPath(o.dataDirectory), s.width, s.height, s.samples);
    if (show == nullptr)
        return ExitFailed;

    const int total = static_cast<int>(manifest.frames.size());
    ProgressBar progress(total);
    for (int i = 0; i < total; ++i) {
        if (interruption.Signal() != 0) {
            progress.Finish();
            Log(VynMessages::VerifyStopped, Interruption::Name(interruption.Signal()), i, total);
            return Interruption::ExitStatus(interruption.Signal());
        }
        const ManifestFrame& expected = manifest.frames[static_cast<std::size_t>(i)];
        const std::uint64_t hash = HashPixels(show->Render(expected.time));
        if (hash != expected.hash) {
            progress.Finish();
            std::cout << "frame " << expected.number << " at " << TimeText(expected.time)
                      << " s differs: " << HashText(hash) << " rendered, " << HashText(expected.hash) << " in "
                      << o.verify << "\n";
            return ExitProblems;
        }
        progress.Update(i + 1);
    }
    progress.Finish();
    std::cout << total << " frames match " << o.verify << "\n";
    return counter.Any() ? ExitProblems : ExitOk;
}
