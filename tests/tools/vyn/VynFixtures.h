#pragma once
// Fixture documents for the vyn tests, as JSON texts.

#include <string>

namespace fixtures {

// A red-and-green square of half size 14.4338 at the origin seen through the
// default camera (distance 50, 60 degree field of view): it covers the middle
// half of the picture's height and, at aspect 2, the middle quarter of its
// width. Its green is a tenth of the show time (a Time node through a stub).
std::string SquareScene();

// The two-stub example of the shader builder (a "wave" stub feeding the
// "tint" stub's amount, a texture on its image) on the fragment stage of a
// pass named "tinted", a "place" vertex stub that writes the texture
// coordinate "tint" reads; then a Float node, and a second,
// unnamed pass with the same vertex stub and a "flat" fragment stub.
std::string TwoPasses();

}  // namespace fixtures
