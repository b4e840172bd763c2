// A tiny software renderer for palette icons.
#include "scenes/ToolIcons.hpp"

#include "platform/data/Resources.hpp"
#include "platform/render/Material.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace accretion {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

namespace {

// Paints palette icons on the CPU, pixel by pixel. renderToolIcon turns a palette row into a list
// of looks with their textures resolved, and renderIcon composites each look in the order glow,
// far half of the ring, sphere, near half of the ring. The colour helpers take a point in icon
// units and return a fully transparent colour where they draw nothing, which over() blends without
// changing the pixel.
constexpr float kPi = std::numbers::pi_v<float>;
// The ring plane is seen from above at this slant: the ellipse's height over width.
constexpr float kRingSlant = 0.34f;
constexpr float kRingInner = 1.25f;  // of the sphere's radius
constexpr float kRingOuter = 2.1f;

// Blends with straight alpha: each colour is weighted by its coverage, then the sum is divided by
// the combined alpha. Red at alpha 0.5 over opaque blue gives alpha 0.5 + 1 * 0.5 = 1 and an even
// mix.
Color over(Color below, Color above) {
  const float alpha = above.a + below.a * (1.0f - above.a);
  // With both layers empty the division below would be by zero.
  if (alpha <= 0.0f) return Color{0.0f};
  const Vec3 rgb = (Vec3(above) * above.a + Vec3(below) * below.a * (1.0f - above.a)) / alpha;
  return {rgb, alpha};
}

// A cheap, stable noise for rough outlines.
float wobble(float angle) {
  // Whole multiples of the angle let the outline close where atan2 jumps from pi to -pi. The
  // amplitudes add up to 0.16, so the limit stays within 0.84 and 1.16.
  return 0.08f * std::sin(3.0f * angle + 0.7f) + 0.05f * std::sin(7.0f * angle + 2.1f) +
         0.03f * std::sin(13.0f * angle + 0.3f);
}

Color sphereColor(const BodyIconLook& look, Vec2 p, bool& inside) {
  const Vec2 local = (p - look.centre) / look.radius;
  float limit = 1.0f;
  if (look.rough) limit += wobble(std::atan2(local.y, local.x));
  const float d2 = glm::dot(local, local);
  inside = d2 < limit * limit;
  if (!inside) return Color{0.0f};
  // Dividing by the limit maps a rough outline back to the unit disc, so nz falls to 0 right at
  // the edge.
  const Vec2 n2 = local / limit;
  const float nz = std::sqrt(std::max(0.0f, 1.0f - glm::dot(n2, n2)));
  const Vec3 normal{n2.x, n2.y, nz};
  // A slight tilt and a turn, so bands and continents read as a globe.
  const float latitude = std::asin(std::clamp(normal.y * 0.96f + normal.z * 0.28f, -1.0f, 1.0f));
  const float longitude = std::atan2(normal.x, normal.z * 0.96f - normal.y * 0.28f) + 0.6f;
  const Vec2 uv{longitude / (2.0f * kPi) + 0.5f, latitude / kPi + 0.5f};
  Color surface = look.surface ? look.surface->sample(uv) : Color{0.7f, 0.7f, 0.7f, 1.0f};
  // Coverage comes from `edge` alone; transparency in the texture must not open holes in the body.
  surface.a = 1.0f;
  // Soft edge over one pixel-ish band.
  const float edge = std::clamp((limit - std::sqrt(d2) / 1.0f) * 18.0f, 0.0f, 1.0f);
  if (look.luminous) {
    const float limb = 0.72f + 0.28f * nz;  // limb darkening
    // The centre is brightened to 1.15 times the surface, the rim dimmed to 0.72 * 1.15 = 0.828.
    return {Vec3(surface) * limb * 1.15f, edge};
  }
  const Vec3 light = glm::normalize(Vec3{-0.55f, 0.55f, 0.63f});
  const float shade = 0.18f + 0.82f * std::max(0.0f, glm::dot(normal, light));
  return {Vec3(surface) * shade, edge};
}

Color ringColor(const BodyIconLook& look, Vec2 p, bool front) {
  if (!look.ring) return Color{0.0f};
  const Vec2 local = (p - look.centre) / look.radius;
  // The near half is the lower one (y < 0). A point belongs to just one of the two passes, so a
  // translucent ring is not blended twice.
  if (front != (local.y < 0.0f)) return Color{0.0f};
  // Undoes the slant to get the radius in the ring's plane: local (0, -0.51) gives r = 0.51 / 0.34
  // = 1.5, hence u = 0.25 / 0.85, about 0.29.
  const float r = std::sqrt(local.x * local.x + (local.y / kRingSlant) * (local.y / kRingSlant));
  if (r < kRingInner || r > kRingOuter) return Color{0.0f};
  const float u = (r - kRingInner) / (kRingOuter - kRingInner);
  Color c = look.ring->sample({u, 0.5f}) * look.ringTint;
  return c;
}

Color glowColor(const BodyIconLook& look, Vec2 p) {
  if (!look.luminous) return Color{0.0f};
  const float d = glm::length(p - look.centre) / look.radius;
  if (d < 1.0f) return Color{0.0f};
  const float falloff = std::exp(-(d - 1.0f) * 3.2f);
  // Alpha is 85% of the glow's at the sphere's edge and about 3.5% at twice the radius.
  return {Vec3(look.glow), look.glow.a * falloff * 0.85f};
}

platform::TexturePtr lookTexture(platform::Resources& resources, std::string_view look) {
  return resources.texture("procedural:" + std::string(look));
}

// A null result is fine for the callers: a missing surface is drawn grey and a missing ring not at
// all.
platform::TexturePtr materialTexture(platform::Resources& resources, std::string_view path) {
  platform::MaterialPtr found = resources.loadMaterial(path);
  return found ? found->texture(platform::Material::kMainTex) : nullptr;
}

BodyIconLook lookOf(const PencilIconPart& part, platform::Resources& resources) {
  BodyIconLook look;
  // A material path, when given, wins over the procedural look.
  look.surface = part.material.empty() ? lookTexture(resources, part.look) : materialTexture(resources, part.material);
  look.luminous = part.luminous;
  look.glow = part.glow;
  if (!part.ring.empty()) look.ring = lookTexture(resources, part.ring);
  look.ringTint = part.ringTint;
  look.rough = part.rough;
  look.radius = part.radius;
  look.centre = part.centre;
  return look;
}

// A named body: its own surface, and the giants their own rings around a smaller sphere.
BodyIconLook namedLook(const PencilRow& row, const CustomWorldData& record, platform::Resources& resources) {
  BodyIconLook look;
  look.surface = materialTexture(resources, record.surfaceMaterialPath);
  look.radius = 0.58f;
  if (row.extras == CatalogueExtras::Rings) {
    look.ring = materialTexture(resources, record.ringsMaterialPath);
    // The ring reaches 2.1 radii: 0.4 * 2.1 = 0.84 fits the icon, while 0.58 * 2.1 = 1.218 would
    // be cut off.
    look.radius = 0.4f;
  }
  return look;
}

}  // namespace

