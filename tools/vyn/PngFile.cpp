#include "tools/vyn/PngFile.h"

#include "base/Logger.h"
#include "tools/vyn/OutputFile.h"

#include <cstdlib>
#include <memory>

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
    int size = 0;
    std::unique_ptr<unsigned char, decltype(&std::free)> png(nullptr, &std::free);
    if (rgb.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        png.reset(stbi_write_png_to_mem(rgb.data(), width * 3, width, height, 3, &size));
    if (png == nullptr) {
        Logger::Log(LogError, L"[WritePngRGB():36]: ", "Cannot encode the PNG picture for %s", path.c_str());
        return false;
    }
    return WriteWholeFile(path, png.get(), static_cast<std::size_t>(size));
}
