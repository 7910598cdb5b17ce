#pragma once
// `vyn capture`: the show rendered offscreen as the player draws it (the
// timeline.json of the data folder and the documents it names), frame by
// frame at fixed show times, into PNG frames or a video with the timeline's
// soundtrack (see FrameSink), optionally with a frame manifest (see
// FrameManifest); or, with --verify, the frames a manifest lists rendered
// again and compared with it.
//
// Frames lie on one grid for the whole show: frame N at a rate of F frames a
// second is at show time N / F, and a capture from A to B takes the frames
// with A <= N / F < B. Frames are a function of their show time alone, so two
// runs of one command give identical frames, and ranges captured apart join
// into the whole.
//
// Ctrl-C or SIGTERM stops a capture after the frame being made: the frames
// written stay, a video is finished with them (or removed when it cannot
// be), and the exit status is 130 or 143.
//
// No output may be a file the capture reads (the timeline, its documents,
// its soundtrack), and an existing video or manifest is replaced only with
// --force. A manifest is written aside and moved into place with its frames
// or video: a capture that fails or stops leaves both, complete, or
// neither.
//
// Exit status: ExitFailed when the timeline is missing or broken, no part
// could be created, the output cannot be opened or written in full, names an
// input or exists (without --force), ffmpeg is missing or fails, or a
// manifest to verify cannot be read; ExitUsage
// when --to lies past the show's length; ExitProblems when warnings or
// errors were logged but every frame was made, or when a verified frame
// differs.

#include "player/ShowPicture.h"
#include "tools/vyn/Command.h"

#include <string>

struct CaptureOptions {
    std::string out;            // folder or video file
    std::string dataDirectory;  // the show's timeline, documents and soundtrack
    int fps = 60;               // frames a second
    double from = 0.0;          // seconds
    double to = -1.0;           // seconds; frames before this time; below 0: the show's length
    int width = ShowWidth;      // pixels
    int height = ShowHeight;    // pixels
    int samples = 4;            // a pixel
    std::string manifest;       // written as well, when not empty
    std::string verify;         // a manifest to check instead of capturing
    bool force = false;         // remove earlier frames from the folder
    std::string preset;         // x264's speed for H.264 video; empty: VideoPipe's default
    int crf = -1;               // video quality, 0 best; below 0: 18 for H.264, 31 for VP9
};

void RegisterCaptureCommand(CLI::App& vyn, CommandAction& chosen);

int RunCapture(const CaptureOptions& options);
int RunVerify(const CaptureOptions& options);

// The frames of a capture: numbers first to end - 1 on the grid of fps.
struct FrameRange {
    int first = 0;
    int end = 0;
};
FrameRange CaptureFrames(double from, double to, int fps);
int CaptureFrameCount(double from, double to, int fps);
// The show time of frame `number` at fps frames a second.
float FrameTime(int number, int fps);
