#pragma once
// The show's music, synthesised: 112 s of 44.1 kHz stereo in A minor at 160
// beats per minute. Sections follow the pictures: a build-up, the drop at
// 13.1 s, a breakdown at 60 s (the fractal), a harder groove at 72 s (the
// spheres) whose last bar breaks, the greetings groove with a lead at 84 s,
// and a last chord at 107.624 s that rings until the picture fades at 110 s
// and has died away by 111.8 s.

#include <vector>

namespace author {

constexpr int kSampleRate = 44100;
constexpr double kShowSeconds = 112.0;
// Where the pictures change; each section restarts the bar grid.
constexpr double kSectionStarts[] = {0.0, 13.1, 60.0, 72.0, 84.0, 107.624};

// Interleaved left/right samples, kShowSeconds long, peak below full scale.
std::vector<float> SynthesizeSoundtrack();

}  // namespace author
