#include "tools/author/Base64Encode.h"

#include "base/Base64.h"

namespace author {

std::string EncodeBase64(const std::vector<uint8_t>& bytes) { return ::EncodeBase64(bytes.data(), bytes.size()); }

}  // namespace author
