/*
 * Synthesizes the show's stereo soundtrack offline. Song owns one stereo bus per voice group plus
 * reverb and delay sends, and each instrument method renders a whole note into those buses from
 * its start frame. The section functions place notes bar by bar on the 1.5 s bar grid.
 * SynthesizeSoundtrack then ducks the sustained buses under every recorded kick, adds the effects,
 * mixes, levels loudness, soft-clips, fades and normalizes to interleaved floats. Every note must
 * be placed before the ducking pass, because that pass reads kickTimes.
 */
#include "tools/author/Soundtrack.h"

#include <algorithm>
#include <cmath>

#include "tools/author/ShowDescription.h"
#include "tools/author/Synth.h"

namespace author {

namespace {

using namespace synth;

using show::kBar;
using show::kBeat;
using show::kDrop;

constexpr double kSR = kSampleRate;
// A sixteenth note: 0.375 / 4 = 0.09375 s.
constexpr double kStep = kBeat / 4;
constexpr double kFadeStart = show::kMusicFadeStart;  // with the picture's fade to black

// Negative times clamp to frame 0, so a note placed at -0.4 s (the first build-up bar) starts at
// frame 0 with its full length.
size_t Frame(double t) { return size_t(std::llround(std::max(t, 0.0) * kSR)); }

// A cubic ease from 0 at a to 1 at b, held at 0 or 1 outside that range; halfway gives 0.5. Here a
// and b must differ.
double Smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

struct Chord {
    int bass;      // MIDI note of the bass line
    int notes[4];  // pad voicing
};

const Chord kAm{45, {57, 60, 64, 71}};
const Chord kF{41, {57, 60, 65, 69}};
const Chord kC{48, {55, 60, 64, 67}};
const Chord kG{43, {55, 59, 62, 67}};
const Chord kDm{38, {57, 62, 65, 69}};
const Chord kE{40, {56, 59, 64, 68}};
// kMain is the Am F C G loop of the main sections and kBreak the Dm Am F E loop of the breakdown;
// callers index both by bar % 4.
const Chord kMain[4] = {kAm, kF, kC, kG};
const Chord kBreak[4] = {kDm, kAm, kF, kE};

// Every voice renders itself into a bus, sample by sample from its start.
class Song {
public:
    // Every bus gets the same length, which SynthesizeSoundtrack sets 4 s past the show. The noise
    // generator is constructed from a constant.
    explicit Song(size_t frames)
        : drums(frames), bass(frames), pads(frames), synths(frames), fx(frames), reverbSend(frames), delaySend(frames),
          noise(0x5eed1234u) {}

    Stereo drums, bass, pads, synths, fx, reverbSend, delaySend;
    // Holds the start of every kick; SynthesizeSoundtrack reads it after all notes are placed to
    // build the ducking curve.
    std::vector<double> kickTimes;

    void Kick(double t0, double gain) {
        kickTimes.push_back(t0);
        double phase = 0;
        const size_t f0 = Frame(t0), n = Frame(0.45);
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kSR;
            const double hz = 44.0 + 120.0 * std::exp(-t * 28.0);
            // Pitch falls from 164 Hz at the onset towards 44 Hz. Phase is accumulated rather than
            // computed from t, so the falling pitch stays continuous.
            phase += hz / kSR;
            // The min term fades the body in over the first 1.25 ms, where t * 800 reaches 1, so
            // the note does not start with a step.
            const double body = std::sin(kTwoPi * phase) * std::exp(-t * 6.5) * std::min(1.0, t * 800.0);
            const double click = noise.Next() * std::exp(-t * 400.0) * 0.25;
            // tanh saturates before gain is applied, so a quieter kick keeps the same drive.
            const double v = std::tanh(1.6 * (body + click)) * gain;
            drums.Add(f0 + i, v, v);
        }
    }

    void Snare(double t0, double gain) {
        Filter bp;
        const size_t f0 = Frame(t0), n = Frame(0.28);
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kSR;
            // A 185 Hz tone plus noise band-passed at 2 kHz. The noise decays more slowly (13/s
            // against 22/s), so it forms the tail.
            const double tone = std::sin(kTwoPi * 185.0 * t) * std::exp(-t * 22.0) * 0.5;
            const double hiss = bp.Process(noise.Next(), 2000.0, 0.2, kSR).band * std::exp(-t * 13.0) * 1.3;
            const double v = (tone + hiss) * gain;
            drums.Add(f0 + i, v, v);
            reverbSend.Add(f0 + i, v * 0.3, v * 0.3);
        }
    }

