#pragma once
// The show's music, synthesised: the show's length of 44.1 kHz stereo in A
// minor at 160 beats per minute. Its sections follow the pictures'
// (show::kSections): a build-up, the drop, a breakdown under the fractal, a
// harder groove under the spheres whose last bar breaks, the greetings
// groove with a lead, and a last chord under the closing scene that rings
// until the music's fade.

#include <vector>

namespace author {

constexpr int kSampleRate = 44100;

// Interleaved left/right samples, show::kLength long, peak below full scale.
std::vector<float> SynthesizeSoundtrack();

}  // namespace author
