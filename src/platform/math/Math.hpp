// Vector, rotation and colour types of the runtime, and the few scalar helpers
// that the engine's conventions need (Euler order, banker's rounding, float max).
//
// Coordinate conventions: y is up, x is right, z is forward; a camera looks along
// its local +z. Euler angles are in degrees and applied z first, then x, then y
// (about the world axes), so q = Ry * Rx * Rz. Reading angles back gives each
// component in [0, 360).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // red, green, blue, alpha in [0, 1]

// The largest finite single-precision value, used as "never" for times.
inline constexpr float kFloatMax = 3.4028235e38f;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

// Rotation from Euler angles in degrees (z, then x, then y).
Quat eulerToQuat(Vec3 degrees);
// Euler angles in degrees of a rotation, each component in [0, 360).
Vec3 quatToEuler(Quat q);
// Rotation of `degrees` about `axis` (need not be normalised; zero gives identity).
Quat angleAxis(float degrees, Vec3 axis);
// Unsigned angle in degrees between two vectors, 0 to 180 (0 when either is zero).
float angleBetween(Vec3 a, Vec3 b);
// Rotation whose forward (+z) points along `forward` and whose up is as close to `up` as possible.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);

// Clamp that tests the lower bound first: when the bounds cross (min > max)
// a value below min becomes min, anything else above max becomes max. Never
// undefined, unlike std::clamp with crossed bounds.
inline float clampMinFirst(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
float roundHalfEven(float value);

// Unit vector of v, or zero when v is (nearly) zero.
Vec3 normalizedOrZero(Vec3 v);
// v scaled to `length` (zero stays zero).
Vec3 withLength(Vec3 v, float length);

}  // namespace platform
