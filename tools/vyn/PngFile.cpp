/*
 * Encodes RGB pixels to PNG in memory with libspng, whose stream callback appends to a per-thread
 * vector, then writes those bytes with WriteWholeFile. Encode holds the context in a unique_ptr
 * with ContextFree, so every return frees it.
 */
#include "tools/vyn/PngFile.h"

#include "base/Utf8.h"
#include "tools/vyn/OutputFile.h"
#include "tools/vyn/VynMessages.h"

#include <spng.h>

#include <memory>

namespace {

struct ContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};

// Appends what libspng writes to the thread's buffer.
int Collect(spng_ctx*, void* user, void* data, size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(user);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + length);
    return 0;
}

// The encoded file in png, or the libspng error code.
int Encode(int width, int height, const std::vector<unsigned char>& rgb, std::vector<unsigned char>& png) {
    std::unique_ptr<spng_ctx, ContextFree> context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (context == nullptr)
        return SPNG_EMEM;
    spng_ctx* c = context.get();
    spng_ihdr header = {};
    header.width = static_cast<uint32_t>(width);
    header.height = static_cast<uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    // Each step runs only if all before it returned 0, so the first libspng error code is the one
    // returned.
    int error = spng_set_png_stream(c, &Collect, &png);
    if (error == 0)
        error = spng_set_ihdr(c, &header);
    if (error == 0)
        error = spng_set_option(c, SPNG_IMG_COMPRESSION_LEVEL, 1);
    if (error == 0)
        error = spng_set_option(c, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
    if (error == 0)
        error = spng_encode_image(c, rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    return error;
}

}  // namespace

bool WritePngRGB(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb,
                 OutputFile::Existing existing) {
    // Cleared, not freed: its capacity stays for this thread's next frame.
    thread_local std::vector<unsigned char> png;
    png.clear();
    // Preset so that a wrong size, such as 2 x 2 pixels with other than 12 bytes, is logged with
    // libspng's invalid-argument message.
    int error = SPNG_EINVAL;
    if (width > 0 && height > 0 && rgb.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        error = Encode(width, height, rgb, png);
    if (error != 0) {
        Log(VynMessages::CannotEncodePng, OutputName(path).c_str(), spng_strerror(error));
        return false;
    }
    return WriteWholeFile(path, png.data(), png.size(), existing);
}
