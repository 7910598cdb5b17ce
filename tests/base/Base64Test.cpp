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
