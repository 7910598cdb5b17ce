/*
 * Encodes interleaved stereo floats to 192 kbit/s constant-bit-rate joint-stereo MP3 through
 * libmp3lame. The samples are split into left and right planes 8192 frames at a time, each chunk's
 * bytes are appended to out, and a final flush adds what lame still holds. A negative lame result
 * makes it return false, with out keeping only the bytes appended before it.
 */
#include "tools/author/Mp3Writer.h"

#include <algorithm>

#include <lame/lame.h>

namespace author {

bool EncodeMp3(const std::vector<float>& interleaved, int sampleRate, std::string& out) {
    lame_global_flags* lame = lame_init();
    if (!lame)
        return false;
    lame_set_in_samplerate(lame, sampleRate);
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, 192);
    lame_set_quality(lame, 2);
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    // Frames are left/right pairs, so an odd trailing sample is ignored.
    const int frames = int(interleaved.size() / 2);
    const int chunk = 8192;
    std::vector<float> left(chunk), right(chunk);
    // Room for lame's worst case for one chunk, 1.25 bytes per sample plus 7200: 8192 * 5 / 4 +
    // 7200 = 17440 bytes.
    std::vector<unsigned char> buffer(size_t(chunk) * 5 / 4 + 7200);
    out.clear();
    bool ok = true;
    for (int start = 0; start < frames && ok; start += chunk) {
        const int n = std::min(chunk, frames - start);
        for (int i = 0; i < n; ++i) {
            left[size_t(i)] = interleaved[size_t(start + i) * 2];
            right[size_t(i)] = interleaved[size_t(start + i) * 2 + 1];
        }
        // lame's float entry expects samples in -1..1.
        const int written =
            lame_encode_buffer_ieee_float(lame, left.data(), right.data(), n, buffer.data(), int(buffer.size()));
        if (written < 0)
            ok = false;
        else
            out.append(reinterpret_cast<const char*>(buffer.data()), size_t(written));
    }
    if (ok) {
        const int written = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
        if (written < 0)
            ok = false;
        else
            out.append(reinterpret_cast<const char*>(buffer.data()), size_t(written));
    }
    // Reached on the success path and on both failure paths after init, so the encoder is released
    // on each of them.
    lame_close(lame);
    return ok;
}

}  // namespace author
