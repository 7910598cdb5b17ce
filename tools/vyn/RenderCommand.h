#pragma once
// `vyn render FILE --time T --out FILE.png [--size WxH]`: loads the document,
// broadcasts T to the time listeners, evaluates every node of the first graph,
// clears colour and depth of an offscreen framebuffer of the size, renders
// the node named "scene" into it with that size as the viewport and writes
// the picture as PNG (RGB, top row first). Returns ExitFailed when the
// document is unreadable or rejected, has no "scene" node, or the picture
// cannot be made or written; ExitProblems when errors or warnings were logged.

#include "tools/vyn/CommandLine.h"

int RunRender(const ToolOptions& options);
