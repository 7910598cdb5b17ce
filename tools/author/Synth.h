#pragma once
// Building blocks of the soundtrack synthesiser: band-limited oscillators,
// envelopes, a state-variable filter, drum voices, a stereo delay and a
// reverb. Everything runs in double precision on a fixed sample rate and
// uses only seeded noise, so a render is the same on every run.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace author::synth {

constexpr double kTwoPi = 6.283185307179586;

double NoteHz(double midi);

// xorshift32: white noise in -1..1 from a fixed seed.
class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    double Next();

private:
    uint32_t state;
};

// Sawtooth and pulse with polyBLEP edges, so high notes do not alias.
class Oscillator {
public:
    explicit Oscillator(double startPhase = 0) : phase(startPhase) {}
    double Saw(double hz, double sampleRate);
    double Pulse(double hz, double width, double sampleRate);
    double Sine(double hz, double sampleRate);

private:
    double phase;  // 0..1
};

// Topology-preserving state-variable filter (trapezoidal integration).
class Filter {
public:
    struct Out {
        double low, band, high;
    };
    Out Process(double x, double cutoffHz, double resonance, double sampleRate);  // resonance 0..~0.95

private:
    double ic1 = 0, ic2 = 0;
    // The tangent is the expensive part; cutoffs within 0.3% of the last one
    // reuse it.
    double lastCutoff = -1, g = 0;
};

// Linear attack, exponential-ish decay to sustain, linear release after the
// gate closes; seconds.
struct Envelope {
    double attack, decay, sustain, release;
    double At(double t, double gate) const;
    double Length(double gate) const { return gate + release; }
};

// A stereo bus the instruments mix into.
struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t Frames() const { return left.size(); }
    void Add(size_t frame, double l, double r) {
        if (frame < left.size()) {
            left[frame] += float(l);
            right[frame] += float(r);
        }
    }
};

// Equal-power pan, -1 left .. 1 right.
void PanGains(double pan, double& left, double& right);

// Ping-pong delay: the dry signal goes left, echoes alternate sides.
void PingPongDelay(const Stereo& in, Stereo& out, double seconds, double feedback, double sampleRate);
// A small Schroeder/Moorer reverb (parallel combs into series all-passes per
// side, with different tunings left and right).
void Reverb(const Stereo& in, Stereo& out, double roomSize, double damping, double sampleRate);

}  // namespace author::synth
