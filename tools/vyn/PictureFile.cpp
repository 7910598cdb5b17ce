/*
 * Chooses a picture format from a path's extension in any case, offers that choice as a
 * command-line check, and writes RGB pixels in it. JPEG is encoded in memory by stb_image_write
 * and handed to WriteWholeFile, which replaces only an existing picture; PNG goes through
 * WritePngRGB.
 */
#include "tools/vyn/PictureFile.h"

#include "tools/vyn/OutputFile.h"
#include "tools/vyn/PngFile.h"
#include "tools/vyn/VynMessages.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// Passed as stb's quality argument.
constexpr int JpegQuality = 95;  // 1 to 100

// The extension keeps its dot, "Shot.JPG" giving ".jpg" and a name without one giving ""; each
// char goes through unsigned char because tolower is undefined for negative values.
std::string LowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// stb's write callback: appends each chunk it emits to the vector passed as context.
void Collect(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool WriteJpeg(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb) {
    std::vector<unsigned char> jpeg;
    // The encoder reads width * height * 3 bytes, so the vector must hold exactly that: 4 x 2
    // needs 24.
    const bool whole =
        width > 0 && height > 0 && rgb.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    // stb returns 0 on failure, reported with the same line as a wrong size.
    if (!whole || stbi_write_jpg_to_func(&Collect, &jpeg, width, height, 3, rgb.data(), JpegQuality) == 0) {
        Log(VynMessages::CannotEncodeJpeg, OutputName(path).c_str());
        return false;
    }
    return WriteWholeFile(path, jpeg.data(), jpeg.size(), OutputFile::Existing::ReplacePicture);
}

}  // namespace

PictureFormat PictureFormatOf(const std::string& path) {
    // Standard output is always PNG, whatever the name.
    if (path == "-")
        return PictureFormat::Png;
    const std::string extension = LowerExtension(path);
    if (extension == ".png")
        return PictureFormat::Png;
    if (extension == ".jpg" || extension == ".jpeg")
        return PictureFormat::Jpeg;
    return PictureFormat::Refused;
}

CLI::Validator PictureName() {
    return CLI::Validator(
        [](std::string& path) -> std::string {
            // An empty string accepts the value; any other is CLI11's error message.
            if (PictureFormatOf(path) != PictureFormat::Refused)
                return {};
            return "'" + path + "' is neither a PNG (.png) nor a JPEG (.jpg, .jpeg) picture, nor - for standard output";
        },
        "");
}

bool WritePicture(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb) {
    if (PictureFormatOf(path) == PictureFormat::Jpeg)
        return WriteJpeg(path, width, height, rgb);
    // Every format but Jpeg is written as PNG.
    return WritePngRGB(path, width, height, rgb);
}
