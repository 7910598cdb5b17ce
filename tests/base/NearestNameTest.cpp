// "Did you mean": which known name a mistyped one gets, and when none.

#include "base/NearestName.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr std::array<std::string_view, 9> Classes{
    "Box Mesh", "Camera", "Float", "Floats To Vec3", "Scene", "Sphere Mesh", "Stub", "Texture", "Text"};

TEST(NearestName, FindsTheLikelyMeaningOrNothing) {
    const struct {
        std::string_view word;
        std::string_view expected;
    } cases[] = {
        {"Stubb", "Stub"},                     // one inserted
        {"Texure", "Texture"},                 // one left out
        {"Sceen", "Scene"},                    // neighbours swapped
        {"floats to vec3", "Floats To Vec3"},  // case only
        {"Sphere", "Sphere Mesh"},             // the start of a name
        {"Camrea", "Camera"},
        {"Tex", "Text"},  // a prefix of two: the nearer by edits
        {"Mesh", ""},     // far from every name
        {"Xyz", ""},
        {"", ""},
        {"Stub", ""},                        // a known name is not misspelt
        {"Flaot To Vec", "Floats To Vec3"},  // three edits in twelve characters
        {"Float To Mat4", ""},               // five are too many
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestName(c.word, Classes), c.expected) << c.word;
}

TEST(NearestName, OfEqualDistancesTheFirstWins) {
    constexpr std::array<std::string_view, 2> keys{"rows", "rods"};
    EXPECT_EQ(NearestName("rowds", keys), "rows");
}

}  // namespace
