#pragma once
// The show rendered offscreen at chosen show times, exactly as the player
// draws it (DrawShowFrame): the parts made from a timeline and its data
// folder (or by the caller), and a render target of a chosen size and
// samples a pixel, which is the frame's view. For `vyn capture`, its
// manifest check, `vyn render` and the golden-frame tests. Needs the engine
// started on a current context.
//
// What this does NOT do: keep time (frames are asked for by show time),
// present anything, or play the music.

#include "player/Show.h"

#include <functional>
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
    // The same with the parts that makeParts returns, made once the target
    // is bound (they warm up on it); the show owns them.
    static std::unique_ptr<OffscreenShow> Create(int width, int height, int samples,
                                                 const std::function<PartList()>& makeParts);
    ~OffscreenShow();
    OffscreenShow(const OffscreenShow&) = delete;
    OffscreenShow& operator=(const OffscreenShow&) = delete;

    // Draws the player's picture at show time t (seconds) into the target,
    // without reading it back.
    void Draw(float t);
    // Resolves the picture drawn last, as Read would, without reading it.
    void Resolve();
    // The picture drawn last: R, G, B bytes, top row first, into rgb (no
    // allocation once it has the size).
    void Read(std::vector<unsigned char>& rgb);
    // Draw then Read into a buffer of its own, valid until the next call.
    const std::vector<unsigned char>& Render(float t);

    int Width() const;    // pixels
    int Height() const;   // pixels
    int Samples() const;  // a pixel, as the driver gave them
    const PartList& Parts() const { return parts; }
    // The target, as a frame's view.
    FrameView Frame() const;

private:
    OffscreenShow() = default;

    PartList parts;
    std::unique_ptr<RenderTarget> target;
    std::vector<unsigned char> rgb;
};