    void Clap(double t0, double gain) {
        Filter bp;
        const size_t f0 = Frame(t0), n = Frame(0.3);
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kSR;
            double env = std::exp(-t * 16.0);
            // Bursts at 0, 11 and 22 ms each restart a fast 120/s decay for 10 ms, and the
            // envelope takes the larger of that and the slower 16/s tail.
            for (double burst : {0.0, 0.011, 0.022})
                if (t >= burst && t < burst + 0.01)
                    env = std::max(env, std::exp(-(t - burst) * 120.0));
            const double v = bp.Process(noise.Next(), 1300.0, 0.35, kSR).band * env * 1.6 * gain;
            // Left is 0.9 of right, which moves the clap slightly off centre.
            drums.Add(f0 + i, v * 0.9, v);
            reverbSend.Add(f0 + i, v * 0.5, v * 0.5);
        }
    }

    void Hat(double t0, double gain, bool open) {
        Filter hp;
        // Open hats last 0.35 s with a 9/s decay and closed ones 0.06 s with 60/s; both kinds are
        // panned 0.25.
        const size_t f0 = Frame(t0), n = Frame(open ? 0.35 : 0.06);
        const double decay = open ? 9.0 : 60.0;
        double l, r;
        PanGains(0.25, l, r);
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kSR;
            const double v = hp.Process(noise.Next(), 7500.0, 0.1, kSR).high * std::exp(-t * decay) * gain;
            drums.Add(f0 + i, v * l, v * r);
        }
    }

    void Crash(double t0, double gain) {
        Filter hl, hr;
        const size_t f0 = Frame(t0), n = Frame(2.6);
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kSR;
            const double env = std::exp(-t * 1.7) * std::min(1.0, t * 500.0) * gain;
            // Each channel draws its own noise through its own high-pass at a slightly different
            // cutoff, so the crash is wide rather than mono.
            const double l = hl.Process(noise.Next(), 5000.0, 0.2, kSR).high * env;
            const double r = hr.Process(noise.Next(), 5200.0, 0.2, kSR).high * env;
            drums.Add(f0 + i, l, r);
            reverbSend.Add(f0 + i, l * 0.4, r * 0.4);
        }
    }

    // Noise swept upwards through a band-pass, growing towards t1.
    void Riser(double t0, double t1, double gain) {
        Filter bl, br;
        const size_t f0 = Frame(t0), n = Frame(t1 - t0);
        for (size_t i = 0; i < n; ++i) {
            const double u = double(i) / double(n);
            // The band centre sweeps from 300 Hz to 6 kHz (300 * 20^u) while the level rises as u
            // squared, so most energy comes near t1. The right channel sits 3% higher.
            const double hz = 300.0 * std::pow(20.0, u);
            const double env = u * u * gain;
            const double l = bl.Process(noise.Next(), hz, 0.6, kSR).band * env;
            const double r = br.Process(noise.Next(), hz * 1.03, 0.6, kSR).band * env;
            fx.Add(f0 + i, l, r);
            reverbSend.Add(f0 + i, l * 0.5, r * 0.5);
        }
    }

    void Bass(double t0, double gate, int midi, double gain, double drive) {
        Oscillator saw, sub;
        Filter lp;
        const Envelope amp{0.004, 0.12, 0.8, 0.04};
        const size_t f0 = Frame(t0), n = Frame(amp.Length(gate));
        const double hz = NoteHz(midi);
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kSR;
            // The cutoff starts at 180 + 1600 * drive Hz and closes towards 180 Hz at 9/s. With
            // drive 0 it stays at 180 Hz and tanh sees the signal unscaled.
            const double cutoff = 180.0 + 1600.0 * std::exp(-t * 9.0) * drive;
            const double x = saw.Saw(hz, kSR) * 0.6 + sub.Sine(hz * 0.5, kSR) * 0.9;
            const double y = std::tanh(lp.Process(x, cutoff, 0.35, kSR).low * (1.0 + drive)) * amp.At(t, gate) * gain;
            bass.Add(f0 + i, y, y);
        }
    }

    // Three detuned saws per note, spread across the stereo field.
    void Pad(double t0, double gate, const int* notes, int count, double gain, double cutoff) {
        const Envelope amp{0.35, 0.8, 0.75, 0.9};
        const size_t f0 = Frame(t0), n = Frame(amp.Length(gate));
        for (int k = 0; k < count; ++k) {
            const double hz = NoteHz(notes[k]);
            for (int v = 0; v < 3; ++v) {
                // Each of the three voices per note has its own starting phase and filter, so no
                // two voices start in step.
                Oscillator osc(0.31 * v + 0.17 * k);
                Filter lp;
                // For v = 0, 1, 2 the detune is -0.09, 0 and +0.09 semitone, paired with pans
                // -0.7, 0 and 0.7.
                const double detune = std::pow(2.0, (v - 1) * 0.09 / 12.0);
                double l, r;
                PanGains((v - 1) * 0.7, l, r);
                double wobble = 1.0;
                for (size_t i = 0; i < n; ++i) {
                    const double t = double(i) / kSR;
                    // The 0.3 Hz cutoff wobble runs on show time t0 + t, so one pad picks up the
                    // sweep where the previous one left it. It is updated only every 64 samples.
                    if (i % 64 == 0)
                        wobble = 1.0 + 0.25 * std::sin(kTwoPi * 0.3 * (t0 + t) + k);
                    const double y =
                        lp.Process(osc.Saw(hz * detune, kSR), cutoff * wobble, 0.15, kSR).low * amp.At(t, gate) * gain;
                    pads.Add(f0 + i, y * l, y * r);
                    reverbSend.Add(f0 + i, y * l * 0.6, y * r * 0.6);
                }
            }
        }
    }

    void Pluck(double t0, int midi, double gain, double pan, double brightness) {
        Oscillator a, b;
        Filter lp;
        const Envelope amp{0.002, 0.16, 0.0, 0.05};
        // The gate is fixed at 0.22 s with sustain 0, so every pluck decays whatever its step
        // length.
        const size_t f0 = Frame(t0), n = Frame(amp.Length(0.22));
        const double hz = NoteHz(midi);
        double l, r;
        PanGains(pan, l, r);
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kSR;
            const double x = a.Pulse(hz, 0.3, kSR) * 0.5 + b.Saw(hz * 1.004, kSR) * 0.5;
            // Brightness 0.2 peaks the cutoff at 1350 Hz and 0.9 at 4850 Hz; both fall towards 350
            // Hz.
            const double cutoff = 350.0 + brightness * 5000.0 * std::exp(-t * 14.0);
            const double y = lp.Process(x, cutoff, 0.45, kSR).low * amp.At(t, 0.22) * gain;
            synths.Add(f0 + i, y * l, y * r);
            delaySend.Add(f0 + i, y * l * 0.5, y * r * 0.5);
            reverbSend.Add(f0 + i, y * l * 0.25, y * r * 0.25);
        }
    }

    void Lead(double t0, double gate, int midi, double gain) {
        Oscillator a(0.0), b(0.5);
        Filter lp;
        const Envelope amp{0.012, 0.3, 0.7, 0.18};
        const size_t f0 = Frame(t0), n = Frame(amp.Length(gate));
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kSR;
            // A vibrato of ±0.18 semitone at 5.5 Hz fades in between 0.15 s and 0.4 s, so short
            // notes stay straight.
            const double vibrato = std::pow(2.0, 0.18 / 12.0 * std::sin(kTwoPi * 5.5 * t) * Smoothstep(0.15, 0.4, t));
            const double hz = NoteHz(midi) * vibrato;
            // Two saws, detuned by ±0.3% and started half a cycle apart.
            const double x = a.Saw(hz * 1.003, kSR) * 0.5 + b.Saw(hz * 0.997, kSR) * 0.5;
            const double cutoff = 900.0 + 2600.0 * std::exp(-t * 5.0);
            const double y = lp.Process(x, cutoff, 0.3, kSR).low * amp.At(t, gate) * gain;
            synths.Add(f0 + i, y, y);
            delaySend.Add(f0 + i, y * 0.45, y * 0.45);
            reverbSend.Add(f0 + i, y * 0.4, y * 0.4);
        }
    }

    // Two-operator FM bell.
    void Bell(double t0, int midi, double gain, double pan) {
        const size_t f0 = Frame(t0), n = Frame(2.2);
        const double hz = NoteHz(midi);
        double l, r;
        PanGains(pan, l, r);
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kSR;
            // The modulation index decays from 2.2 at 3.5/s. The modulator runs at 3.5 times the
            // carrier, so its sidebands fall off the harmonic series and sound bell-like.
            const double index = 2.2 * std::exp(-t * 3.5);
            const double mod = std::sin(kTwoPi * hz * 3.5 * t) * index;
            const double y = std::sin(kTwoPi * hz * t + mod) * std::exp(-t * 2.3) * std::min(1.0, t * 300.0) * gain;
            synths.Add(f0 + i, y * l, y * r);
            delaySend.Add(f0 + i, y * l * 0.4, y * r * 0.4);
            reverbSend.Add(f0 + i, y * l * 0.6, y * r * 0.6);
        }
    }

