#pragma once
// The CPU-side record of one 2D texture, made by the ResourceManager and
// handed to the caller, which releases the record, its pixel bytes and its
// GPU texture together (a loaded document does, when it goes) while the
// device still runs. A value node holding it releases nothing.

#include "drawing/TextureFormat.h"

struct Texture {
    TextureFormat format = TextureFormatUnknown;
    int width = 0;                 // pixels
    int height = 0;                // pixels
    const void* pixels = nullptr;  // the bytes handed in at creation; kept, not copied
    int byteSize = 0;              // width * height * BytesPerPixel when pixels were given, else 0
    unsigned int texture = 0;      // the device's texture name, 0 for none
};
