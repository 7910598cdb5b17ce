/*
 * Converts each interpolation to the name the timeline file uses, and a name back to its
 * interpolation.
 */
#include "player/Interpolation.h"

const char* InterpolationName(Interpolation interpolation) {
    switch (interpolation) {
    case Interpolation::Linear:
        return "linear";
    case Interpolation::Step:
        return "step";
    case Interpolation::Smooth:
        return "smooth";
    case Interpolation::Ramp:
        return "ramp";
    case Interpolation::Monotone:
        return "monotone";
    case Interpolation::Hermite:
        // Hermite, and any value outside the enum, falls through to the return below.
        break;
    }
    return "hermite";
}

std::optional<Interpolation> InterpolationNamed(std::string_view name) {
    // An exact, case-sensitive match against each name: "Linear" finds none.
    for (Interpolation interpolation : AllInterpolations)
        if (name == InterpolationName(interpolation))
            return interpolation;
    return std::nullopt;
}
