// Keyframed float curves (cubic Hermite between keys), as authored for animation and tuning.
#pragma once

#include <vector>

namespace platform {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at this key (value per unit of time)
  float outTangent = 0;  // slope leaving this key
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// A curve through its keys, kept sorted by time (keys with equal times keep
// their given order; key times must not be NaN). evaluate(t):
//   - no keys: 0; one key: its value;
//   - t at or before the first key (or NaN): the first value; at or after the
//     last key: the last value (no extrapolation);
//   - between keys k0 and k1: cubic Hermite with the tangents scaled by the
//     segment's length, d = k1.time - k0.time. If k0.outTangent or
//     k1.inTangent is infinite, the segment is a step holding k0's value.
// Evaluation allocates nothing.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Two keys whose tangents are the slope between them: a straight line.
  static AnimationCurve linear(float t0, float v0, float t1, float v1);
  // One key at time 0.
  static AnimationCurve constant(float value);

  const std::vector<Keyframe>& keys() const;
  float evaluate(float t) const;

 private:
  std::vector<Keyframe> m_keys;
};

}  // namespace platform