private:
    Noise noise;
};

// Sixteenth-note arpeggio over a chord, two octaves, in one of two figures.
void Arpeggio(Song& s, double barStart, const Chord& c, double gain, double brightness, double end, int figure = 0) {
    // Each figure indexes the eight tones built below: 0-3 are the chord an octave up and 4-7 two
    // octaves up.
    static const int figures[2][16] = {{0, 1, 2, 3, 4, 3, 2, 1, 0, 2, 4, 6, 5, 3, 2, 1},
                                       {0, 4, 1, 5, 2, 6, 3, 7, 6, 3, 5, 2, 4, 1, 3, 0}};
    const int* order = figures[figure & 1];
    int tones[8];
    for (int i = 0; i < 4; ++i) {
        tones[i] = c.notes[i] + 12;
        tones[i + 4] = c.notes[i] + 24;
    }
    for (int step = 0; step < 16; ++step) {
        const double t = barStart + step * kStep;
        if (t >= end)
            break;
        // Steps 0, 4, 8 and 12 play at full gain and the rest at 0.75, while pan alternates
        // between -0.45 and 0.45.
        s.Pluck(t, tones[order[step]], gain * (step % 4 == 0 ? 1.0 : 0.75), (step % 2 ? 0.45 : -0.45), brightness);
    }
}

