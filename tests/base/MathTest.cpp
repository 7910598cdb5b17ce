/*
 * Checks the matrix and vector helpers against results worked out by hand: translation, axis
 * rotation, Euler-angle quaternions, perspective projection, negation and multiplication. The
 * expected values pin down the layout: translation sits in elements 3, 7 and 11, and the
 * projection's bottom row is (0, 0, -1, 0). Together these show that matrices act on column
 * vectors stored row by row.
 */
#include "base/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compares each component against an absolute tolerance rather than testing for exact equality,
// because sin and cos results carry rounding.
void ExpectNear(const vec4& want, const vec4& got, float eps = 1e-5f) {
    EXPECT_NEAR(want.x, got.x, eps);
    EXPECT_NEAR(want.y, got.y, eps);
    EXPECT_NEAR(want.z, got.z, eps);
    EXPECT_NEAR(want.w, got.w, eps);
}

}  // namespace

TEST(Math, TranslationTimesRotationMovesTheRotatedPoint) {
    const float theta = 0.7f;
    const vec3 t(2, -3, 5);
    // The rotation is applied to the point first and the translation second. (1,0,0) turns to (cos
    // 0.7, sin 0.7, 0), about (0.765, 0.644, 0), and then moves to about (2.765, -2.356, 5).
    mat4 m = Multiply(Translation(t), RotationAxisAngle(theta, vec3(0, 0, 1)));
    ExpectNear(vec4(std::cos(theta) + 2, std::sin(theta) - 3, 5, 1), Transform(m, vec4(1, 0, 0, 1)));
    EXPECT_EQ(2.0f, m.m[3]);  // translation in elements 3, 7, 11
    EXPECT_EQ(-3.0f, m.m[7]);
    EXPECT_EQ(5.0f, m.m[11]);
}

TEST(Math, RotationAboutXTurnsYIntoZ) {
    // w is 0, so this is a direction and any translation would not affect it. A quarter turn about
    // +x sends +y to +z, as in a right-handed rotation.
    ExpectNear(vec4(0, 0, 1, 0), Transform(RotationAxisAngle(3.14159265f / 2, vec3(1, 0, 0)), vec4(0, 1, 0, 0)));
}

TEST(Math, QuaternionOfZAngleMatchesAxisRotation) {
    for (float theta : {0.0f, 0.3f, 1.5f, -2.2f}) {
        // The angles include zero, a negative angle and one past a quarter turn, so sign and
        // quadrant handling are both covered. Every one of the 16 elements must agree.
        mat4 q = RotationFromQuaternion(QuaternionFromEuler(0, 0, theta));
        mat4 r = RotationAxisAngle(theta, vec3(0, 0, 1));
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(r.m[k], q.m[k], 1e-6f) << "theta " << theta << " element " << k;
    }
}

TEST(Math, EulerAppliesXThenYThenZ) {
    const float ax = 0.4f, ay = -0.9f, az = 1.3f;
    mat4 q = RotationFromQuaternion(QuaternionFromEuler(ax, ay, az));
    // The product Rz·Ry·Rx applied to a column vector rotates about x first and z last. That is
    // the order the quaternion has to reproduce.
    mat4 r = Multiply(RotationAxisAngle(az, vec3(0, 0, 1)),
                      Multiply(RotationAxisAngle(ay, vec3(0, 1, 0)), RotationAxisAngle(ax, vec3(1, 0, 0))));
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(r.m[k], q.m[k], 1e-5f) << k;
}

TEST(Math, PerspectiveMapsNearAndFarToClipDepthEnds) {
    mat4 p = Perspective(3.14159265f / 3, 16.0f / 9.0f, 1, 1000);
    // With row 3 equal to (0,0,-1,0), clip w is -z: 1 at the near plane and 1000 at the far one.
    // The depth z/w should come out as -1 and +1, and the far plane gets a looser tolerance.
    vec4 n = Transform(p, vec4(0, 0, -1, 1));
    vec4 f = Transform(p, vec4(0, 0, -1000, 1));
    EXPECT_NEAR(-1.0f, n.z / n.w, 1e-5f);
    EXPECT_NEAR(1.0f, f.z / f.w, 1e-4f);
    EXPECT_EQ(0.0f, p.m[15]);
    EXPECT_EQ(-1.0f, p.m[14]);
}

TEST(Math, NegateFlipsSignBits) {
    // The x component must come out as -0.0. Computing 0 - x would give +0.0, so signbit tells the
    // two approaches apart.
    vec3 n = Negate(vec3(0, 1, -2));
    EXPECT_TRUE(std::signbit(n.x));
    EXPECT_EQ(-1.0f, n.y);
    EXPECT_EQ(2.0f, n.z);
}

TEST(Math, MultiplyLeavesOperandsAndIdentityIsNeutral) {
    mat4 a = RotationAxisAngle(0.5f, vec3(0, 1, 0));
    mat4 copy = a;
    // Exact comparisons: `copy` shows that Multiply did not write into `a`, and `r` shows that the
    // identity leaves every element unchanged.
    mat4 r = Multiply(a, Identity());
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(copy.m[k], a.m[k]);
        EXPECT_EQ(a.m[k], r.m[k]);
    }
}
