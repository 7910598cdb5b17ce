#pragma once
// `vyn capture --out DIR|FILE.mp4 [--fps N] [--from S] [--to S] [--size WxH]
// [--data DIR]`: creates the show's parts as the player does (the timeline
// and documents from the data directory, "data" by default, relative to the
// working directory) and renders the show offscreen at show times
// from + i / fps for every i with that time before `to` (default: 0 to the
// timeline's length at 60 frames per second, 1280x720), through the player's
// own per-frame function, with the parts' viewport at the capture size.
//
// A directory (created if needed) receives frame-000000.png, frame-000001.png
// ...; a name ending in ".mp4" is encoded by ffmpeg with the timeline's
// soundtrack starting at `from`. Frames are a function of their show time
// alone, so two runs of one command give identical frames.
//
// Returns ExitFailed when the timeline is missing or broken, no part could be
// created, the output cannot be opened or written, or ffmpeg is missing or
// fails; ExitUsage when --to lies past the show's length; ExitProblems when
// warnings or errors were logged but every frame was made.

#include "tools/vyn/CommandLine.h"

int RunCapture(const ToolOptions& options);

// The number of frames of a capture: show times from + i / fps below to.
int CaptureFrameCount(double from, double to, int fps);