platform::TexturePtr renderToolIcon(const PencilRow& row, const CustomWorldData* record,
                                    platform::Resources& resources) {
  std::vector<BodyIconLook> looks;
  if (row.creator == PencilCreator::Catalogue) {
    looks.push_back(record ? namedLook(row, *record, resources) : BodyIconLook{});
  } else {
    for (const PencilIconPart& part : row.icon) looks.push_back(lookOf(part, resources));
  }
  return renderIcon(looks);
}

platform::TexturePtr renderIcon(const std::vector<BodyIconLook>& looks, int size) {
  // Samples pixel centres: at size 96, x = 0 maps to 0.5 / 96 * 2 - 1, about -0.99. The y axis is
  // flipped, so row 0 is the top.
  return platform::makeTexture(
      "tool-icon", size, size,
      [&](int x, int y) {
        // Icon units: x right, y up, [-1, 1] over the square.
        const Vec2 p{(static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f,
                     1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f};
        Color pixel{0.0f};
        for (const BodyIconLook& look : looks) {
          pixel = over(pixel, glowColor(look, p));
          pixel = over(pixel, ringColor(look, p, false));
          bool inside = false;
          const Color body = sphereColor(look, p, inside);
          if (inside) pixel = over(pixel, body);
          pixel = over(pixel, ringColor(look, p, true));
        }
        return pixel;
      },
      platform::TextureWrap::Clamp);
}

}  // namespace accretion
