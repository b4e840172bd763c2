// Texture ids and sampling.
#include "platform/render/Texture.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {

// The counter is atomic, so textures constructed on different threads still get distinct ids; the
// first is 1.
uint64_t Texture::nextId() {
  static std::atomic<uint64_t> counter{1};
  return counter++;
}

Color Texture::pixel(int x, int y) const {
  // An empty image reads as opaque white; this also keeps the modulo below from dividing by zero.
  if (width <= 0 || height <= 0) return Color(1.0f);
  if (wrap == TextureWrap::Repeat) {
    // % keeps the dividend's sign, hence the second round: at width 4, x = -1 gives -1, then 3.
    x = ((x % width) + width) % width;
    y = ((y % height) + height) % height;
  } else {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
  }
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

Color Texture::sample(Vec2 uv) const {
  if (width <= 0 || height <= 0) return Color(1.0f);
  // v = 0 is the bottom row; pixel rows run from the top down.
  const float fx = uv.x * static_cast<float>(width) - 0.5f;
  // The half shift puts texel centres on whole numbers: at height 4, v = 0.125 gives row 3
  // exactly.
  const float fy = (1.0f - uv.y) * static_cast<float>(height) - 0.5f;
  // floor, not a bare cast: -0.5 must give -1 with weight 0.5, and pixel() then wraps or clamps
  // the index.
  const int x0 = static_cast<int>(std::floor(fx));
  const int y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0);
  const float ty = fy - static_cast<float>(y0);
  const Color top = glm::mix(pixel(x0, y0), pixel(x0 + 1, y0), tx);
  const Color bottom = glm::mix(pixel(x0, y0 + 1), pixel(x0 + 1, y0 + 1), tx);
  return glm::mix(top, bottom, ty);
}

}  // namespace platform
