#pragma once
// What every show benchmark draws with: a hidden window for the context, the
// engine, an offscreen target at the player's 1280x720 and the show's parts
// made from the build's data (or from the folder VYN_BENCH_DATA names, to
// weigh an edited show against the built one), as the player makes them.
// Made by the first call, timed, and never freed: the parts live as long as
// the benchmark program.

#include "player/Show.h"
#include "player/ShowPicture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Demopart;
class FlatPass;
class RenderTarget;
class PlatformWindow;

struct Stage {
    static constexpr int Width = ShowWidth;    // pixels
    static constexpr int Height = ShowHeight;  // pixels

    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<RenderTarget> target;
    PartList parts;
    std::unique_ptr<FlatPass> flat;  // the reference frame, made after the parts
    // Opening the window to the last part made: wall and CPU seconds.
    double madeWall = 0.0;
    double madeCpu = 0.0;
};

Stage* TheStage();

// Binds the target and sets the viewport to it; false when there is none.
bool BindStage(Stage& stage);
// The target, as a frame's view.
FrameView StageView(const Stage& stage);

// The part of this name in the timeline, or null.
Demopart* FindPart(const std::string& name);

// The middle value (the upper one of an even count); 0 for none. Reorders.
double Median(std::vector<double>& values);

// What one frame cost, finished on the GPU before the clocks stop.
struct FrameTime {
    double wall = 0.0;  // seconds
    // Seconds of CPU on every thread of this process, the driver's included:
    // on a software renderer that is the frame's work, weighed alike however
    // busy the machine is with other programs.
    double cpu = 0.0;
};

// Draws with `draw` and waits for the driver.
FrameTime TimeFrame(const std::function<void()>& draw);
