/*
 * Implements the synthesiser's parts. The oscillators keep a phase in 0..1 and smooth its jumps
 * with PolyBlep, Filter carries two integrator states and a cached tangent from call to call, and
 * Envelope is a pure function of time. PingPongDelay and Reverb process a whole Stereo bus at once
 * and add only their delayed or reverberated signal into the output bus, so the dry mix stays the
 * caller's. Comb and AllPass are the reverb's delay lines.
 */
#include "tools/author/Synth.h"

#include <algorithm>
#include <cmath>

namespace author::synth {

namespace {

// Polynomial correction for a unit step at phase 0, nonzero only within one sample (dt) on either
// side. With dt 0.01 and t 0.005, t becomes 0.5 and the result is -0.25.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

class Comb {
public:
    explicit Comb(size_t length) : buffer(length, 0.0) {}
    double Process(double x, double feedback, double damping) {
        const double y = buffer[index];
        // A one-pole lowpass in the feedback path: damping 0 feeds back the delayed sample
        // unchanged, and higher values dull the tail.
        filtered = y * (1.0 - damping) + filtered * damping;
        buffer[index] = x + filtered * feedback;
        index = (index + 1) % buffer.size();
        return y;
    }

private:
    std::vector<double> buffer;
    size_t index = 0;
    double filtered = 0;
};

class AllPass {
public:
    explicit AllPass(size_t length) : buffer(length, 0.0) {}
    double Process(double x) {
        const double b = buffer[index];
        const double y = -x + b;
        buffer[index] = x + b * 0.5;
        index = (index + 1) % buffer.size();
        return y;
    }

private:
    std::vector<double> buffer;
    size_t index = 0;
};

}  // namespace

// MIDI note 69 is 440 Hz and every 12 notes double it, so note 57 gives 220 Hz.
double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double Noise::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The 32-bit state divided by 2147483647.5 spans 0..2 and is shifted to -1..1. A nonzero
    // xorshift state never becomes 0, so exactly -1 never comes out.
    return double(state) / 2147483647.5 - 1.0;
}

double Oscillator::Saw(double hz, double sampleRate) {
    const double dt = hz / sampleRate;
    const double v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    phase += dt;
    phase -= std::floor(phase);
    return v;
}

double Oscillator::Pulse(double hz, double width, double sampleRate) {
    const double dt = hz / sampleRate;
    double v = phase < width ? 1.0 : -1.0;
    v += PolyBlep(phase, dt);
    // Shifting by 1 - width moves the falling edge at phase == width to 0, so the same PolyBlep
    // smooths it.
    double shifted = phase + 1.0 - width;
    shifted -= std::floor(shifted);
    v -= PolyBlep(shifted, dt);
    phase += dt;
    phase -= std::floor(phase);
    return v;
}

double Oscillator::Sine(double hz, double sampleRate) {
    const double v = std::sin(kTwoPi * phase);
    phase += hz / sampleRate;
    phase -= std::floor(phase);
    return v;
}

Filter::Out Filter::Process(double x, double cutoffHz, double resonance, double sampleRate) {
    // The 0.45 cap keeps tan's argument below pi/2. Because lastCutoff starts at -1, the first
    // call always computes g.
    cutoffHz = std::clamp(cutoffHz, 10.0, sampleRate * 0.45);
    if (std::fabs(cutoffHz - lastCutoff) > lastCutoff * 0.003) {
        lastCutoff = cutoffHz;
        g = std::tan(3.141592653589793 * cutoffHz / sampleRate);
    }
    // Resonance 0 gives k = 2, fully damped; the 0.98 cap keeps k at least 0.04, above zero.
    const double k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.98);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    return Out{v2, v1, x - k * v1 - v2};
}

double Envelope::At(double t, double gate) const {
    auto held = [&](double u) {
        if (u < 0)
            return 0.0;
        if (u < attack)
            return u / attack;
        // Attack 0.01, decay 0.2 and sustain 0.5 at t 0.21 give d 1, so the level is 0.5 +
        // 0.5·e^-4 ≈ 0.509.
        const double d = (u - attack) / std::max(decay, 1e-6);
        return sustain + (1.0 - sustain) * std::exp(-4.0 * d);
    };
    if (t < gate)
        return held(t);
    if (t >= gate + release)
        return 0.0;
    // Release ramps linearly from the level reached at gate, so a gate shorter than the attack
    // releases from a partial level.
    return held(gate) * (1.0 - (t - gate) / std::max(release, 1e-6));
}

void PanGains(double pan, double& left, double& right) {
    // Pan -1..1 maps to an angle of 0..pi/2. Pan 0 gives both gains about 0.707, and left² +
    // right² stays 1.
    const double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * 0.25 * 3.141592653589793;
    left = std::cos(a);
    right = std::sin(a);
}

void PingPongDelay(const Stereo& in, Stereo& out, double seconds, double feedback, double sampleRate) {
    const size_t d = size_t(seconds * sampleRate);
    std::vector<double> bl(d, 0.0), br(d, 0.0);
    size_t i = 0;
    for (size_t n = 0; n < in.Frames(); ++n) {
        const double mono = (double(in.left[n]) + double(in.right[n])) * 0.5;
        const double el = bl[i], er = br[i];
        // Input enters only the left line. Each left echo crosses to the right and each right echo
        // back to the left, scaled by feedback, so the first echo comes d samples later on the
        // left.
        bl[i] = mono + er * feedback;
        br[i] = el * feedback;
        i = (i + 1) % d;
        out.Add(n, el, er);
    }
}

void Reverb(const Stereo& in, Stereo& out, double roomSize, double damping, double sampleRate) {
    const double scale = sampleRate / 44100.0;
    static const int combTuning[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int allPassTuning[] = {556, 441, 341, 225};
    for (int side = 0; side < 2; ++side) {
        // Lengths are samples at 44.1 kHz, scaled to the actual rate, and the right side's lines
        // are 23 samples longer.
        const int spread = side * 23;
        std::vector<Comb> combs;
        for (int t : combTuning)
            combs.emplace_back(size_t(double(t + spread) * scale));
        std::vector<AllPass> passes;
        for (int t : allPassTuning)
            passes.emplace_back(size_t(double(t + spread) * scale));
        // roomSize 0..1 maps the comb feedback to 0.7..0.98.
        const double feedback = 0.7 + 0.28 * roomSize;
        for (size_t n = 0; n < in.Frames(); ++n) {
            const double x = (double(in.left[n]) + double(in.right[n])) * 0.015;
            double y = 0;
            for (Comb& c : combs)
                y += c.Process(x, feedback, damping);
            for (AllPass& p : passes)
                y = p.Process(y);
            if (side == 0)
                out.left[n] += float(y);
            else
                out.right[n] += float(y);
        }
    }
}

}  // namespace author::synth
