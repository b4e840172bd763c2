// The icons and sprites, drawn by coverage of signed distances.
#include "appearance/looks/IconAndSpriteLooks.hpp"

#include <cstdio>
#include <utility>

namespace accretion::looks {

namespace {

constexpr int kIconSize = 64;

// Coverage of a shape edge `distance` pixels outside it (negative inside),
// antialiased over about one pixel.
float coverage(float distance, float softness = 1.0f) { return saturate(0.5f - distance / softness); }

template <class Shape>
TexturePtr sprite(std::string name, int width, int height, Shape shape, bool mipmaps) {
  auto texture = makeTexture(std::move(name), width, height, shape, TextureWrap::Clamp);
  // Nobody shares the new texture yet, so its flag may still change.
  std::const_pointer_cast<platform::Texture>(texture)->mipmaps = mipmaps;
  return texture;
}

// Pixel centre relative to the centre of a square sprite, in units where the
// sprite's edge is at distance 1.
Vec2 centred(int x, int y, int size) {
  const float half = static_cast<float>(size) * 0.5f;
  return {(static_cast<float>(x) + 0.5f - half) / half, (half - static_cast<float>(y) - 0.5f) / half};
}

TexturePtr discIcon(std::string name, Color fill, Color rim) {
  const float pixel = 2.0f / static_cast<float>(kIconSize);
  return sprite(
      std::move(name), kIconSize, kIconSize,
      [&](int x, int y) {
        const float r = glm::length(centred(x, y, kIconSize));
        const float inside = coverage((r - 0.94f) / pixel);
        // A gentle dome inside, then the rim band.
        Color c = shade(fill, 0.85f + 0.15f * (1.0f - r * r));
        c = mix(c, rim, smooth(0.7f, 0.82f, r));
        c.a = fill.a * inside;
        return c;
      },
      true);
}

}  // namespace

TexturePtr iconPlanet(Look& look) { return discIcon(look.name, Color(0.8f, 0.8f, 0.8f, 1.0f), Color(1.0f)); }

TexturePtr iconStar(Look& look) {
  return sprite(
      look.name, kIconSize, kIconSize,
      [&](int x, int y) {
        const Vec2 p = centred(x, y, kIconSize);
        const float r = glm::length(p);
        const float core = coverage((r - 0.38f) / (2.0f / kIconSize));
        const float glow = std::pow(saturate(1.0f - r), 2.0f) * 0.7f;
        // Four soft rays along the axes.
        const float rays = (std::exp(-std::fabs(p.x) * 28.0f) + std::exp(-std::fabs(p.y) * 28.0f)) * saturate(1.0f - r);
        return Color(1.0f, 1.0f, 1.0f, saturate(core + glow + rays));
      },
      true);
}

TexturePtr iconBlackhole(Look& look) {
  return sprite(
      look.name, kIconSize, kIconSize,
      [&](int x, int y) {
        const float r = glm::length(centred(x, y, kIconSize));
        const float pixel = 2.0f / kIconSize;
        const float ring = std::exp(-std::pow((r - 0.72f) / 0.09f, 2.0f));
        const float halo = std::pow(saturate(1.0f - r), 1.5f) * 0.5f;
        const float core = coverage((r - 0.6f) / pixel);
        const float bright = saturate(ring);
        Color c = mix(Color(0.0f, 0.0f, 0.0f, 1.0f), Color(1.0f), bright);
        c.a = saturate(std::max(core, ring + halo * (r > 0.6f ? 1.0f : 0.0f)));
        return c;
      },
      true);
}

TexturePtr uiWhite(Look& look) {
  return sprite(
      look.name, 4, 4, [](int, int) { return Color(1.0f); }, false);
}

TexturePtr uiRounded(Look& look) {
  return sprite(
      look.name, 64, 64,
      [](int x, int y) {
        // Signed distance to a rounded rectangle filling the sprite.
        const Vec2 p{static_cast<float>(x) + 0.5f - 32.0f, static_cast<float>(y) + 0.5f - 32.0f};
        const float radius = 16.0f;
        const Vec2 q = glm::abs(p) - Vec2(32.0f - radius);
        const float distance = glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
        return Color(1.0f, 1.0f, 1.0f, coverage(distance));
      },
      false);
}

TexturePtr uiCircle(Look& look) {
  return sprite(
      look.name, 64, 64,
      [](int x, int y) {
        const float r = glm::length(centred(x, y, 64)) * 32.0f;
        return Color(1.0f, 1.0f, 1.0f, coverage(r - 31.5f));
      },
      false);
}

TexturePtr uiHitRing(Look& look) {
  return sprite(
      look.name, 64, 64,
      [](int x, int y) {
        // A band a tenth of the radius wide, just inside the edge.
        const float r = glm::length(centred(x, y, 64)) * 32.0f;
        return Color(1.0f, 1.0f, 1.0f, coverage(std::fabs(r - 28.0f) - 2.5f));
      },
      false);
}

TexturePtr uiGlow(Look& look) {
  return sprite(
      look.name, 64, 64,
      [](int x, int y) {
        const float r = glm::length(centred(x, y, 64));
        const float falloff = saturate(1.0f - r);
        return Color(1.0f, 1.0f, 1.0f, std::pow(falloff, 1.6f));
      },
      false);
}

TexturePtr uiArrowHead(Look& look) {
  return sprite(
      look.name, 64, 64,
      [](int x, int y) {
        // Tip at the middle of the left edge, base along the right edge.
        const float px = static_cast<float>(x) + 0.5f, py = std::fabs(static_cast<float>(y) + 0.5f - 32.0f);
        const float slope = 32.0f / 63.0f;
        const float edge = (py - px * slope) / std::sqrt(1.0f + slope * slope);  // distance past the slanted side
        const float right = px - 64.0f;
        return Color(1.0f, 1.0f, 1.0f, coverage(std::max(edge, right)));
      },
      false);
}

TexturePtr uiArrowBody(Look& look) {
  return sprite(
      look.name, 32, 16,
      [](int, int y) {
        const float py = std::fabs(static_cast<float>(y) + 0.5f - 8.0f);
        return Color(1.0f, 1.0f, 1.0f, coverage(py - 6.5f, 1.5f));
      },
      false);
}

uint32_t packColor(Color color) {
  uint32_t packed = 0;
  for (int i = 0; i < 4; ++i) packed = (packed << 8) | static_cast<uint32_t>(saturate(color[i]) * 255.0f + 0.5f);
  return packed;
}

TexturePtr tintedIcon(uint32_t rgba) {
  char name[32];
  std::snprintf(name, sizeof name, "icon/#%08X", static_cast<unsigned>(rgba));
  Color fill;
  for (int i = 0; i < 4; ++i) fill[i] = static_cast<float>((rgba >> (24 - 8 * i)) & 0xff) / 255.0f;
  const Color rim = mix(fill, Color(1.0f), 0.5f);
  return discIcon(name, Color(glm::vec3(fill) * 0.85f, fill.a), Color(glm::vec3(rim), fill.a));
}

}  // namespace accretion::looks
