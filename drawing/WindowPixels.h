#pragma once
// What the window shows next: the back buffer of the window's framebuffer,
// read after a frame is drawn and before it is presented.
//
// What this does NOT do: read an offscreen target (those read themselves), or
// wait for anything but the draws before it.

#include <vector>

// The lower left width x height pixels as R, G, B bytes, top row first.
std::vector<unsigned char> ReadWindowRGB(int width, int height);
