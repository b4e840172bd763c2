// Colour gradients over [0, 1]: rgb keys and alpha keys blended separately.
#pragma once

#include "platform/math/Math.hpp"

#include <vector>

namespace platform {

struct GradientColorKey {
  Color color{1.0f, 1.0f, 1.0f, 1.0f};  // alpha is ignored: alpha keys carry opacity
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

// Keys are sorted by time at construction (equal times keep their order; times
// must not be NaN). evaluate(t) clamps t to [0, 1] (NaN counts as 0), blends
// rgb linearly between the colour keys around t and alpha linearly between the
// alpha keys around t, and holds the first / last key outside the keys' range.
// No colour keys gives white, no alpha keys gives alpha 1. Allocates nothing.
class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  // `color` everywhere, alpha included.
  static Gradient solid(Color color);
  // From `from` at 0 to `to` at 1, alpha included.
  static Gradient twoColor(Color from, Color to);

  const std::vector<GradientColorKey>& colorKeys() const;
  const std::vector<GradientAlphaKey>& alphaKeys() const;
  Color evaluate(float t) const;

 private:
  std::vector<GradientColorKey> m_colorKeys;
  std::vector<GradientAlphaKey> m_alphaKeys;
};

}  // namespace platform
