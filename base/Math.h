#pragma once
// Vectors, quaternions and 4x4 matrices in 32-bit floats, with OpenGL's
// conventions: right-handed, the camera looking down -Z, clip depth -1..+1.
//
// A mat4 is stored row by row (element k is row k / 4, column k % 4) and acts
// on column vectors, so translations sit in elements 3, 7 and 11. It reaches
// OpenGL untransposed; shaders therefore see it transposed.
// Trigonometry is evaluated in double precision and rounded to float.
//
// What this does NOT do: normalise axes or quaternions, or initialise values
// built without arguments.

struct vec2 {
    float x, y;
    vec2() = default;
    constexpr vec2(float x_, float y_) : x(x_), y(y_) {}
};

struct vec3 {
    float x, y, z;
    vec3() = default;
    constexpr vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

struct vec4 {
    float x, y, z, w;
    vec4() = default;
    constexpr vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};

struct quat {
    float w, x, y, z;  // scalar part first
};

struct mat4 {
    float m[16];  // row-major: m[row * 4 + column]
    float& operator()(int row, int column) { return m[row * 4 + column]; }
    float operator()(int row, int column) const { return m[row * 4 + column]; }
};

inline bool operator==(const vec2& a, const vec2& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const vec3& a, const vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator==(const vec4& a, const vec4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// (-x, -y, -z) by flipping sign bits, so 0 becomes -0.
vec3 Negate(const vec3& v);

mat4 Identity();
mat4 Translation(const vec3& t);
// Counter-clockwise looking from the axis tip towards the origin; the axis is
// used as given.
mat4 RotationAxisAngle(float angle, const vec3& axis);
// Rotation about X by ax, then Y by ay, then Z by az (matrix Rz * Ry * Rx).
quat QuaternionFromEuler(float ax, float ay, float az);
// A non-unit quaternion also scales.
mat4 RotationFromQuaternion(const quat& q);
// fovY is the full vertical angle in radians.
mat4 Perspective(float fovY, float aspect, float nearZ, float farZ);
// a * b: applied to column vectors, b acts first.
mat4 Multiply(const mat4& a, const mat4& b);
// M * v for a column vector.
vec4 Transform(const mat4& m, const vec4& v);
