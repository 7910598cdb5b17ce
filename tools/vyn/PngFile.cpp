#include "tools/vyn/PngFile.h"

#include "base/Logger.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

void DropAlpha(const std::vector<unsigned char>& rgba, std::vector<unsigned char>& rgb) {
    rgb.resize(rgba.size() / 4 * 3);
    for (std::size_t i = 0, o = 0; i + 3 < rgba.size(); i += 4, o += 3) {
        rgb[o] = rgba[i];
        rgb[o + 1] = rgba[i + 1];
        rgb[o + 2] = rgba[i + 2];
    }
}

bool WritePngRGB(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb) {
    if (rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3 ||
        stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
        Logger::Log(LogError, L"[WritePngRGB():17]: ", "Cannot write PNG file: %s", path.c_str());
        return false;
    }
    return true;
}
