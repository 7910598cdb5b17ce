#pragma once
// `vyn render FILE --time T --out FILE.png [--size WxH] [--msaa N] [--bare]`:
// renders a document's "scene" at show time T into an offscreen picture of
// the size and writes it as PNG (RGB, top row first).
//
// When the timeline.json in FILE's folder has a part whose document is FILE,
// the part is made as the player makes it and drawn as the show draws it:
// T broadcast, colour and depth cleared, the part's tracks written and its
// scene rendered at local time T - start, so the picture equals the show's
// frame at T wherever that part is the only one on screen (a warning says so
// when T lies outside its window). Otherwise, or with --bare: the document is
// loaded alone, T broadcast, every node of the first graph evaluated, and
// the scene rendered.
//
// A picture that is one flat colour gets a warning. Returns ExitFailed when
// the document is unreadable or rejected, has no "scene" node, or the picture
// cannot be made or written in full; ExitProblems when errors or warnings
// were logged.

#include "player/ShowPicture.h"
#include "tools/vyn/Command.h"

#include <string>

struct RenderOptions {
    std::string file;
    double time = 0.0;        // seconds
    std::string out;          // the PNG
    int width = ShowWidth;    // pixels
    int height = ShowHeight;  // pixels
    int samples = 4;          // a pixel
    bool bare = false;        // the document alone, without its timeline part
};

void RegisterRenderCommand(CLI::App& vyn, CommandAction& chosen);

int RunRender(const RenderOptions& options);
