#pragma once
// Standard base64 ("+", "/", "=" padding), the form documents store texture
// pixels in.

#include <cstdint>
#include <string>
#include <vector>

namespace author {

std::string EncodeBase64(const std::vector<uint8_t>& bytes);

}  // namespace author
