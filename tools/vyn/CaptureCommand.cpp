/*
 * Registers the capture subcommand and provides the frame-number arithmetic it uses. CLI11 checks
 * each option alone; CheckTogether, in the subcommand's callback, checks combinations and throws
 * ValidationError for a bad one. The run it sets up finds the show folder when --data was not
 * given, then renders with RunCapture or checks a manifest with RunVerify. CaptureFrames turns a
 * time range into a half-open range of frame numbers, where frame N is at show time N / fps.
 * CaptureFrameCount and FrameTime derive from the same arithmetic, so a count validated at parse
 * time matches the frames rendered.
 */
#include "tools/vyn/CaptureCommand.h"

#include "platform/CommandLine.h"
#include "player/ShowFolder.h"
#include "tools/vyn/FrameManifest.h"
#include "tools/vyn/FrameSink.h"
#include "tools/vyn/VideoPipe.h"

#include <cmath>
#include <memory>

namespace {

// Faults of the options together, which CLI11 cannot see one at a time.
void CheckTogether(const CaptureOptions& o) {
    // --verify excludes every other capture option except --data, so there is no combination left
    // to check.
    if (!o.verify.empty())
        return;
    if (o.out.empty() && o.manifest.empty())
        throw CLI::ValidationError("needs --out, a folder or a video file, or --manifest (or --verify MANIFEST)");
    if (FrameSink::KindOf(o.out) == FrameSink::Kind::Refused)
        throw CLI::ValidationError("--out", "'" + o.out +
                                                "' is neither a video (.mp4, .mov, .mkv, .webm) nor a folder "
                                                "(a name without an extension), nor - for a video on standard output");
    // Both would write standard output.
    if (o.out == "-" && o.manifest == "-")
        throw CLI::ValidationError("--out - and --manifest - would both write standard output");
    // The player never draws before 0; the show's length bounds --to once the
    // timeline is read.
    if (o.from < 0.0 || (o.to >= 0.0 && o.from >= o.to))
        throw CLI::ValidationError("needs 0 <= --from < --to");
    const bool video = FrameSink::KindOf(o.out) == FrameSink::Kind::Video;
    const bool webm = video && VideoPipe::IsVp9Name(o.out);
    // The encoder settings mean nothing for a folder or for manifest-only output.
    if (!video && (!o.preset.empty() || o.crf >= 0))
        throw CLI::ValidationError(
            "--preset and --crf set the video encoder; " +
            (o.out.empty() ? std::string("there is no --out video") : "--out '" + o.out + "' is a folder"));
    if (webm && !o.preset.empty())
        throw CLI::ValidationError("--preset", "sets x264's speed, for .mp4, .mov and .mkv; .webm is VP9");
    // CLI11's range already allows 0 to 63, so this narrows H.264 to 51. --crf 55 is refused for
    // .mp4 and accepted for .webm.
    if (o.crf > (webm ? 63 : 51))
        throw CLI::ValidationError("--crf", std::to_string(o.crf) + " is beyond " + (webm ? "VP9's 63" : "H.264's 51"));
    // What a manifest of it could hold: a frame of gigabytes is refused here
    // as it is there.
    if (const std::string problem = ManifestSettingsProblem({o.width, o.height, o.samples, o.fps}); !problem.empty())
        throw CLI::ValidationError("--size", problem);
    // For example, --from 0.01 --to 0.02 at 30 fps gives ceil(0.3) = 1 and ceil(0.6) = 1, so there
    // are no frames.
    if (o.to >= 0.0 && CaptureFrameCount(o.from, o.to, o.fps) == 0)
        throw CLI::ValidationError("no frame at " + std::to_string(o.fps) + " fps falls between --from and --to");
}

}  // namespace

// Covers the frames whose time is at least `from` and before `to`. From 0.1 to 0.5 at 30 fps gives
// 0.1 × 30, about 3.0000000000000004, minus 1e-6, which ceils to 3; 15 minus 1e-6 ceils to 15, so
// frames 3 to 14 (12 frames). A range where `to` is not after `from` (including NaN) or a zero fps
// returns the default-constructed range.
FrameRange CaptureFrames(double from, double to, int fps) {
    FrameRange range;
    if (!(to > from) || fps <= 0)
        return range;
    // The tolerance keeps a decimal time such as 0.1 s, not exactly a frame's
    // time in binary, from losing the frame it names.
    range.first = static_cast<int>(std::ceil(from * fps - 1e-6));
    // Keeps end at or after first, so the count is never negative.
    range.end = std::max(range.first, static_cast<int>(std::ceil(to * fps - 1e-6)));
    return range;
}