struct MelodyNote {
    double beat, length;
    int midi;
};
// Four bars over Am F C G.
const MelodyNote kMelody[] = {
    {0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 72},    {3, 1, 69},      {4, 1.5, 72}, {5.5, 0.5, 74}, {6, 2, 76},  {8, 1, 79},
    {9, 1, 76},   {10, 1, 74},    {11, 0.5, 72}, {11.5, 0.5, 74}, {12, 2, 71},  {14, 1, 74},    {15, 1, 67},
};

void Melody(Song& s, double phraseStart, double gain, double end, int transpose = 0) {
    for (const MelodyNote& n : kMelody) {
        const double t = phraseStart + n.beat * kBeat;
        if (t >= end)
            break;
        // The gate is 92% of the written length so repeated notes re-attack. Transposed phrases
        // play at 0.8 gain.
        s.Lead(t, n.length * kBeat * 0.92, n.midi + transpose, gain * (transpose ? 0.8 : 1.0));
    }
}

void Groove(Song& s, double barStart, int bar, double end, bool heavy) {
    for (int step = 0; step < 16; ++step) {
        const double t = barStart + step * kStep;
        if (t >= end)
            break;
        // Heavy bars have a kick on every beat, claps on steps 4 and 12, a closed hat on every
        // step and an open hat on steps 2, 6, 10 and 14.
        if (heavy) {
            if (step % 4 == 0)
                s.Kick(t, 0.95);
            if (step == 4 || step == 12)
                s.Clap(t, 0.55);
            s.Hat(t, step % 2 ? 0.12 : 0.2, false);
            if (step % 4 == 2)
                s.Hat(t, 0.16, true);
        } else {
            // Light bars have kicks on steps 0 and 10 plus step 7 in odd bars, snares on 4 and 12,
            // and an open hat on step 14 of odd bars.
            if (step == 0 || step == 10 || (bar % 2 == 1 && step == 7))
                s.Kick(t, 0.95);
            if (step == 4 || step == 12)
                s.Snare(t, 0.6);
            s.Hat(t, step % 2 ? 0.07 : 0.2, false);
            if (bar % 2 == 1 && step == 14)
                s.Hat(t, 0.14, true);
        }
    }
}

