#pragma once
// The show rendered offscreen at chosen show times, exactly as the player
// draws it: the parts made from a timeline and its data folder, a render
// target of a chosen size and samples a pixel, and the parts' viewport set to
// that size. For
// `vyn capture`, its manifest check and the golden-frame tests. Needs the
// engine started on a current context.
//
// What this does NOT do: keep time (frames are asked for by show time),
// present anything, or play the music.

#include "player/Show.h"

#include <memory>
#include <string>
#include <vector>

class RenderTarget;
struct Timeline;

class OffscreenShow {
public:
    // Null, after the error lines of what failed, when no part could be
    // made or the render target cannot be had.
    static std::unique_ptr<OffscreenShow> Create(const Timeline& timeline, const std::wstring& dataDirectory, int width,
                                                 int height, int samples);
    ~OffscreenShow();
    OffscreenShow(const OffscreenShow&) = delete;
    OffscreenShow& operator=(const OffscreenShow&) = delete;

    // The player's picture at show time t (seconds): R, G, B, A bytes, top
    // row first, valid until the next call. Allocates nothing once the first
    // frame is done.
    const std::vector<unsigned char>& Render(float t);

    int Width() const;   // pixels
    int Height() const;  // pixels
    const PartList& Parts() const { return parts; }

private:
    OffscreenShow() = default;

    PartList parts;
    std::unique_ptr<RenderTarget> target;
    std::vector<unsigned char> rgba;
};
