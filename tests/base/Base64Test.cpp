#include "base/Base64.h"

#include <gtest/gtest.h>

#include <string>

TEST(Base64, LenientDecodingStopsAtPaddingOrForeignBytes) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TWE", "Ma"},
        {"TQ==", "M"},
        {"TQ", "M"},
        {"TWFuT", "Man"},       // a lone left-over character adds nothing
        {"TWFu\nTWFu", "Man"},  // a line break ends the input
        {"TWFuTQ=garbage TWFu", "ManM"},
        {"TWFuTQ=", "ManM"},
        {"", ""},
        {"=TWFu", ""},
        {" TWFu", ""},
        {"TW-u", "M"},  // URL-safe characters stop like any other
        {"TW_u", "M"},
        {"TWF\xC3\xA9", "Ma"},  // bytes from 0x80 up stop too
        {std::string("TW\0u", 4), "M"},
        {"TWFuTWFu", "ManMan"},
        {"TWFuTW\x80u", "ManM"},
        {"+/+/", "\xFB\xFF\xBF"},
        {"AAAA", std::string(3, '\0')},  // zero bytes are data
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, DecodeBase64(c.text)) << "input: " << c.text;
}

TEST(Base64, EveryByteValueRoundTrips) {
    // Standard base64 of the bytes 0..255, written out by a separate encoder.
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 2]);
        text += alphabet[(n >> 18) & 63];
        text += alphabet[(n >> 12) & 63];
        text += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    EXPECT_EQ(bytes, DecodeBase64(text));
    // Without its padding the text decodes the same.
    EXPECT_EQ(bytes, DecodeBase64(text.substr(0, text.find('='))));
}

namespace {

// Six bits per character up to the first one outside the alphabet, a byte
// for every eight bits: the same result by another road.
std::string BitByBit(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const std::size_t value = alphabet.find(c);
        if (c == '\0' || value == std::string::npos)
            break;
        bits = (bits << 6) | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return bytes;
}

}  // namespace

// Long inputs take the path that decodes several groups at once; a stop at
// any position of them, and any length, ends the result at the same byte.
TEST(Base64, LongTextsStopWhereverTheStopIs) {
    std::string text;
    for (int i = 0; i < 67; ++i)
        text += "QWxhZGRpbjpvcGVuIHNlc2FtZQ+/"[(i * 7) % 28];
    for (std::size_t length = 0; length <= text.size(); ++length)
        EXPECT_EQ(DecodeBase64(text.substr(0, length)), BitByBit(text.substr(0, length))) << "length " << length;
    // Every byte value in every kind of place: in the first, the middle and
    // the last position of a block of sixteen, and in the tail.
    for (std::size_t at : {0u, 7u, 15u, 16u, 31u, 60u})
        for (int byte = 0; byte < 256; ++byte) {
            std::string changed = text;
            changed[at] = static_cast<char>(byte);
            EXPECT_EQ(DecodeBase64(changed), BitByBit(changed)) << "byte " << byte << " at " << at;
        }
    for (char stop : {'=', '\n', '-', '\x80', '\0'}) {
        for (std::size_t at = 0; at < text.size(); ++at) {
            std::string stopped = text;
            stopped[at] = stop;
            EXPECT_EQ(DecodeBase64(stopped), BitByBit(text.substr(0, at))) << "stop " << int(stop) << " at " << at;
        }
    }
}

TEST(Base64, DecodingIntoABufferStaysInsideItsRoom) {
    const std::string text = "QWxhZGRpbjpvcGVuIHNlc2FtZQQWxhZGRpbjpvcGVuIHNlc2FtZQ=garbage";
    for (std::size_t length = 0; length <= text.size(); ++length) {
        const std::string_view part(text.data(), length);
        const std::size_t room = MaxDecodedBase64Size(length);
        std::string buffer(room + 8, '\x5A');
        const std::size_t written = DecodeBase64Into(part, reinterpret_cast<unsigned char*>(buffer.data()));
        ASSERT_LE(written, room) << length;
        EXPECT_EQ(buffer.substr(0, written), BitByBit(std::string(part))) << length;
        EXPECT_EQ(buffer.substr(room), std::string(8, '\x5A')) << "written past the room at length " << length;
    }
}

// Large outputs have their pages mapped before the decoding: that must not
// touch a byte outside what is written, before or after it, even when the
// text stops early and the buffer starts in the middle of a page.
TEST(Base64, ALargeDecodeChangesOnlyTheBytesItWrites) {
    std::string text;
    for (int i = 0; i < (3 << 20) / 28; ++i)
        text += "QWxhZGRpbjpvcGVuIHNlc2FtZQ+/";
    const std::size_t stopAt = text.size() / 2 + 1;
    text[stopAt] = '=';
    const std::string expected = BitByBit(text.substr(0, stopAt));
    const std::size_t room = MaxDecodedBase64Size(text.size());
    constexpr std::size_t Offset = 123;
    std::string buffer(Offset + room + 8, '\x5A');
    const std::size_t written = DecodeBase64Into(text, reinterpret_cast<unsigned char*>(buffer.data() + Offset));
    ASSERT_EQ(written, expected.size());
    EXPECT_EQ(buffer.substr(0, Offset), std::string(Offset, '\x5A'));
    EXPECT_TRUE(buffer.compare(Offset, written, expected) == 0) << "the decoded bytes";
    EXPECT_EQ(buffer.find_first_not_of('\x5A', Offset + written), std::string::npos)
        << "a byte past what was written changed";
}
