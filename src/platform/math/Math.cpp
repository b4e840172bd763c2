// Euler conversions in the runtime's one convention, and scalar helpers.
#include "platform/math/Math.hpp"

#include "platform/math/PortableMath.hpp"

#include <cmath>

namespace platform {

namespace {

float wrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // fmod of a tiny negative value can round back up to exactly 360.
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped == 0.0f ? 0.0f : wrapped;  // never -0
}

// glm's angleAxis with the portable sine and cosine; `axis` is a unit vector.
Quat turnAbout(float radians, Vec3 axis) {
  const float half = radians * 0.5f;
  return Quat{portable::cos(half), axis * portable::sin(half)};
}

}  // namespace

Quat eulerToQuat(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = turnAbout(r.x, kRight);
  const Quat qy = turnAbout(r.y, kUp);
  const Quat qz = turnAbout(r.z, kForward);
  return qy * qx * qz;
}

Vec3 quatToEuler(Quat q) {
  // R = Ry(y) * Rx(x) * Rz(z); with glm's column-major m[col][row]:
  //   sin(x) = -R(1,2), y = atan2(R(0,2), R(2,2)), z = atan2(R(1,0), R(1,1)).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  const float sinX = glm::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = portable::asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  if (std::fabs(sinX) < 0.9999995f) {
    y = portable::atan2(at(0, 2), at(2, 2));
    z = portable::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: the z turn folds into y; report it as y alone.
    y = portable::atan2(-at(2, 0), at(0, 0));
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat angleAxis(float degrees, Vec3 axis) {
  const float length = glm::length(axis);
  if (length <= 0.0f) return Quat{1.0f, 0.0f, 0.0f, 0.0f};
  return turnAbout(glm::radians(degrees), axis / length);
}

float angleBetween(Vec3 a, Vec3 b) {
  const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denominator < 1e-15f) return 0.0f;
  const float cosine = glm::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
  return glm::degrees(portable::acos(cosine));
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = normalizedOrZero(forward);
  if (f == Vec3{0.0f}) return Quat{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 right = glm::cross(up, f);
  if (glm::dot(right, right) < 1e-12f) {
    // Looking straight along `up`: any right axis perpendicular to f will do.
    right = glm::cross(std::fabs(f.x) < 0.9f ? kRight : kForward, f);
  }
  right = glm::normalize(right);
  const Vec3 trueUp = glm::cross(f, right);
  glm::mat3 basis;
  basis[0] = right;
  basis[1] = trueUp;
  basis[2] = f;
  return glm::normalize(glm::quat_cast(basis));
}

float roundHalfEven(float value) { return std::nearbyint(value); }

Vec3 normalizedOrZero(Vec3 v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : Vec3{0.0f};
}

Vec3 withLength(Vec3 v, float length) { return normalizedOrZero(v) * length; }

}  // namespace platform
