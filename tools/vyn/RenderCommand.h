#pragma once
// `vyn render FILE --time T --out FILE [--size WxH] [--msaa N] [--bare]`:
// the show's frame at show time T, drawn offscreen by the player's own frame
// function (OffscreenShow, DrawShowFrame) with one part, and written as the
// picture --out names (PictureFile: PNG, JPEG, or PNG on standard output).
//
// When the timeline.json in FILE's folder has a part whose document is FILE,
// that part is made as the player makes it and drawn as the show draws it:
// its tracks written at its local time T - start, and only while its window
// holds T (a warning says so when it does not), so the picture equals the
// show's frame at T wherever that part is the only one on screen.
// Otherwise, or with --bare, or for a document read from standard input:
// the document alone, every node of its first graph evaluated, its scene
// drawn at T whatever the time.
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
    std::string out;          // the picture: .png, .jpg, .jpeg or - (PNG on standard output)
    int width = ShowWidth;    // pixels
    int height = ShowHeight;  // pixels
    int samples = 4;          // a pixel
    bool bare = false;        // the document alone, without its timeline part
};

void RegisterRenderCommand(CLI::App& vyn, CommandAction& chosen);

int RunRender(const RenderOptions& options);