void BassLine(Song& s, double barStart, const Chord& c, double end, double drive) {
    // -1 is a rest and 12 plays an octave up. Notes last 1.6 steps, so each overlaps the next
    // step's note.
    static const int pattern[16] = {0, -1, 0, 12, 0, -1, 0, 12, 0, -1, 0, 12, 0, 12, 0, -1};
    for (int step = 0; step < 16; ++step) {
        const double t = barStart + step * kStep;
        if (t >= end)
            break;
        if (pattern[step] < 0)
            continue;
        s.Bass(t, kStep * 1.6, c.bass + pattern[step], 0.5, drive);
    }
}

void BuildUp(Song& s) {
    for (int m = -9; m <= -1; ++m) {
        const double start = kDrop + m * kBar;
        // Wraps negative bar numbers into 0..3: m = -9 gives kMain[3] (G), m = -4 gives Am, and m
        // = -1 gives G again, leading into the Am of MainSection's bar 0.
        const Chord& c = kMain[((m % 4) + 4) % 4];
        const double rise = double(m + 9) / 8.0;  // 0 .. 1 over the build-up
        s.Pad(start, kBar * 0.98, c.notes, 4, 0.05 + 0.04 * rise, 500.0 + 2500.0 * rise * rise);
        // Layers enter as m grows: the arpeggio from bar -6, bass and kicks from -4, and
        // eighth-note hats from -3.
        if (m >= -6)
            Arpeggio(s, start, c, 0.06 + 0.06 * rise, 0.2 + 0.6 * rise, kDrop);
        if (m >= -4) {
            s.Bass(start, kBar * 0.95, c.bass, 0.35, 0.3 * rise);
            for (int b = 0; b < 4; ++b)
                s.Kick(start + b * kBeat, 0.55 + 0.3 * rise);
        }
        if (m >= -3)
            for (int e = 0; e < 8; ++e)
                s.Hat(start + e * 2 * kStep, 0.08 + 0.08 * rise, false);
    }
    // Snare roll over the last two bars, doubling its rate.
    for (int step = 0; step < 32; ++step) {
        const double t = kDrop - 2 * kBar + step * kStep;
        // Quarter notes for the first bar, eighths for the next half bar and sixteenths for the
        // last half bar. Gain climbs from 0.2 towards 0.6.
        const int every = step < 16 ? 4 : (step < 24 ? 2 : 1);
        if (step % every == 0)
            s.Snare(t, 0.2 + 0.4 * step / 32.0);
    }
    s.Riser(kDrop - 4.0, kDrop, 0.5);
}

// A bar where drums and bass drop out under a riser, before a new section.
void BreakBar(Song& s, double b, const Chord& c, double end) {
    s.Pad(b, kBar * 0.98, c.notes, 4, 0.08, 2600.0);
    for (int e = 0; e < 8; ++e)
        s.Hat(b + e * 2 * kStep, 0.1, false);
    s.Riser(b, b + kBar, 0.45);
    Arpeggio(s, b, c, 0.09, 0.9, end);
}

// breakBar: a bar (or -1) where drums and bass drop out under a riser.
void MainSection(Song& s, double start, double end, bool lead, int breakBar) {
    s.Crash(start, 0.35);
    for (int bar = 0;; ++bar) {
        const double b = start + bar * kBar;
        if (b >= end)
            break;
        const Chord& c = kMain[bar % 4];
        // A lighter crash falls every eight bars and on the bar after a break, but never on bar 0,
        // which already has the crash above.
        if (bar > 0 && (bar % 8 == 0 || bar == breakBar + 1))
            s.Crash(b, 0.25);
        if (bar == breakBar) {
            BreakBar(s, b, c, end);
            continue;
        }
        Groove(s, b, bar, end, false);
        BassLine(s, b, c, end, 0.6);
        s.Pad(b, kBar * 0.98, c.notes, 4, 0.055, 1400.0 + 900.0 * std::sin(b * 0.4));
        // The morph (28-40 s) gets a sweeping arpeggio.
        const double sweep = (b > 27.5 && b < 40.5) ? 0.5 + 0.5 * std::sin((b - 27.5) * 1.2) : 0.55;
        // (bar / 8) % 2 switches the arpeggio figure every eight bars.
        Arpeggio(s, b, c, 0.075, sweep, end, (bar / 8) % 2);
        // Every other phrase of the lead an octave up.
        if (lead && bar % 4 == 0)
            Melody(s, b, 0.11, end, (bar / 4) % 2 ? 12 : 0);
    }
}

