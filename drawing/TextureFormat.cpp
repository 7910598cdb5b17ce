/*
 * Maps format names to format values, and format values to bytes per pixel, by a linear search of
 * one small table.
 */
#include "TextureFormat.h"

#include <cstring>

namespace {

struct FormatRow {
    const char* name;
    TextureFormat format;
    int bytesPerPixel;
};

// Each format appears once here. A value not in the table gets 0 bytes, and a name not in it gets
// TextureFormatUnknown.
constexpr FormatRow Formats[] = {
    {"RGBA8", TextureFormatRGBA8, 4},
    {"RGBA16", TextureFormatRGBA16, 8},
    {"RGBA16F", TextureFormatRGBA16F, 8},
    {"RGBA32F", TextureFormatRGBA32F, 16},
};

}  // namespace

TextureFormat TextureFormatFromName(const char* name) {
    if (name == nullptr)
        return TextureFormatUnknown;
    for (const FormatRow& row : Formats)
        if (std::strcmp(row.name, name) == 0)
            return row.format;
    return TextureFormatUnknown;
}

int BytesPerPixel(TextureFormat format) {
    for (const FormatRow& row : Formats)
        if (row.format == format)
            return row.bytesPerPixel;
    return 0;
}
