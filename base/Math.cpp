/*
 * Builds the matrices and quaternions that Math.h declares, with trigonometry evaluated in double
 * precision and rounded to float. Matrices are row-major and act on column vectors. Zero and
 * Identity give the starting point, so elements a builder leaves alone are defined.
 */
#include "Math.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
float Tan(float a) { return static_cast<float>(std::tan(static_cast<double>(a))); }

// Only bit 31 changes, so a NaN keeps its payload bits.
float FlipSign(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    bits ^= 0x80000000u;
    std::memcpy(&f, &bits, sizeof bits);
    return f;
}

mat4 Zero() {
    mat4 r;
    for (float& e : r.m)
        e = 0.0f;
    return r;
}

}  // namespace

vec3 Negate(const vec3& v) { return vec3(FlipSign(v.x), FlipSign(v.y), FlipSign(v.z)); }

mat4 Identity() {
    mat4 r = Zero();
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

mat4 Translation(const vec3& t) {
    mat4 r = Identity();
    // Transform of (0,0,0,1) by Translation(1,2,3) gives (1,2,3,1); a direction with w = 0 is not
    // moved.
    r.m[3] = t.x;
    r.m[7] = t.y;
    r.m[11] = t.z;
    return r;
}

mat4 RotationAxisAngle(float angle, const vec3& axis) {
    const float s = Sin(angle), c = Cos(angle), g = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    mat4 r = Identity();
    // Here g = 1 - cos. For angle π/2 about (0,0,1): c = 0 and s = 1, so column 0 becomes (0,1,0),
    // and the X axis turns onto Y.
    r(0, 0) = x * x * g + c;
    r(0, 1) = x * y * g - z * s;
    r(0, 2) = x * z * g + y * s;
    r(1, 0) = x * y * g + z * s;
    r(1, 1) = y * y * g + c;
    r(1, 2) = y * z * g - x * s;
    r(2, 0) = x * z * g - y * s;
    r(2, 1) = y * z * g + x * s;
    r(2, 2) = z * z * g + c;
    return r;
}

quat QuaternionFromEuler(float ax, float ay, float az) {
    // Half angles, because a quaternion holds a rotation by θ as cos(θ/2) and sin(θ/2) times the
    // axis.
    const float s1 = Sin(ax / 2), c1 = Cos(ax / 2);
    const float s2 = Sin(ay / 2), c2 = Cos(ay / 2);
    const float s3 = Sin(az / 2), c3 = Cos(az / 2);
    quat q;
    q.w = c1 * c2 * c3 + s1 * s2 * s3;
    q.x = s1 * c2 * c3 - c1 * s2 * s3;
    q.y = c1 * s2 * c3 + s1 * c2 * s3;
    q.z = c1 * c2 * s3 - s1 * s2 * c3;
    return q;
}

mat4 RotationFromQuaternion(const quat& q) {
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    mat4 r = Identity();
    // The diagonal uses w² + x² - y² - z², not 1 - 2(y² + z²). A quaternion (2,0,0,0) therefore
    // gives 4 times the identity in the upper 3x3.
    r(0, 0) = w * w + x * x - y * y - z * z;
    r(0, 1) = 2 * (x * y - w * z);
    r(0, 2) = 2 * (x * z + w * y);
    r(1, 0) = 2 * (x * y + w * z);
    r(1, 1) = w * w - x * x + y * y - z * z;
    r(1, 2) = 2 * (y * z - w * x);
    r(2, 0) = 2 * (x * z - w * y);
    r(2, 1) = 2 * (y * z + w * x);
    r(2, 2) = w * w - x * x - y * y + z * z;
    return r;
}

mat4 Perspective(float fovY, float aspect, float nearZ, float farZ) {
    const float f = 1.0f / Tan(fovY / 2);
    mat4 r = Zero();
    r.m[0] = f / aspect;
    r.m[5] = f;
    // With near 1 and far 3, m[10] = -2 and m[11] = -3. z = -1 maps to -1/1 = -1, and z = -3 maps
    // to 3/3 = +1. m[14] puts -z into w for that divide.
    r.m[10] = (farZ + nearZ) / (nearZ - farZ);
    r.m[11] = 2 * farZ * nearZ / (nearZ - farZ);
    r.m[14] = -1.0f;
    return r;
}

mat4 Multiply(const mat4& a, const mat4& b) {
    mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a(i, k) * b(k, j);
            r(i, j) = sum;
        }
    return r;
}

vec4 Transform(const mat4& m, const vec4& v) {
    return vec4(m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z + m(0, 3) * v.w,
                m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z + m(1, 3) * v.w,
                m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z + m(2, 3) * v.w,
                m(3, 0) * v.x + m(3, 1) * v.y + m(3, 2) * v.z + m(3, 3) * v.w);
}
