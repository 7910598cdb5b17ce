#pragma once
// Texture pixel formats. Pixels always arrive with the channels of a pixel in
// the order B, G, R, A, rows one after another.

using TextureFormat = int;
enum : TextureFormat {
    TextureFormatUnknown = -1,
    TextureFormatRGBA8 = 1,    // "RGBA8", 4 bytes per pixel
    TextureFormatRGBA16 = 2,   // "RGBA16", 8 bytes per pixel
    TextureFormatRGBA16F = 3,  // "RGBA16F", 8 bytes per pixel (half floats)
    TextureFormatRGBA32F = 4,  // "RGBA32F", 16 bytes per pixel
};

// Exact, case-sensitive lookup of a format name; TextureFormatUnknown (-1)
// for any other name (and for null).
TextureFormat TextureFormatFromName(const char* name);

// Bytes of one pixel; 0 for any value outside 1..4.
int BytesPerPixel(TextureFormat format);