int CaptureFrameCount(double from, double to, int fps) {
    const FrameRange range = CaptureFrames(from, to, fps);
    return range.end - range.first;
}

// Divides in double and then rounds to float, so frame 3 at 30 fps is the float nearest 0.1.
float FrameTime(int number, int fps) { return static_cast<float>(static_cast<double>(number) / fps); }

void RegisterCaptureCommand(CLI::App& vyn, CommandAction& chosen) {
    auto options = std::make_shared<CaptureOptions>();
    CLI::App* capture = vyn.add_subcommand(
        "capture", "Render the show offscreen, frame by frame as the player draws it, into PNG frames or a video");
    capture->footer(
        "A folder receives frame-000000.png, frame-000001.png ... counted from the first frame of the capture; a\n"
        "folder that holds frames of an earlier capture, or a video or manifest that exists, is refused unless\n"
        "--force is given; no output may be a file the show reads. A video is encoded by ffmpeg with the\n"
        "timeline's soundtrack from --from; --out - writes it to standard output (Matroska). With --manifest\n"
        "and no --out, the frames are hashed and not kept. Frame N is at show time N / FPS. Shows progress on\n"
        "a terminal. Ctrl-C stops after the current frame: frames made stay, a video is finished (status 130).");
    CLI::Option* out =
        capture
            ->add_option("--out", options->out,
                         "a folder, or a video: .mp4, .mov, .mkv (H.264), .webm (VP9), - (Matroska on standard output)")
            ->type_name("DIR|FILE");
    CLI::Option* data = capture->add_option("--data", options->dataDirectory, ShowFolderHelp)->type_name("DIR");
    CLI::Option* fps = capture->add_option("--fps", options->fps, "frames a second, 1 to 1000")
                           ->type_name("N")
                           ->check(CLI::Range(1, 1000).description(""))
                           ->capture_default_str();
    CLI::Option* from = capture->add_option("--from", options->from, "show time of the first frame, seconds")
                            ->type_name("S")
                            ->check(CommandLine::FiniteNumber())
                            ->capture_default_str();
    CLI::Option* to =
        capture->add_option("--to", options->to, "frames are taken before this show time, seconds (default: the end)")
            ->type_name("S")
            ->check(CommandLine::FiniteNumber());
    CLI::Option* size =
        CommandLine::AddPictureSize(*capture, "--size", options->width, options->height, "picture size in pixels");
    CLI::Option* msaa = CommandLine::AddSamples(*capture, "--msaa", options->samples);
    CLI::Option* manifest =
        capture
            ->add_option("--manifest", options->manifest,
                         "write a manifest: number, time and hash of each frame (- for standard output)")
            ->type_name("FILE");
    CLI::Option* preset =
        capture
            ->add_option("--preset", options->preset,
                         std::string("x264's speed for H.264 video (default ") + VideoPipe::DefaultPreset +
                             "): slower presets make smaller files at the same quality")
            ->type_name("NAME")
            ->check(CLI::IsMember(VideoPipe::Presets).description(""));
    CLI::Option* crf = capture
                           ->add_option("--crf", options->crf,
                                        "video quality, 0 (lossless) and up: lower is better and larger (default 18 "
                                        "for H.264, 31 for VP9)")
                           ->type_name("N")
                           ->check(CLI::Range(0, 63).description(""));
    CLI::Option* force = capture->add_flag(
        "--force", options->force,
        "remove frame-*.png files of an earlier capture from the folder, or replace the video or manifest there");
    // A manifest brings its own size, msaa and times, so every option that would set them, or that
    // writes, is excluded.
    capture
        ->add_option("--verify", options->verify,
                     "render the frames a manifest lists (its size, msaa and times) and print the first that "
                     "differs; writes nothing (- reads the manifest from standard input)")
        ->type_name("MANIFEST")
        ->excludes(out)
        ->excludes(fps)
        ->excludes(from)
        ->excludes(to)
        ->excludes(size)
        ->excludes(msaa)
        ->excludes(manifest)
        ->excludes(force)
        ->excludes(preset)
        ->excludes(crf);
    capture->callback([options, data, &chosen] {
        CheckTogether(*options);
        chosen.run = [options, data] {
            // The assignment keeps the folder that was found for the run. An empty result fails
            // the run before any rendering.
            if (data->count() == 0 && (options->dataDirectory = ShowFolder::Find()).empty())
                return static_cast<int>(ExitFailed);
            return options->verify.empty() ? RunCapture(*options) : RunVerify(*options);
        };
    });
}
