#pragma once
// Lenient decoding of standard base64 ("+" and "/"), as found in the texture
// data of documents.
//
// What this does NOT do: report errors, skip whitespace, or accept the
// URL-safe alphabet. Decoding stops at the end, at the first "=", or at the
// first byte outside the alphabet; what follows is ignored. A trailing group
// of k < 4 characters yields k - 1 bytes (one lone character yields nothing).

#include <cstddef>
#include <string>
#include <string_view>

// The most bytes a text of textLength characters decodes to: 3 for every 4
// characters, a partial group counted whole.
constexpr std::size_t MaxDecodedBase64Size(std::size_t textLength) { return (textLength + 3) / 4 * 3; }

// Decodes straight into the caller's buffer, which has room for
// MaxDecodedBase64Size(text.size()) bytes: nothing is cleared first, and
// bytes of that room past the result may be overwritten. Returns the number
// of bytes decoded.
std::size_t DecodeBase64Into(std::string_view text, unsigned char* out);

// The decoded bytes in a new string.
std::string DecodeBase64(std::string_view text);

// Standard base64 with "=" padding, the form documents store texture pixels
// in.
std::string EncodeBase64(const unsigned char* bytes, std::size_t size);