void Breakdown(Song& s, double start, double end) {
    s.Crash(start, 0.2);
    for (int bar = 0;; ++bar) {
        const double b = start + bar * kBar;
        if (b >= end)
            break;
        const Chord& c = kBreak[bar % 4];
        s.Pad(b, kBar * 0.98, c.notes, 4, 0.085, 2200.0);
        s.Bass(b, kBar * 0.95, c.bass, 0.4, 0.0);
        // Six bells per bar: the last three (k >= 3) sound an octave higher, and pan alternates by
        // ±0.6.
        static const int bellSteps[6] = {0, 3, 6, 8, 11, 14};
        for (int k = 0; k < 6; ++k) {
            const double t = b + bellSteps[k] * kStep;
            if (t < end)
                s.Bell(t, c.notes[k % 4] + 12 + (k >= 3 ? 12 : 0), 0.07, k % 2 ? 0.6 : -0.6);
        }
        // Hats join only from the fifth bar of the breakdown.
        if (bar >= 4)
            for (int step = 0; step < 16; ++step) {
                const double t = b + step * kStep;
                if (t < end)
                    s.Hat(t, step % 4 == 2 ? 0.14 : 0.05, false);
            }
    }
    s.Riser(end - 2.5, end, 0.35);
}

void Heavy(Song& s, double start, double end) {
    s.Crash(start, 0.4);
    for (int bar = 0;; ++bar) {
        const double b = start + bar * kBar;
        if (b >= end)
            break;
        const Chord& c = kMain[bar % 4];
        // Its last bar breaks, announcing the greetings.
        if (b + kBar >= end - 1e-6) {
            BreakBar(s, b, c, end);
            continue;
        }
        Groove(s, b, bar, end, true);
        BassLine(s, b, c, end, 1.2);
        s.Pad(b, kBar * 0.98, c.notes, 4, 0.05, 1800.0);
        Arpeggio(s, b, c, 0.08, 0.9, end, 1);
    }
}

// The last chord rings at full strength until the picture starts to fade
// and dies away with it, so the ending is as loud as the show until the fade
// rather than a decay that starts with the closing section.
void Ending(Song& s, double start) {
    // From 107.624 s the chord is held 2.376 s, up to the music fade start at 110 s.
    const double hold = kFadeStart - start;
    s.Crash(start, 0.45);
    s.Kick(start, 0.95);
    s.Bass(start, hold, kAm.bass, 0.5, 0.3);
    static const int chord[5] = {57, 60, 64, 71, 76};
    s.Pad(start, hold, chord, 5, 0.085, 2400.0);
    static const int bells[8] = {69, 72, 76, 79, 81, 84, 88, 81};
    // Eight bells on eighth notes, then three more an octave lower from 4 beats (1.5 s) in.
    for (int k = 0; k < 8; ++k)
        s.Bell(start + k * kBeat * 0.5, bells[k], 0.06, k % 2 ? 0.5 : -0.5);
    for (int k = 0; k < 3; ++k)
        s.Bell(start + 4 * kBeat + k * kBeat, bells[k + 2] - 12, 0.05, k % 2 ? -0.3 : 0.3);
}

// Level each stretch towards a steady loudness with a centred 1.5 s window,
// holding the gain once the fade begins so the fade stays a fade.
void Level(std::vector<double>& l, std::vector<double>& r) {
    const size_t n = l.size();
    // Prefix sums of the mean square of both channels, so each window's energy costs one
    // subtraction.
    std::vector<double> prefix(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + (l[i] * l[i] + r[i] * r[i]) * 0.5;
    const size_t half = Frame(0.75), hold = Frame(kFadeStart);
    const double target = 0.18;
    double gain = 1.0, held = 1.0;
    for (size_t i = 0; i < n; ++i) {
        // From Frame(110 s) on, the last computed gain is kept unchanged.
        if (i < hold) {
            // The window spans Frame(0.75) on each side, clipped at both ends of the signal.
            const size_t a = i > half ? i - half : 0, b = std::min(n, i + half);
            // The 1e-9 keeps silence from dividing by zero; there the wanted gain then clamps to
            // 2.
            const double rms = std::sqrt((prefix[b] - prefix[a]) / double(b - a)) + 1e-9;
            // Target 0.18 / rms is limited to 0.5..2: rms 0.09 wants 2, and rms 0.5 wants 0.36,
            // clamped to 0.5.
            const double want = std::clamp(target / rms, 0.5, 2.0);
            // A one-pole glide with a 0.05 s time constant, so the gain moves smoothly rather than
            // jumping to each sample's target.
            gain += (want - gain) * (1.0 / (0.05 * kSR));
            held = gain;
        } else {
            gain = held;
        }
        l[i] *= gain;
        r[i] *= gain;
    }
}

}  // namespace

