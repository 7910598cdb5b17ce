#pragma once
// The show's picture on a screen of any shape: the parts render into an
// offscreen target of the largest 16:9 size that fits the window's
// framebuffer, multisampled, which is then copied into the middle of the
// window with black bars on the sides that are left over.
//
// What this does NOT do: scale (the picture is rendered at the size it is
// shown), follow the window by itself (the caller passes its size every
// frame), or present (swap) the window.

#include "player/Show.h"

#include <memory>

class RenderTarget;

// A rectangle in window pixels, lower left corner at (x, y), y up.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest rectangle of aspect aspectWidth:aspectHeight inside a screen
// of the size, centred (a leftover odd pixel goes to the right or top bar).
// Empty for an empty screen.
PictureRect FitPicture(int screenWidth, int screenHeight, int aspectWidth = 16, int aspectHeight = 9);

class ShowScreen {
public:
    explicit ShowScreen(int samples);
    ~ShowScreen();
    ShowScreen(const ShowScreen&) = delete;
    ShowScreen& operator=(const ShowScreen&) = delete;

    // Makes the picture ready for a frame on a window framebuffer of the
    // size: a new target when the fitting size changed, bound, so that what
    // is drawn before the first frame (parts warming up) goes where frames
    // will. When the samples cannot be had, one warning line and single
    // samples from then on. False when no target can be made at all (the
    // frame then goes straight to the window).
    bool Prepare(int windowWidth, int windowHeight);
    // Where the frame prepared goes: the target, or the picture's rectangle
    // of the window when there is none.
    FrameView Frame() const;
    // Clears the window to black and copies the picture into its middle;
    // the window's framebuffer is then bound.
    void Present();

    const PictureRect& Picture() const { return picture; }
    int Samples() const { return samples; }

private:
    int samples;
    PictureRect picture;
    std::unique_ptr<RenderTarget> target;
};
