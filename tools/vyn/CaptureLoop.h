#pragma once
// The heart of `vyn capture`: frames rendered one after another and written
// on a FrameQueue while the next one renders, with a manifest line for each.
// Shared by the command and the capture benchmark, so that what is measured
// is what runs.

#include "tools/vyn/CaptureCommand.h"

#include <functional>

class FrameSink;
class OffscreenShow;
class OutputFile;

// Renders the frames of range (on the grid of fps) into the sink, the first
// as the capture's frame 0, and writes a manifest line for each when
// manifest is not null, once the frame is written. Before each frame,
// keepGoing(frames done) decides whether to go on. Every frame rendered is
// written before it returns. The frames written, or -1 after a failed write
// (logged); the frames a folder then holds are the first ones, each whole,
// and the manifest lists exactly them.
int CaptureLoop(OffscreenShow& show, FrameSink& sink, OutputFile* manifest, FrameRange range, int fps,
                const std::function<bool(int done)>& keepGoing);
