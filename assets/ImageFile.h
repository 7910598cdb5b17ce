#pragma once
// Decodes the image files that documents reference: PNG (libspng) and JPEG
// (stb_image), into the pixels a "Texture" node holds: 8-bit B, G, R, A,
// rows from the bottom up (texture v = 0 first).
//
// The size is checked before anything is decoded, so a file that declares a
// huge picture costs nothing: each side at most maxSide pixels, and the
// pixels within the 2 GiB that texture sizes are held in.
//
// What this does NOT do: keep 16-bit channels (they are rounded to 8 bits),
// apply gamma or colour profiles, or read any other format.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DecodedImage {
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::vector<unsigned char> bgra;
};

// Null, with why in a few words, when the bytes are not a PNG or JPEG this
// can decode, or too large.
std::optional<DecodedImage> DecodeImage(std::string_view bytes, int maxSide, std::string& why);
