/*
 * Decodes PNG (through libspng) and JPEG (through stb_image) bytes into bottom-up B, G, R, A
 * pixels. DecodeImage picks the decoder from the leading signature bytes. Each decoder reads only
 * the header first and passes the declared size to SizeFits, so an oversized image is refused
 * before any pixel buffer is allocated. It then decodes to top-down RGBA and hands the result to
 * Reorder, which makes the output copy. Every failure leaves a short phrase in why and returns
 * nullopt.
 */
#include "assets/ImageFile.h"

#include <spng.h>
#include <stb/stb_image.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// A byte count above this could not be stored in an int texture size.
constexpr std::uint64_t MaxBytes = INT_MAX;  // texture sizes are held in int

// Refuses empty images, a side longer than maxSide, and an RGBA size over MaxBytes. For example,
// 16384 by 16384 needs 1,073,741,824 bytes and passes, while 32768 by 32768 needs 4,294,967,296
// and fails the byte test whenever maxSide allows that side. The product is computed in 64 bits,
// so two int-sized sides cannot wrap it.
bool SizeFits(std::uint64_t width, std::uint64_t height, int maxSide, std::string& why) {
    if (width == 0 || height == 0) {
        why = "has no pixels";
        return false;
    }
    if (width > static_cast<std::uint64_t>(maxSide) || height > static_cast<std::uint64_t>(maxSide)) {
        why = "is " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than the driver's " +
              std::to_string(maxSide) + " a side";
        return false;
    }
    if (width * height * 4 > MaxBytes) {
        why = "is too large";
        return false;
    }
    return true;
}

// RGBA rows from the top down into B, G, R, A rows from the bottom up.
DecodedImage Reorder(const unsigned char* rgba, int width, int height) {
    // Output row y is read from input row height - 1 - y. With a height of 3, output row 0 comes
    // from input row 2.
    DecodedImage image{width, height, std::vector<unsigned char>(std::size_t(width) * height * 4)};
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = rgba + std::size_t(height - 1 - y) * row;
        unsigned char* to = image.bgra.data() + std::size_t(y) * row;
        for (std::size_t x = 0; x < row; x += 4) {
            // Red and blue trade places, and green and alpha stay where they are.
            to[x] = from[x + 2];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x];
            to[x + 3] = from[x + 3];
        }
    }
    return image;
}

std::optional<DecodedImage> DecodePng(std::string_view bytes, int maxSide, std::string& why) {
    // The unique_ptr frees the context on every return path, including a bad_alloc thrown further
    // down.
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> context(spng_ctx_new(0), spng_ctx_free);
    if (context == nullptr) {
        why = "cannot be decoded (out of memory)";
        return std::nullopt;
    }
    spng_ctx* ctx = context.get();
    // Ancillary chunks are not kept, so a file full of them costs no memory.
    spng_set_chunk_limits(ctx, 1u << 26, 1u << 26);
    // Bad CRCs in critical chunks are errors, and ancillary chunks with bad CRCs are dropped.
    spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
    spng_set_png_buffer(ctx, bytes.data(), bytes.size());
    spng_ihdr header;
    // spng_get_ihdr reads only the header, so SizeFits can judge the declared size before anything
    // is decoded.
    if (int error = spng_get_ihdr(ctx, &header); error != 0) {
        why = std::string("is not a PNG image this can read: ") + spng_strerror(error);
        return std::nullopt;
    }
    if (!SizeFits(header.width, header.height, maxSide, why))
        return std::nullopt;
    std::size_t size = 0;
    if (int error = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size); error != 0) {
        why = std::string("is a broken PNG image: ") + spng_strerror(error);
        return std::nullopt;
    }
    std::vector<unsigned char> rgba(size);
    // SPNG_DECODE_TRNS applies a tRNS chunk to the alpha channel, so palette and grey images keep
    // their transparency.
    if (int error = spng_decode_image(ctx, rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS); error != 0) {
        why = std::string("is a broken PNG image: ") + spng_strerror(error);
        return std::nullopt;
    }
    // The int casts are in range because SizeFits has limited each side to maxSide.
    return Reorder(rgba.data(), int(header.width), int(header.height));
}

std::optional<DecodedImage> DecodeJpeg(std::string_view bytes, int maxSide, std::string& why) {
    // The stb_image calls take the length as an int.
    if (bytes.size() > INT_MAX) {
        why = "is too large";
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // stbi_info_from_memory reads only the header, so the size test comes before any decoding.
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
        why = std::string("is a broken JPEG image: ") + stbi_failure_reason();
        return std::nullopt;
    }
    if (!SizeFits(std::uint64_t(width), std::uint64_t(height), maxSide, why))
        return std::nullopt;
    // Asking for 4 channels returns RGBA whatever the file holds. channels still receives the
    // file's own count, which is not used.
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(stbi_load_from_memory(data, length, &width, &height, &channels, 4),
                                                   stbi_image_free);
    if (rgba == nullptr) {
        why = std::string("is a broken JPEG image: ") + stbi_failure_reason();
        return std::nullopt;
    }
    return Reorder(rgba.get(), width, height);
}

}  // namespace

std::optional<DecodedImage> DecodeImage(std::string_view bytes, int maxSide, std::string& why) {
    static constexpr unsigned char Png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr unsigned char Jpeg[3] = {0xFF, 0xD8, 0xFF};
    // bad_alloc from any vector or string allocation below is turned into a message instead of
    // escaping.
    try {
        if (bytes.size() >= sizeof Png && std::memcmp(bytes.data(), Png, sizeof Png) == 0)
            return DecodePng(bytes, maxSide, why);
        if (bytes.size() >= sizeof Jpeg && std::memcmp(bytes.data(), Jpeg, sizeof Jpeg) == 0)
            return DecodeJpeg(bytes, maxSide, why);
        why = "is neither a PNG nor a JPEG image";
    } catch (const std::bad_alloc&) {
        why = "cannot be decoded (out of memory)";
    }
    return std::nullopt;
}
