/*
 * Runs `vyn capture` and its --verify form. A capture reads the timeline, checks the range and
 * that no output names an input, then opens the sink, then the manifest, then the offscreen show,
 * and hands the frames to CaptureLoop; once the sink is open, each failure abandons it. Verifying
 * renders each frame a manifest lists at the manifest's size, samples and time, and stops at the
 * first hash that differs. A LogCounter in each run turns a finished run with logged lines into
 * ExitProblems.
 */
#include "base/Interruption.h"
#include "base/System.h"
#include "base/Utf8.h"
#include "player/OffscreenShow.h"
#include "player/Timeline.h"
#include "tools/vyn/CaptureCommand.h"
#include "tools/vyn/CaptureLoop.h"
#include "tools/vyn/DocumentFile.h"
#include "tools/vyn/FrameManifest.h"
#include "tools/vyn/FrameSink.h"
#include "tools/vyn/LogCounter.h"
#include "tools/vyn/OutputFile.h"
#include "tools/vyn/ProgressBar.h"
#include "tools/vyn/VynMessages.h"

#include <iostream>
#include <optional>

namespace {

// The status of a capture stopped by a signal, after a line saying what was
// kept.
int Interrupted(int signal, const FrameSink& sink, bool finished, int done, int total) {
    // finished is true only when the sink and the manifest were both closed in place; only then
    // does the line name the output that keeps done of total frames.
    if (finished)
        Log(VynMessages::CaptureStoppedKept, Interruption::Name(signal), done, total, OutputName(sink.Out()).c_str());
    else
        Log(VynMessages::CaptureStopped, Interruption::Name(signal), done, total);
    return ExitInterrupted(signal);
}

std::optional<Timeline> ReadShowTimeline(const std::string& dataDirectory) {
    return ReadTimeline(JoinPath(WidenPath(dataDirectory), TimelineFileName));
}

// False, after a line naming both, when an output of the capture would be
// one of the files it reads, or the other output.
bool OutputsNameNoInput(const CaptureOptions& o, const std::vector<std::string>& inputs, bool video) {
    struct Output {
        const char* option;
        const std::string& path;
    };
    // --out joins the list only for a video; frames written into a folder are not compared with
    // the inputs.
    std::vector<Output> outputs;
    if (video)
        outputs.push_back({"--out", o.out});
    if (!o.manifest.empty())
        outputs.push_back({"--manifest", o.manifest});
    for (const Output& output : outputs)
        for (const std::string& input : inputs)
            // "-" is standard output, no file of that name.
            if (output.path != "-" && System::SameFile(output.path, input)) {
                Log(VynMessages::OutputNamesInput, output.option, Printable(output.path).c_str(),
                    Printable(input).c_str());
                return false;
            }
    // With two entries, --out is a video and a manifest is given: the two may not be one file,
    // whatever the inputs are.
    if (outputs.size() == 2 && System::SameFile(o.out, o.manifest)) {
        Log(VynMessages::OutputNamesInput, "--manifest", Printable(o.manifest).c_str(), Printable(o.out).c_str());
        return false;
    }
    return true;
}

}  // namespace