std::vector<float> SynthesizeSoundtrack() {
    const size_t frames = Frame(show::kLength);
    Song s(frames + Frame(4.0));  // room for tails that pass the end

    BuildUp(s);
    // The sunrise gets a one-bar break just before it.
    MainSection(s, kDrop, show::kFractal, false, 15);
    // Eight bars, from 60 to 72 s.
    Breakdown(s, show::kFractal, show::kSpheres);
    Heavy(s, show::kSpheres, show::kGreetings);
    // 84 to 107.624 s spans 15.75 bars, so the pattern helpers' t >= end checks cut bar 15 short.
    MainSection(s, show::kGreetings, show::kClosing, true, -1);
    Ending(s, show::kClosing);
    // The second half of the opening carries the lead too, under the credits.
    for (double b = kDrop + 22 * kBar; b + 4 * kBar <= show::kFractal + 1e-9; b += 4 * kBar)
        Melody(s, b, 0.1, show::kFractal);

    // Kick-driven ducking of the sustained parts.
    std::vector<double> duck(s.pads.Frames(), 1.0);
    // Each kick pulls duck to 0.45 at its onset, and it recovers as 1 - 0.55 * exp(-10 t) over 0.3
    // s, reaching about 0.8 at 0.1 s. Overlapping kicks take the minimum. Drums, fx and the wet
    // return are not ducked.
    for (double k : s.kickTimes) {
        const size_t f0 = Frame(k), n = Frame(0.3);
        for (size_t i = 0; i < n && f0 + i < duck.size(); ++i)
            duck[f0 + i] = std::min(duck[f0 + i], 1.0 - 0.55 * std::exp(-double(i) / kSR * 10.0));
    }

    // Reverb and the ping-pong delay are both given this one wet bus, which is as long as the dry
    // buses.
    Stereo wet(s.pads.Frames());
    Reverb(s.reverbSend, wet, 0.85, 0.45, kSR);
    PingPongDelay(s.delaySend, wet, kBeat * 0.75, 0.45, kSR);

    std::vector<double> l(frames), r(frames);
    Filter dcl, dcr;
    // Only the first frames samples are mixed, so the tails in the 4 s margin are dropped.
    for (size_t i = 0; i < frames; ++i) {
        const double d = duck[i];
        double ml = s.drums.left[i] + s.bass.left[i] * d + (s.pads.left[i] + s.synths.left[i]) * d + s.fx.left[i] +
                    wet.left[i] * 0.7;
        double mr = s.drums.right[i] + s.bass.right[i] * d + (s.pads.right[i] + s.synths.right[i]) * d + s.fx.right[i] +
                    wet.right[i] * 0.7;
        // The high output of a 22 Hz filter removes DC and content below that from the mix.
        l[i] = dcl.Process(ml, 22.0, 0.0, kSR).high;
        r[i] = dcr.Process(mr, 22.0, 0.0, kSR).high;
    }
    Level(l, r);

    // Soft knee above 0.7, the fade of the closing picture, then a fixed
    // peak of -1 dBFS.
    double peak = 1e-9;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kSR;
        // fade runs from 1 at 110 s to 0 at 111.8 s.
        const double fade = 1.0 - Smoothstep(kFadeStart, show::kMusicFadeEnd, t);
        for (double* v : {&l[i], &r[i]}) {
            const double a = std::fabs(*v);
            // Above 0.7 the knee maps a to 0.7 + 0.3 tanh((a - 0.7) / 0.3), which never exceeds 1;
            // a = 1.0 becomes about 0.93.
            if (a > 0.7)
                *v = std::copysign(0.7 + 0.3 * std::tanh((a - 0.7) / 0.3), *v);
            *v *= fade;
            peak = std::max(peak, std::fabs(*v));
        }
    }
    // 0.89 is about -1 dBFS. Because peak starts at 1e-9, a silent render never divides by zero.
    const double scale = 0.89 / peak;
    // Interleaved as left then right for each frame.
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        out[2 * i] = float(l[i] * scale);
        out[2 * i + 1] = float(r[i] * scale);
    }
    return out;
}

}  // namespace author
