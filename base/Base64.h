#pragma once
// Lenient decoding of standard base64 ("+" and "/"), as found in the texture
// data of documents.
//
// What this does NOT do: report errors, skip whitespace, or accept the
// URL-safe alphabet. Decoding stops at the end, at the first "=", or at the
// first byte outside the alphabet; what follows is ignored. A trailing group
// of k < 4 characters yields k - 1 bytes (one lone character yields nothing).

#include <string>
#include <string_view>

std::string DecodeBase64(std::string_view text);