int RunCapture(const CaptureOptions& o) {
    LogCounter counter;
    const std::optional<Timeline> timeline = ReadShowTimeline(o.dataDirectory);
    // A signal received while the timeline was read wins over its result, so a stopped read ends
    // with the interrupted status rather than ExitFailed.
    if (Interruption::Received() != 0)
        return ExitInterrupted(Interruption::Received());
    if (!timeline)
        return ExitFailed;
    // With --to below 0 the capture runs to the show's length: for a 90 s show and --from 10,
    // frames from 10 s up to, not at, 90 s; a --to past the length is a usage error.
    const double to = o.to < 0.0 ? timeline->length : o.to;
    if (to > timeline->length || o.from >= to) {
        Log(VynMessages::CaptureRangeInvalid, static_cast<double>(timeline->length));
        return ExitUsage;
    }
    const FrameRange range = CaptureFrames(o.from, to, o.fps);
    const int total = range.end - range.first;
    // A range holding no point of the grid is empty: at 1 fps from 0.2 to 0.8, no N has 0.2 <= N <
    // 0.8.
    if (total == 0) {
        Log(VynMessages::CaptureRangeEmpty, o.fps);
        return ExitUsage;
    }
    if (!OutputsNameNoInput(o, TimelineInputs(*timeline, o.dataDirectory),
                            FrameSink::KindOf(o.out) == FrameSink::Kind::Video))
        return ExitFailed;

    // The start is the first frame's grid time, not --from, so the soundtrack lines up with the
    // frames: at 60 fps from 1.005, the first frame is 61 and the video starts at 61 / 60, about
    // 1.0167 s.
    FrameSink::Settings where;
    where.out = o.out;
    where.width = o.width;
    where.height = o.height;
    where.fps = o.fps;
    where.start = FrameTime(range.first, o.fps);
    where.soundtrack = TimelineFilePath(o.dataDirectory, timeline->soundtrack);
    where.force = o.force;
    where.preset = o.preset;
    where.crf = o.crf;
    std::unique_ptr<FrameSink> sink = FrameSink::Open(where);
    if (sink == nullptr)
        return ExitFailed;
    // Written aside and moved into place only with what it lists: a capture
    // that fails or stops leaves its manifest with its frames, or neither.
    std::unique_ptr<OutputFile> manifest;
    if (!o.manifest.empty()) {
        manifest =
            OutputFile::Create(o.manifest, o.force ? OutputFile::Existing::Replace : OutputFile::Existing::Refuse);
        // A manifest that cannot be created, an existing one without --force among them, abandons
        // the sink already opened, so the capture leaves neither output.
        if (manifest == nullptr) {
            sink->Abandon();
            return ExitFailed;
        }
    }
    std::unique_ptr<OffscreenShow> show =
        OffscreenShow::Create(*timeline, WidenPath(o.dataDirectory), o.width, o.height, o.samples);
    if (show == nullptr) {
        sink->Abandon();
        return Interruption::Received() != 0 ? ExitInterrupted(Interruption::Received()) : ExitFailed;
    }
    // The samples the driver gave, which the hashes depend on.
    if (manifest != nullptr && !manifest->Write(ManifestHeader({o.width, o.height, show->Samples(), o.fps}))) {
        sink->Abandon();
        return ExitFailed;
    }

    ProgressBar progress(total);
    // Before each frame the bar shows the frames done, and a received signal makes the loop stop
    // after the frame being made.
    const int done = CaptureLoop(*show, *sink, manifest.get(), range, o.fps, [&](int framesDone) {
        progress.Update(framesDone);
        return Interruption::Received() == 0;
    });
    // The loop tests its range before calling keepGoing, so the last call saw one frame fewer than
    // were made; this brings the bar to the count made.
    if (done > 0)
        progress.Update(done);
    progress.Finish();
    if (done < 0) {
        // The frames of a folder stay, each whole: their manifest lists them.
        // A video goes, and its manifest with it.
        if (manifest != nullptr && !sink->IsVideo())
            manifest->Close();
        sink->Abandon();
        return ExitFailed;
    }
    // The manifest goes with its video: a video that could not be finished
    // takes it along.
    const bool sinkFinished = sink->Finish();
    // The manifest is closed, and so moved into place, only when the sink finished; otherwise it
    // stays unclosed, as its video does.
    const bool manifestClosed = manifest == nullptr || (sinkFinished && manifest->Close());
    const bool finished = sinkFinished && manifestClosed;
    // The outputs are settled before the signal is looked at, so a stopped capture keeps its
    // frames and reports 130 or 143 rather than success.
    if (Interruption::Received() != 0)
        return Interrupted(Interruption::Received(), *sink, finished, done, total);
    if (!finished)
        return ExitFailed;
    return counter.Any() ? ExitProblems : ExitOk;
}

int RunVerify(const CaptureOptions& o) {
    LogCounter counter;
    Manifest manifest;
    if (!ReadManifest(o.verify, manifest))
        return ExitFailed;
    const std::optional<Timeline> timeline = ReadShowTimeline(o.dataDirectory);
    if (!timeline)
        return ExitFailed;
    const ManifestSettings& s = manifest.settings;
    // Size and samples come from the manifest, not from the options, so the frames are rendered as
    // they were captured.
    std::unique_ptr<OffscreenShow> show =
        OffscreenShow::Create(*timeline, WidenPath(o.dataDirectory), s.width, s.height, s.samples);
    const int total = static_cast<int>(manifest.frames.size());
    ProgressBar progress(total);
    int verified = 0;
    for (; show != nullptr && verified < total && Interruption::Received() == 0; ++verified) {
        const ManifestFrame& expected = manifest.frames[static_cast<std::size_t>(verified)];
        const std::uint64_t hash = HashPixels(show->Render(expected.time));
        if (hash != expected.hash) {
            progress.Finish();
            std::cout << "frame " << expected.number << " at " << TimeText(expected.time)
                      << " s differs: " << HashText(hash) << " rendered, " << HashText(expected.hash) << " in "
                      << Printable(o.verify) << "\n";
            return ExitProblems;
        }
        progress.Update(verified + 1);
    }
    progress.Finish();
    // The signal is tested before the missing show, and the count says how many frames matched
    // before the stop.
    if (const int signal = Interruption::Received()) {
        Log(VynMessages::VerifyStopped, Interruption::Name(signal), verified, total);
        return ExitInterrupted(signal);
    }
    if (show == nullptr)
        return ExitFailed;
    std::cout << total << " frames match " << Printable(o.verify) << "\n";
    return counter.Any() ? ExitProblems : ExitOk;
}
