// Key sorting and Hermite evaluation of animation curves.
#include "platform/math/Curve.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
  std::stable_sort(m_keys.begin(), m_keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  const float span = t1 - t0;
  // Equal times make a jump; the slope is then never used.
  const float slope = span != 0.0f ? (v1 - v0) / span : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::constant(float value) { return AnimationCurve({{0.0f, value, 0.0f, 0.0f}}); }

const std::vector<Keyframe>& AnimationCurve::keys() const { return m_keys; }

float AnimationCurve::evaluate(float t) const {
  if (m_keys.empty()) return 0.0f;
  // Written as !(t > first) so that NaN also takes the first value.
  if (!(t > m_keys.front().time)) return m_keys.front().value;
  if (t >= m_keys.back().time) return m_keys.back().value;

  // k0 is the last key at or before t, k1 the first after it, so d > 0.
  const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), t,
                                     [](float time, const Keyframe& key) { return time < key.time; });
  const Keyframe& k0 = *(next - 1);
  const Keyframe& k1 = *next;
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  const float d = k1.time - k0.time;
  const float s = (t - k0.time) / d;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * d * k0.outTangent + h01 * k1.value + h11 * d * k1.inTangent;
}

}  // namespace platform
