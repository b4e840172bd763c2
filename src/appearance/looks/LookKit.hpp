// The kit every look is drawn with: colour helpers, the noise of one look,
// points of an equirectangular map, crater fields and
// elliptical "blobs" placed by latitude and longitude.
//
// Internal to the looks library: the families (RockyLooks, GasAndStarLooks,
// NamedBodyLooks, CloudAndRingLooks, IconAndSpriteLooks) include it, nothing
// else does. The helpers the makers call for every pixel are inline here.
#pragma once

#include "platform/core/Random.hpp"
#include "platform/math/Math.hpp"
#include "platform/render/Texture.hpp"

#include <stb/stb_perlin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace accretion::looks {

using platform::Color;
using platform::makeTexture;
using platform::TexturePtr;
using platform::TextureWrap;
using platform::Vec2;
using platform::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
constexpr int kSurfaceWidth = 256;
constexpr int kSurfaceHeight = 128;

// ---------------------------------------------------------------- colours

inline Color hex(uint32_t rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

inline float saturate(float x) { return std::clamp(x, 0.0f, 1.0f); }

inline float smooth(float edge0, float edge1, float x) {
  const float t = saturate((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

inline Color mix(Color a, Color b, float t) { return glm::mix(a, b, t); }

// Evenly spaced colour stops (at least two) over t in [0, 1].
inline Color ramp(float t, std::initializer_list<Color> stops) {
  const size_t count = stops.size();
  const float scaled = saturate(t) * static_cast<float>(count - 1);
  const size_t index = std::min(static_cast<size_t>(scaled), count - 2);
  return glm::mix(stops.begin()[index], stops.begin()[index + 1], scaled - static_cast<float>(index));
}

inline Color shade(Color c, float factor) { return {glm::vec3(c) * factor, c.a}; }

// ---------------------------------------------------------------- the noise of one look

uint32_t hashName(std::string_view name, uint32_t seed);

// The look being made: its name (the texture's) and its noise, stb_perlin
// sampled at an offset that the seed and the name choose, so that looks
// sharing a recipe still differ and adding a look never changes another.
struct Look {
  std::string name;
  uint32_t hash = 0;
  platform::Random random;
  Vec3 offset{0.0f};

  Look(std::string_view lookName, uint32_t seed) : name(lookName), hash(hashName(lookName, seed)), random(hash) {
    offset = {random.range(0.0f, 256.0f), random.range(0.0f, 256.0f), random.range(0.0f, 256.0f)};
  }

  // Roughly [-1, 1].
  float fbm(Vec3 p, int octaves, float gain = 0.5f) const {
    p += offset;
    return stb_perlin_fbm_noise3(p.x, p.y, p.z, 2.0f, gain, octaves);
  }
  // About [0.15, 0.85]: sharp crests where the noise crosses zero.
  float ridge(Vec3 p, int octaves) const {
    p += offset;
    return stb_perlin_ridge_noise3(p.x, p.y, p.z, 2.0f, 0.5f, 1.0f, octaves);
  }
  // [0, ~1]: sum of absolute octaves, billowy.
  float turbulence(Vec3 p, int octaves) const {
    p += offset;
    return stb_perlin_turbulence_noise3(p.x, p.y, p.z, 2.0f, 0.5f, octaves);
  }
  // Thin lines where one octave of noise crosses zero, sharper with `sharpness`.
  float lines(Vec3 p, float sharpness) const {
    p += offset;
    const float n = stb_perlin_noise3(p.x, p.y, p.z, 0, 0, 0);
    return std::pow(saturate(1.0f - std::fabs(n) * sharpness), 3.0f);
  }
};

// Makes the look `look.name` names.
using LookMaker = TexturePtr (*)(Look& look);

// ---------------------------------------------------------------- map points

// A point of an equirectangular map: its direction on the unit sphere (the
// same convention as meshes::uvSphere), latitude and longitude in radians.
struct MapPoint {
  Vec3 d{0.0f};
  float lat = 0.0f;
  float lon = 0.0f;  // 0 at u = 0, growing with u
};

inline Vec3 sphereDirection(float lat, float lon) {
  return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}

// An equirectangular map whose every pixel is `shade(point)`.
template <class Shade>
TexturePtr surfaceMap(const Look& look, Shade shade, int width = kSurfaceWidth, int height = kSurfaceHeight) {
  return makeTexture(look.name, width, height, [&](int x, int y) {
    MapPoint point;
    point.lon = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * kTwoPi;
    point.lat = (0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height)) * kPi;
    point.d = sphereDirection(point.lat, point.lon);
    return shade(point);
  });
}

// Angular offsets of a map point from a feature at (lat, lon), in radians,
// with the longitude difference wrapped and scaled by cos(lat) so that
// shapes keep their proportions away from the equator.
inline Vec2 localOffset(const MapPoint& p, float lat, float lon) {
  float dLon = p.lon - lon;
  dLon -= kTwoPi * std::round(dLon / kTwoPi);
  return {dLon * std::cos(p.lat), p.lat - lat};
}

inline float degrees(float d) { return d * kPi / 180.0f; }

// 1 at a round feature's centre (degrees), fading out over `radius` degrees.
inline float spot(const MapPoint& p, float latDeg, float lonDeg, float radiusDeg) {
  const Vec2 o = localOffset(p, degrees(latDeg), degrees(lonDeg)) / degrees(radiusDeg);
  return std::exp(-glm::dot(o, o));
}

// ---------------------------------------------------------------- craters

struct Crater {
  Vec3 centre{0.0f};
  float radius = 0.1f;    // radians
  float strength = 1.0f;  // fresh craters are deep and bright-rimmed
};

// `count` craters with radii between min and max (radians), small ones far
// more common than big ones, as on real surfaces.
std::vector<Crater> makeCraters(platform::Random& random, int count, float minRadius, float maxRadius);

// Craters sorted into latitude bands, so that a map point only looks at the
// few craters that can reach its latitude.
class CraterField {
 public:
  explicit CraterField(std::vector<Crater> craters);

  // Brightness change at a map point: darker floors, bright rims, a faint
  // ejecta apron, and walls lit from the east.
  float relief(const MapPoint& p) const;

 private:
  static constexpr float kReach = 1.8f;  // in radii: nothing beyond the apron
  static constexpr int kBandCount = 64;

  struct Entry {
    Crater crater;
    float cosReach = 0.0f;
    Vec3 east{0.0f};
  };

  static int band(float lat) {
    return std::clamp(static_cast<int>(std::floor((lat / kPi + 0.5f) * kBandCount)), 0, kBandCount - 1);
  }

  std::vector<Entry> m_entries;
  std::array<std::vector<uint32_t>, kBandCount> m_bands;
};

// ---------------------------------------------------------------- blobs

// An ellipse on the map, for continents, deserts and maria.
struct Blob {
  float lon, lat, radiusLon, radiusLat;  // degrees; lon east of the prime meridian
};

// A map point relative to a blob, in units of the blob's radii. Map u = 0.5
// is the prime meridian, as on real maps.
inline Vec2 blobOffset(const Blob& blob, const MapPoint& p) {
  float dLon = p.lon * 180.0f / kPi - 180.0f - blob.lon;
  dLon -= 360.0f * std::round(dLon / 360.0f);
  return {dLon / blob.radiusLon, (p.lat * 180.0f / kPi - blob.lat) / blob.radiusLat};
}

// How far inside the nearest of `blobs` a point is: 1 at a centre, 0 on an
// edge, negative outside (down to -1).
template <size_t N>
float blobField(const std::array<Blob, N>& blobs, const MapPoint& p) {
  float field = -1.0f;
  for (const Blob& blob : blobs) {
    const Vec2 o = blobOffset(blob, p);
    field = std::max(field, 1.0f - glm::dot(o, o));
  }
  return field;
}

// Soft overlapping lumps, one per blob, that merge where blobs meet (about 0.37
// on each blob's edge, 1 at a lone centre).
template <size_t N>
float blobDensity(const std::array<Blob, N>& blobs, const MapPoint& p) {
  float density = 0.0f;
  for (const Blob& blob : blobs) {
    const Vec2 o = blobOffset(blob, p);
    density += std::exp(-glm::dot(o, o));
  }
  return density;
}

}  // namespace accretion::looks
