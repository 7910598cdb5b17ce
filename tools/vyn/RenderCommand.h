#pragma once
// `vyn render FILE --time T --out FILE.png [--size WxH] [--msaa N]`: loads
// the document, broadcasts T to the time listeners, evaluates every node of
// the first graph, clears colour and depth of an offscreen picture of the
// size, renders the node named "scene" into it with that size as the
// viewport and writes the picture as PNG (RGB, top row first). Returns
// ExitFailed when the document is unreadable or rejected, has no "scene"
// node, or the picture cannot be made or written in full; ExitProblems when
// errors or warnings were logged.

#include "tools/vyn/Command.h"

#include <string>

struct RenderOptions {
    std::string file;
    double time = 0.0;  // seconds
    std::string out;    // the PNG
    int width = 1280;   // pixels
    int height = 720;   // pixels
    int samples = 4;    // a pixel
};

void RegisterRenderCommand(CLI::App& vyn, CommandAction& chosen);

int RunRender(const RenderOptions& options);
