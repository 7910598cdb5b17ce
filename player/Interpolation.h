#pragma once
// How a curve runs from one key to the next, set on the key that starts the
// segment. u runs from 0 at the first key to 1 at the next; y0, y1 are their
// values:
//
//   hermite   the cubic through both keys with slopes from their neighbours
//             (Catmull-Rom); may overshoot the keys between a rise and a hold
//   linear    y0 + (y1 - y0) u
//   step      y0 until the next key
//   smooth    y0 + (y1 - y0) u^2 (3 - 2u)
//   ramp      y0 + (y1 - y0) u^2, accelerating into the next key
//   monotone  hermite with its slopes limited (Fritsch-Carlson), so the
//             segment never leaves [min(y0, y1), max(y0, y1)]
//
// The sync-tracker protocol numbers four of them: 0 step, 1 linear, 2
// smooth, 3 ramp.

#include <cstdint>
#include <optional>
#include <string_view>

enum class Interpolation : std::uint8_t { Hermite, Linear, Step, Smooth, Ramp, Monotone };

inline constexpr Interpolation AllInterpolations[] = {Interpolation::Hermite, Interpolation::Linear,
                                                      Interpolation::Step,    Interpolation::Smooth,
                                                      Interpolation::Ramp,    Interpolation::Monotone};

// "hermite", "linear", ... as the timeline file spells them.
const char* InterpolationName(Interpolation interpolation);
// The interpolation of that name, or none.
std::optional<Interpolation> InterpolationNamed(std::string_view name);
