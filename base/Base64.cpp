#include "Base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A 6-bit value per byte; Stop marks every byte that ends the input. Its high
// bit survives OR-ing a group together, so one test per group finds a stop.
constexpr std::uint8_t Stop = 0x80;

constexpr std::array<std::uint8_t, 256> MakeTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(Stop);
    for (std::size_t i = 0; i < Alphabet.size(); ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::uint8_t>(i);
    return table;
}

constexpr std::array<std::uint8_t, 256> Table = MakeTable();

}  // namespace

std::string DecodeBase64(std::string_view text) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t length = text.size();

    // Sized once for the longest possible result and trimmed at the end, so
    // decoding never reallocates.
    std::string out((length + 3) / 4 * 3, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());

    std::size_t i = 0;
    std::uint8_t v[4];
    for (; i + 4 <= length; i += 4) {
        v[0] = Table[in[i]];
        v[1] = Table[in[i + 1]];
        v[2] = Table[in[i + 2]];
        v[3] = Table[in[i + 3]];
        if ((v[0] | v[1] | v[2] | v[3]) & Stop)
            break;
        const std::uint32_t bits =
            (std::uint32_t{v[0]} << 18) | (std::uint32_t{v[1]} << 12) | (std::uint32_t{v[2]} << 6) | v[3];
        o[0] = static_cast<unsigned char>(bits >> 16);
        o[1] = static_cast<unsigned char>(bits >> 8);
        o[2] = static_cast<unsigned char>(bits);
        o += 3;
    }

    // The last, partial group: the characters before the first stop (or the
    // end), padded with zeros; k characters give k - 1 bytes.
    std::size_t k = 0;
    v[1] = v[2] = v[3] = 0;
    while (k < 3 && i + k < length) {
        const std::uint8_t value = Table[in[i + k]];
        if (value & Stop)
            break;
        v[k++] = value;
    }
    if (k >= 2) {
        const std::uint32_t bits =
            (std::uint32_t{v[0]} << 18) | (std::uint32_t{v[1]} << 12) | (std::uint32_t{v[2]} << 6);
        o[0] = static_cast<unsigned char>(bits >> 16);
        if (k == 3)
            o[1] = static_cast<unsigned char>(bits >> 8);
        o += k - 1;
    }

    out.resize(static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out.data())));
    return out;
}
