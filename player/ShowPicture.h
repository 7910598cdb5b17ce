#pragma once
// The size the show is made for, in pixels: a window, a capture and a
// render take it unless told otherwise.

inline constexpr int ShowWidth = 1280;
inline constexpr int ShowHeight = 720;
