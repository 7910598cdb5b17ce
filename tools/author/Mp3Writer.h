#pragma once
// MP3 encoding of interleaved stereo float samples with libmp3lame: 192
// kbit/s constant bit rate, no VBR/Xing tag, so the bytes depend only on the
// samples.

#include <string>
#include <vector>

namespace author {

bool EncodeMp3(const std::vector<float>& interleaved, int sampleRate, std::string& out);

}  // namespace author
