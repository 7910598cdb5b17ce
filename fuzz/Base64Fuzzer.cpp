// DecodeBase64 on any bytes: the decoded length follows from the accepted
// characters, and whole groups decode to what encoding gives back.

#include "FuzzLog.h"

#include "base/Base64.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Only these 64 characters are accepted; '=' or any other byte ends the accepted prefix that the
// length check below relies on.
bool InAlphabet(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Encodes only whole 3-byte groups, without padding; one or two trailing bytes are dropped, which
// matches the whole-group prefix compared below.
std::string Encode(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out += Alphabet[(v >> shift) & 63];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t accepted = 0;
    while (accepted < text.size() && InAlphabet(static_cast<unsigned char>(text[accepted])))
        ++accepted;
    const std::string decoded = DecodeBase64(text);
    const std::size_t left = accepted % 4;
    // Every 4 characters give 3 bytes; a remainder of 2 or 3 characters gives 1 or 2 more, and a
    // lone one gives none. For example, 7 accepted gives 3 + 2 = 5 bytes.
    FUZZ_EXPECT(decoded.size() == accepted / 4 * 3 + (left > 1 ? left - 1 : 0));
    const std::size_t whole = accepted / 4 * 3;
    // Re-encoding the decoded whole groups must reproduce the first accepted/4*4 characters; with
    // 7 accepted, 3 bytes are compared against 4 characters.
    FUZZ_EXPECT(Encode(std::string_view(decoded).substr(0, whole)) == text.substr(0, accepted / 4 * 4));
    return 0;
}
