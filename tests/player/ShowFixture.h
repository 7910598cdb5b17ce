#pragma once
// The show's real parts on the real driver: a hidden window with the engine
// started once per test program, the parts created once from the build's
// data, and an offscreen picture read back after each frame.

#include "drawing/RenderTarget.h"
#include "player/Show.h"
#include "player/Timeline.h"
#include "player/TimelinePart.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

class Demopart;
class Node;

// R, G, B bytes, top row first.
using Picture = std::vector<unsigned char>;

// Pixels with a channel above 24 out of 255.
int LitPixels(const Picture& picture);
// Pixels where some channel differs by more than 8.
int DifferentPixels(const Picture& a, const Picture& b);

// Parts destroyed with their holder, while the engine still runs, so that the
// leak check at exit reports only real leaks.
struct OwnedParts {
    explicit OwnedParts(PartList parts) : list(std::move(parts)) {}
    OwnedParts(const OwnedParts&) = delete;
    OwnedParts& operator=(const OwnedParts&) = delete;
    ~OwnedParts() { DestroyParts(list); }

    PartList list;
};

class ShowFixture : public ::testing::Test {
protected:
    static constexpr int Width = 320;   // pixels
    static constexpr int Height = 180;  // pixels
    static constexpr int PixelCount = Width * Height;

    // Opens the window and starts the engine the first time; binds the
    // offscreen target and sets the viewport to its size.
    void SetUp() override;

    // The build's timeline, read on first use.
    static const Timeline& ShowTimeline();
    // The show's parts from the build's data, created on first use.
    static const PartList& Parts();
    // The show's part of this name, or null.
    static TimelinePart* Part(const std::string& name);

    // The player's frame at show time t.
    Picture Frame(float t);
    // The picture after broadcasting t, clearing colour and depth and
    // rendering the parts given, each at t - its start, in the order given.
    Picture Manual(float t, const std::vector<Demopart*>& parts);
    Picture Read();

    static RenderTarget* Target();
    // The offscreen target, as a frame's view.
    static FrameView View();
};
