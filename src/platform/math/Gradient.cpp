// Sorting and piecewise-linear evaluation of gradients.
#include "platform/math/Gradient.hpp"

#include <algorithm>

namespace platform {

namespace {

template <class Key>
void sortByTime(std::vector<Key>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Linear blend of `get(key)` between the keys around t; callers handle no keys.
template <class Key, class Get>
auto blend(const std::vector<Key>& keys, float t, Get get) {
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  // k0 is the last key at or before t, k1 the first after it, so their times differ.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Key& key) { return time < key.time; });
  const Key& k0 = *(next - 1);
  const Key& k1 = *next;
  return glm::mix(get(k0), get(k1), (t - k0.time) / (k1.time - k0.time));
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
    : m_colorKeys(std::move(colorKeys)), m_alphaKeys(std::move(alphaKeys)) {
  sortByTime(m_colorKeys);
  sortByTime(m_alphaKeys);
}

Gradient Gradient::solid(Color color) { return Gradient({{color, 0.0f}}, {{color.a, 0.0f}}); }

Gradient Gradient::twoColor(Color from, Color to) {
  return Gradient({{from, 0.0f}, {to, 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}});
}

const std::vector<GradientColorKey>& Gradient::colorKeys() const { return m_colorKeys; }

const std::vector<GradientAlphaKey>& Gradient::alphaKeys() const { return m_alphaKeys; }

Color Gradient::evaluate(float t) const {
  // Written so that NaN also lands on 0.
  const float clamped = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
  const Vec3 rgb = m_colorKeys.empty()
                       ? Vec3{1.0f}
                       : blend(m_colorKeys, clamped, [](const GradientColorKey& key) { return Vec3{key.color}; });
  const float alpha =
      m_alphaKeys.empty() ? 1.0f : blend(m_alphaKeys, clamped, [](const GradientAlphaKey& key) { return key.alpha; });
  return {rgb, alpha};
}

}  // namespace platform
