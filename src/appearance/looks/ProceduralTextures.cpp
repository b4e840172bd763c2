// The procedural looks: noise helpers (stb_perlin, a cellular field, crater fields) and one generator per look.
#include "appearance/looks/ProceduralTextures.hpp"

#include "platform/core/Random.hpp"

#include <stb/stb_perlin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>
#include <utility>

namespace platform {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
constexpr int kSurfaceWidth = 256;
constexpr int kSurfaceHeight = 128;
constexpr int kRingWidth = 512;
constexpr int kRingHeight = 16;
constexpr int kIconSize = 64;

// ---------------------------------------------------------------- helpers

Color hex(uint32_t rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

float saturate(float x) { return std::clamp(x, 0.0f, 1.0f); }

float smooth(float edge0, float edge1, float x) {
  const float t = saturate((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

Color mix(Color a, Color b, float t) { return glm::mix(a, b, t); }

// Evenly spaced colour stops (at least two) over t in [0, 1].
Color ramp(float t, std::initializer_list<Color> stops) {
  const size_t count = stops.size();
  const float scaled = saturate(t) * static_cast<float>(count - 1);
  const size_t index = std::min(static_cast<size_t>(scaled), count - 2);
  return glm::mix(stops.begin()[index], stops.begin()[index + 1], scaled - static_cast<float>(index));
}

Color shade(Color c, float factor) { return {glm::vec3(c) * factor, c.a}; }

uint32_t mixBits(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

uint32_t hashName(std::string_view name, uint32_t seed) {
  uint32_t h = 2166136261U ^ mixBits(seed);
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619U;
  return mixBits(h);
}

uint32_t hashCell(int x, int y, int z, uint32_t seed) {
  return mixBits(seed ^ static_cast<uint32_t>(x) * 0x8da6b343U ^ static_cast<uint32_t>(y) * 0xd8163841U ^
                 static_cast<uint32_t>(z) * 0xcb1ab31fU);
}

// A point of an equirectangular map: its direction on the unit sphere (the
// same convention as meshes::uvSphere), latitude and longitude in radians.
struct MapPoint {
  Vec3 d{0.0f};
  float lat = 0.0f;
  float lon = 0.0f;  // 0 at u = 0, growing with u
};

Vec3 sphereDirection(float lat, float lon) {
  return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}

// The noise of one look: stb_perlin sampled at an offset that the seed and
// the look's name choose, so that looks sharing a recipe still differ.
struct Look {
  std::string name;
  uint32_t hash = 0;
  Random random;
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

// Distances to the nearest (x) and second-nearest (y) points of a jittered
// grid: cells for granulation.
Vec2 cellular(Vec3 p, uint32_t seed) {
  const int cx = static_cast<int>(std::floor(p.x));
  const int cy = static_cast<int>(std::floor(p.y));
  const int cz = static_cast<int>(std::floor(p.z));
  float f1 = 10.0f, f2 = 10.0f;
  for (int dz = -1; dz <= 1; ++dz) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        // One hash places the cell's point: ten bits for each axis.
        const uint32_t h = hashCell(cx + dx, cy + dy, cz + dz, seed);
        const Vec3 jitter{static_cast<float>(h & 1023u), static_cast<float>((h >> 10) & 1023u),
                          static_cast<float>((h >> 20) & 1023u)};
        const Vec3 feature =
            Vec3(static_cast<float>(cx + dx), static_cast<float>(cy + dy), static_cast<float>(cz + dz)) +
            jitter / 1024.0f;
        const Vec3 delta = feature - p;
        const float distance = glm::dot(delta, delta);
        if (distance < f1) {
          f2 = f1;
          f1 = distance;
        } else if (distance < f2) {
          f2 = distance;
        }
      }
    }
  }
  return {std::sqrt(f1), std::sqrt(f2)};
}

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
Vec2 localOffset(const MapPoint& p, float lat, float lon) {
  float dLon = p.lon - lon;
  dLon -= kTwoPi * std::round(dLon / kTwoPi);
  return {dLon * std::cos(p.lat), p.lat - lat};
}

float degrees(float d) { return d * kPi / 180.0f; }

// 1 at a round feature's centre (degrees), fading out over `radius` degrees.
float spot(const MapPoint& p, float latDeg, float lonDeg, float radiusDeg) {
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
std::vector<Crater> makeCraters(Random& random, int count, float minRadius, float maxRadius) {
  std::vector<Crater> craters;
  craters.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Crater crater;
    crater.centre = random.onUnitSphere();
    const float t = random.value();
    crater.radius = minRadius * std::pow(maxRadius / minRadius, t * t * t);
    crater.strength = random.range(0.4f, 1.0f);
    craters.push_back(crater);
  }
  return craters;
}

// Craters sorted into latitude bands, so that a map point only looks at the
// few craters that can reach its latitude.
class CraterField {
 public:
  explicit CraterField(std::vector<Crater> craters) {
    for (const Crater& crater : craters) {
      Entry entry;
      entry.crater = crater;
      entry.cosReach = std::cos(std::min(crater.radius * kReach, kPi));
      entry.east = normalizedOrZero(glm::cross(kUp, crater.centre));
      const float lat = std::asin(std::clamp(crater.centre.y, -1.0f, 1.0f));
      const int first = band(lat - crater.radius * kReach), last = band(lat + crater.radius * kReach);
      for (int b = first; b <= last; ++b) {
        m_bands[static_cast<size_t>(b)].push_back(static_cast<uint32_t>(m_entries.size()));
      }
      m_entries.push_back(entry);
    }
  }

  // Brightness change at a map point: darker floors, bright rims, a faint
  // ejecta apron, and walls lit from the east.
  float relief(const MapPoint& p) const {
    float total = 0.0f;
    for (uint32_t index : m_bands[static_cast<size_t>(band(p.lat))]) {
      const Entry& entry = m_entries[index];
      const float cosAngle = glm::dot(p.d, entry.crater.centre);
      if (cosAngle < entry.cosReach) continue;
      const float t = std::acos(std::min(cosAngle, 1.0f)) / entry.crater.radius;
      float r = 0.0f;
      if (t < 1.0f) {
        const float side = glm::dot(normalizedOrZero(p.d - entry.crater.centre), entry.east);
        r -= 0.16f * smooth(1.0f, 0.55f, t);
        r += 0.12f * side * t * t;
      }
      const float rim = (t - 0.97f) / 0.1f;
      r += 0.14f * std::exp(-rim * rim);
      if (t > 1.0f) r += 0.05f * (kReach - t) / (kReach - 1.0f);
      total += r * entry.crater.strength;
    }
    return total;
  }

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

// ---------------------------------------------------------------- rocky bodies

// A cratered rock: `low` and `high` bound the mottling, craters cut into it.
TexturePtr crateredSurface(Look& look, Color low, Color high, int craterCount, float mottleScale,
                           float craterScale = 1.0f) {
  const CraterField craters(makeCraters(look.random, craterCount, 0.025f * craterScale, 0.3f * craterScale));
  return surfaceMap(look, [&](const MapPoint& p) {
    const float mottle = 0.5f + 0.6f * look.fbm(p.d * mottleScale, 4);
    const float grain = 0.08f * look.fbm(p.d * 24.0f, 1);
    Color c = mix(low, high, saturate(mottle + grain));
    return shade(c, 1.0f + craters.relief(p) * 1.6f);
  });
}

TexturePtr rockGrey(Look& look) { return crateredSurface(look, hex(0x4d4a47), hex(0x9a9590), 45, 2.5f); }
TexturePtr rockCratered(Look& look) { return crateredSurface(look, hex(0x6a5a44), hex(0xb8a284), 160, 2.0f, 0.8f); }

TexturePtr rockDark(Look& look) {
  const CraterField craters(makeCraters(look.random, 60, 0.025f, 0.25f));
  return surfaceMap(look, [&](const MapPoint& p) {
    // Charcoal with paler veins of exposed rock.
    const float veins = smooth(0.62f, 0.85f, look.ridge(p.d * 2.5f, 4));
    const float mottle = saturate(0.5f + 0.9f * look.fbm(p.d * 2.0f, 4));
    Color c = mix(hex(0x171514), hex(0x4a3e34), mottle);
    c = mix(c, hex(0x7a6a5a), veins * 0.45f);
    return shade(c, 1.0f + 1.5f * craters.relief(p));
  });
}

TexturePtr iceSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    const float frost = 0.5f + 0.5f * look.fbm(p.d * 3.0f, 4);
    const float cracks = std::max(look.lines(p.d * 3.5f, 14.0f), look.lines(p.d * 7.0f + Vec3(9.1f), 12.0f) * 0.6f);
    Color c = ramp(frost, {hex(0x9fc4dc), hex(0xd4e6f0), hex(0xf4fafd)});
    return mix(c, hex(0x4f86ad), cracks * 0.65f);
  });
}

TexturePtr lavaSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    // Cooled crust plates with glowing seams between them, hotter in wide seams.
    const float seams = look.ridge(p.d * 2.5f, 4);
    const float heat = saturate(0.5f + 1.2f * look.fbm(p.d * 1.5f + Vec3(3.3f), 3));
    const float crust = saturate(0.5f + look.fbm(p.d * 9.0f, 2));
    const float glow = saturate(smooth(0.6f, 0.88f, seams) * (0.5f + 0.7f * heat));
    const Color rock = mix(hex(0x160b09), hex(0x3e2018), crust);
    return mix(rock, ramp(glow, {hex(0x7a1405), hex(0xe5460c), hex(0xffb02e), hex(0xfff0a0)}),
               smooth(0.0f, 0.3f, glow));
  });
}

// ---------------------------------------------------------------- terrestrial

struct Blob {
  float lon, lat, radiusLon, radiusLat;  // degrees; lon east of the prime meridian
};

// A map point relative to a blob, in units of the blob's radii. Map u = 0.5
// is the prime meridian, as on real maps.
Vec2 blobOffset(const Blob& blob, const MapPoint& p) {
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

// Rough continents of the Earth as overlapping ellipses, roughened by noise
// into coasts: enough to read as "the Earth" when no real map is installed.
constexpr std::array kContinents = {
    Blob{-100, 48, 26, 14}, Blob{-95, 35, 18, 10},  Blob{-150, 64, 12, 6},  Blob{-115, 62, 20, 8},
    Blob{-75, 58, 10, 8},   Blob{-102, 22, 9, 7},   Blob{-88, 15, 5, 4},    Blob{-42, 73, 12, 9},
    Blob{-81, 28, 2.5, 4},  Blob{-62, -8, 17, 13},  Blob{-52, -18, 12, 10}, Blob{-66, -35, 7, 13},
    Blob{-70, 5, 7, 7},     Blob{-71, -49, 3.5, 6}, Blob{10, 48, 16, 7},    Blob{27, 53, 14, 7},
    Blob{15, 63, 7, 7},     Blob{-4, 40, 5, 4},     Blob{-2, 54, 2.5, 4},   Blob{12, 43, 3, 4},
    Blob{8, 16, 20, 11},    Blob{28, 18, 12, 12},   Blob{22, -3, 15, 12},   Blob{25, -22, 10, 12},
    Blob{41, 8, 8, 6},      Blob{47, -19, 2.5, 6},  Blob{45, 24, 9, 8},     Blob{55, 33, 12, 7},
    Blob{78, 19, 8, 10},    Blob{80, 48, 30, 13},   Blob{100, 62, 40, 10},  Blob{140, 62, 22, 9},
    Blob{110, 32, 14, 10},  Blob{102, 15, 6, 8},    Blob{138, 37, 2.5, 5},  Blob{115, 0, 8, 4},
    Blob{102, -1, 5, 3},    Blob{140, -5, 8, 3},    Blob{122, 10, 3, 5},    Blob{134, -25, 17, 10},
    Blob{145, -38, 5, 3},   Blob{172, -42, 3, 5},
};

// The great deserts: Sahara, Arabia, Iran, Gobi, the American south-west,
// the Kalahari, the Atacama and inner Australia.
constexpr std::array kDeserts = {
    Blob{8, 23, 28, 8},   Blob{45, 23, 10, 7}, Blob{60, 32, 10, 5},  Blob{100, 42, 16, 6},
    Blob{-112, 32, 8, 6}, Blob{20, -24, 7, 5}, Blob{-70, -24, 3, 8}, Blob{132, -25, 13, 7},
};

struct Terrain {
  float elevation = 0.0f;  // > 0 is land, < 0 sea (deeper further down)
  float moisture = 0.0f;   // 0 dry to 1 wet
  float mountains = 0.0f;  // 0 plains to 1 bare peaks
};

Color terrestrialColor(const Look& look, const MapPoint& p, Terrain terrain, float iceLatitude) {
  const float absLat = std::fabs(p.lat) * 180.0f / kPi;
  const float iceEdge = iceLatitude + 6.0f * look.fbm(p.d * 5.0f + Vec3(4.0f), 2);
  Color c;
  if (terrain.elevation <= 0.0f) {
    // Light shelves along the coasts, then an even deep blue.
    const float depth = smooth(0.0f, 0.12f, -terrain.elevation);
    c = mix(hex(0x2c74a4), mix(hex(0x123c78), hex(0x0e3066), smooth(0.12f, 0.4f, -terrain.elevation)), depth);
    if (absLat > iceEdge + 4.0f) c = mix(c, hex(0xe8f0f5), 0.85f);  // sea ice
  } else {
    const Color forest = mix(hex(0x1f4a1c), hex(0x3c6a2a), saturate(1.4f - terrain.moisture));
    const Color grass = hex(0x7a8a45);
    const Color sand = mix(hex(0xb89560), hex(0xd8bc88), saturate(0.4f - terrain.moisture));
    c = mix(sand, grass, smooth(0.12f, 0.3f, terrain.moisture));
    c = mix(c, forest, smooth(0.35f, 0.55f, terrain.moisture));
    if (absLat > 55.0f) c = mix(c, hex(0x6a6a52), smooth(58.0f, 70.0f, absLat));  // tundra
    c = mix(c, hex(0x7d7264), terrain.mountains);
    if (absLat > iceEdge) c = hex(0xf2f5f7);
    c = shade(c, 1.0f + 0.08f * look.fbm(p.d * 20.0f, 1));
  }
  return c;
}

TexturePtr temperateSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    Terrain terrain;
    terrain.elevation = look.fbm(p.d * 1.8f, 5) - 0.05f;
    terrain.mountains = smooth(0.25f, 0.45f, terrain.elevation);
    const float absLat = std::fabs(p.lat) * 180.0f / kPi;
    // Wet tropics, a drier belt around 25 degrees, wet mid-latitudes.
    terrain.moisture = 0.8f + 0.8f * look.fbm(p.d * 2.5f + Vec3(7.0f), 4) - 0.25f * smooth(12.0f, 22.0f, absLat) +
                       0.25f * smooth(30.0f, 42.0f, absLat);
    return terrestrialColor(look, p, terrain, 72.0f);
  });
}

TexturePtr earthSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    const float latDeg = p.lat * 180.0f / kPi;
    Terrain terrain;
    const float land = std::max(blobField(kContinents, p), smooth(-60.0f, -72.0f, latDeg) * 2.0f - 1.0f);
    terrain.elevation = 0.45f * (land + 0.25f + 0.45f * look.fbm(p.d * 4.0f, 3));
    terrain.mountains = 0.8f * smooth(0.68f, 0.85f, look.ridge(p.d * 3.5f, 3)) * smooth(0.0f, 0.15f, terrain.elevation);
    terrain.moisture =
        0.85f + 0.35f * look.fbm(p.d * 3.0f + Vec3(7.0f), 3) -
        0.9f * smooth(0.25f, 0.6f,
                      blobDensity(kDeserts, p) + 0.4f * look.fbm(p.d * 2.0f, 2) + 0.25f * look.fbm(p.d * 7.0f, 2));
    return terrestrialColor(look, p, terrain, 74.0f);
  });
}

TexturePtr desertSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    // Dune fields: ridges stretched along longitude, drifting with noise.
    const float warp = look.fbm(p.d * 2.0f, 3);
    const float dunes = 0.5f + 0.5f * std::sin(p.d.y * 60.0f + warp * 8.0f + look.fbm(p.d * 6.0f, 2) * 3.0f);
    const float regions = 0.5f + 0.6f * look.fbm(p.d * 1.6f + Vec3(5.0f), 5);
    const float rocks = smooth(0.72f, 0.86f, look.ridge(p.d * 3.0f, 3));
    Color c = ramp(regions, {hex(0x8a4f2a), hex(0xc98a4b), hex(0xe6b676), hex(0xf0d3a0)});
    c = shade(c, 0.92f + 0.12f * dunes);
    return mix(c, hex(0x6a4430), rocks * 0.35f);
  });
}

TexturePtr marsSurface(Look& look) {
  const CraterField craters(makeCraters(look.random, 40, 0.02f, 0.2f));
  return surfaceMap(look, [&](const MapPoint& p) {
    const float albedo = look.fbm(p.d * 1.7f, 5) + 0.25f * std::sin(p.lat * 2.0f + 0.6f);
    Color c = ramp(saturate(0.5f + albedo), {hex(0x5a3020), hex(0x8e4a2c), hex(0xc0703f), hex(0xd89a68)});
    // Valles Marineris: a dark gash south of the equator.
    const Vec2 o = localOffset(p, degrees(-8.0f), degrees(100.0f));
    const float valley =
        std::exp(-std::pow(o.y / degrees(2.5f), 2.0f)) * smooth(degrees(30.0f), degrees(20.0f), std::fabs(o.x));
    c = mix(c, hex(0x4a2418), valley * 0.7f);
    c = shade(c, 1.0f + 0.8f * craters.relief(p));
    const float absLat = std::fabs(p.lat) * 180.0f / kPi;
    const float cap = smooth(76.0f, 80.0f, absLat + 4.0f * look.fbm(p.d * 6.0f, 2));
    return mix(c, hex(0xf1ece6), cap);
  });
}

TexturePtr venusSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    // Thick sulphuric cloud tops: soft bands sheared into a sideways "Y".
    const float shear = look.fbm(p.d * 2.0f, 4);
    const float band = std::sin(p.lat * 6.0f + shear * 2.5f + std::cos(p.lon) * 0.8f * std::cos(p.lat));
    const float wisps = look.fbm(Vec3(p.d.x * 3.0f, p.d.y * 10.0f, p.d.z * 3.0f), 4);
    return ramp(saturate(0.55f + 0.2f * band + 0.35f * wisps),
                {hex(0xa77d43), hex(0xd0aa6a), hex(0xe8d2a0), hex(0xf6ead0)});
  });
}

// ---------------------------------------------------------------- gas giants

// Latitude bands whose edges are pushed around by eddies: `y` is the sine of
// the latitude plus noise, so bands curl where the noise is strong.
float bandCoordinate(const Look& look, const MapPoint& p, float turbulence) {
  const float eddies = look.fbm(Vec3(p.d.x * 4.0f, p.d.y * 9.0f, p.d.z * 4.0f), 4);
  const float curls = look.turbulence(p.d * 10.0f, 2) - 0.3f;
  return std::sin(p.lat) + turbulence * (0.05f * eddies + 0.025f * curls);
}

// Fine streaks along the bands.
float streaks(const Look& look, const MapPoint& p) {
  return look.fbm(Vec3(p.d.x * 3.0f, p.d.y * 48.0f, p.d.z * 3.0f), 3);
}

TexturePtr gasGiant(Look& look, std::initializer_list<Color> palette, float frequency, float turbulence,
                    float streakAmount) {
  const float phase0 = look.random.range(0.0f, kTwoPi), phase1 = look.random.range(0.0f, kTwoPi);
  const float phase2 = look.random.range(0.0f, kTwoPi);
  return surfaceMap(look, [&](const MapPoint& p) {
    const float y = bandCoordinate(look, p, turbulence);
    const float band = 0.5f + 0.28f * std::sin(y * frequency + phase0) +
                       0.14f * std::sin(y * frequency * 2.3f + phase1) +
                       0.08f * std::sin(y * frequency * 5.1f + phase2) + streakAmount * streaks(look, p);
    return ramp(band, palette);
  });
}

TexturePtr gasTan(Look& look) {
  return gasGiant(look, {hex(0x7a5a3e), hex(0xb08a62), hex(0xd8c09a), hex(0xf2e6cf)}, 14.0f, 1.0f, 0.12f);
}
TexturePtr gasAmber(Look& look) {
  return gasGiant(look, {hex(0x7a300c), hex(0xc0601a), hex(0xe8a040), hex(0xfad890)}, 11.0f, 1.3f, 0.14f);
}
TexturePtr gasTeal(Look& look) {
  return gasGiant(look, {hex(0x0c3a44), hex(0x1f7a80), hex(0x4cb8b0), hex(0xb8ece0)}, 12.0f, 1.0f, 0.1f);
}
TexturePtr gasViolet(Look& look) {
  return gasGiant(look, {hex(0x2a1450), hex(0x5a3590), hex(0x9a78c8), hex(0xe0d0f4)}, 13.0f, 1.2f, 0.12f);
}

// A band profile given as (latitude in degrees, value) points, south to north.
float profile(std::initializer_list<std::pair<float, float>> points, float latDeg) {
  const auto* first = points.begin();
  if (latDeg <= first->first) return first->second;
  for (const auto* it = first; it + 1 != points.end(); ++it) {
    if (latDeg <= (it + 1)->first) {
      const float t = (latDeg - it->first) / ((it + 1)->first - it->first);
      return it->second + ((it + 1)->second - it->second) * t;
    }
  }
  return (points.end() - 1)->second;
}

TexturePtr jupiterSurface(Look& look) {
  const float spotLat = degrees(-22.0f), spotLon = degrees(200.0f);
  return surfaceMap(look, [&](const MapPoint& p) {
    // Inside the Great Red Spot the map is sampled along a rotated frame so
    // that the surrounding bands swirl around it.
    Vec2 o = localOffset(p, spotLat, spotLon);
    const Vec2 axes{degrees(13.0f), degrees(6.5f)};
    const float r = glm::length(o / axes);
    const float swirl = 2.2f * std::exp(-r * r * 0.8f);
    const float cs = std::cos(swirl), sn = std::sin(swirl);
    const Vec2 scaled = o / axes;
    const Vec2 rotated = Vec2(cs * scaled.x - sn * scaled.y, sn * scaled.x + cs * scaled.y) * axes;
    MapPoint q = p;
    q.lat = spotLat + rotated.y;
    q.lon = spotLon + rotated.x / std::max(std::cos(p.lat), 0.2f);
    q.d = sphereDirection(q.lat, q.lon);

    const float y = bandCoordinate(look, q, 1.4f);
    const float latDeg = std::asin(std::clamp(y, -1.0f, 1.0f)) * 180.0f / kPi;
    // Belts dark, zones light: the south and north equatorial belts, the
    // bright equatorial zone, the temperate belts and greyer polar regions.
    const float value = profile({{-90, 0.35f},
                                 {-50, 0.45f},
                                 {-38, 0.7f},
                                 {-30, 0.45f},
                                 {-24, 0.85f},
                                 {-18, 0.3f},
                                 {-9, 0.35f},
                                 {-5, 0.9f},
                                 {5, 0.85f},
                                 {8, 0.25f},
                                 {17, 0.3f},
                                 {21, 0.85f},
                                 {28, 0.5f},
                                 {34, 0.8f},
                                 {45, 0.5f},
                                 {90, 0.35f}},
                                latDeg) +
                        0.12f * streaks(look, q);
    Color c = ramp(value, {hex(0x8a7a70), hex(0x8c5a3c), hex(0xb98a62), hex(0xe0c9a6), hex(0xf3ebdd)});
    const float spot = smooth(1.0f, 0.7f, r);
    c = mix(c, mix(hex(0xb5512e), hex(0xd27a4e), smooth(0.7f, 0.0f, r) * (0.5f + 0.5f * streaks(look, p))), spot);
    const float collar = std::exp(-std::pow((r - 1.1f) / 0.15f, 2.0f));
    return mix(c, hex(0xf0e4d0), collar * 0.6f);
  });
}

TexturePtr saturnSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    const float y = bandCoordinate(look, p, 0.6f);
    const float latDeg = std::asin(std::clamp(y, -1.0f, 1.0f)) * 180.0f / kPi;
    const float value = 0.5f + 0.22f * std::sin(latDeg * 0.35f) + 0.1f * std::sin(latDeg * 0.9f + 1.0f) +
                        0.06f * streaks(look, p) - 0.25f * smooth(55.0f, 80.0f, std::fabs(latDeg));
    return ramp(value, {hex(0x8a7a5e), hex(0xb89a66), hex(0xd6bd88), hex(0xeadcb4)});
  });
}

TexturePtr uranusSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    const float haze = 0.5f + 0.06f * std::sin(p.lat * 9.0f) + 0.04f * look.fbm(p.d * 3.0f, 3) +
                       0.12f * smooth(40.0f, 85.0f, p.lat * 180.0f / kPi);
    return ramp(haze, {hex(0x6fb6c6), hex(0x9ed8df), hex(0xd2f0ef)});
  });
}

TexturePtr neptuneSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    const float y = bandCoordinate(look, p, 0.8f);
    const float value = 0.5f + 0.15f * std::sin(y * 9.0f) + 0.08f * std::sin(y * 23.0f + 1.3f);
    Color c = ramp(value, {hex(0x1c3a8c), hex(0x2f5bcc), hex(0x4a7de0)});
    // The Great Dark Spot with its bright companion cloud to the south.
    const Vec2 o = localOffset(p, degrees(-20.0f), degrees(120.0f)) / Vec2(degrees(22.0f), degrees(10.0f));
    c = mix(c, hex(0x14286a), smooth(1.0f, 0.3f, glm::length(o)));
    c = mix(c, hex(0xdce8ff), spot(p, -32.0f, 130.0f, 5.0f) * 0.8f);
    // High white cirrus drawn out along the bands.
    const float cirrus =
        look.fbm(Vec3(p.d.x * 1.5f, p.d.y * 24.0f, p.d.z * 1.5f) + Vec3(11.0f), 3) + 0.4f * look.fbm(p.d * 2.0f, 2);
    return mix(c, hex(0xe8f2ff), smooth(0.45f, 0.8f, cirrus) * 0.75f);
  });
}

// ---------------------------------------------------------------- stars and the black hole

// Plasma granulation: bright cells with darker lanes between them under a
// slower mottling, through a four-stop palette from the coolest lanes to the
// hottest cells. `granulation` sets how strongly the cells show; `bands` adds
// the faint latitude banding of brown dwarfs.
TexturePtr starSurface(Look& look, std::initializer_list<Color> palette, float cellScale, float granulation,
                       float bands) {
  return surfaceMap(look, [&](const MapPoint& p) {
    const Vec2 cells = cellular(p.d * cellScale + look.offset, look.hash);
    const float lanes = smooth(0.0f, 0.3f, cells.y - cells.x);
    const float mottle = look.fbm(p.d * 3.0f, 4);
    const float banding = bands > 0.0f ? bands * std::sin(p.lat * 12.0f + 3.0f * look.fbm(p.d * 2.0f, 3)) : 0.0f;
    const float heat = saturate(0.5f + granulation * (lanes - 0.6f) + 0.5f * mottle + banding);
    return ramp(heat, palette);
  });
}

TexturePtr starBrown(Look& look) {
  return starSurface(look, {hex(0x1a0502), hex(0x3a0a04), hex(0x5e1206), hex(0x7e200a)}, 10.0f, 0.15f, 0.15f);
}
TexturePtr starRed(Look& look) {
  return starSurface(look, {hex(0x8a1a04), hex(0xd04010), hex(0xf87a28), hex(0xffb070)}, 12.0f, 0.5f, 0.0f);
}
TexturePtr starYellow(Look& look) {
  return starSurface(look, {hex(0xd06a10), hex(0xf5a828), hex(0xffe070), hex(0xfffbe0)}, 14.0f, 0.5f, 0.0f);
}
TexturePtr starBlue(Look& look) {
  return starSurface(look, {hex(0x5a78e8), hex(0x90b0ff), hex(0xc8d8ff), hex(0xf6f8ff)}, 16.0f, 0.45f, 0.0f);
}

TexturePtr blackholeSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    // A faint spiral wound around the poles, broken up by noise.
    const float arm = std::sin(p.lon * 3.0f + p.lat * 9.0f + 2.5f * look.fbm(p.d * 2.5f, 4));
    const float glow = std::pow(saturate(0.5f + 0.5f * arm), 3.0f) * saturate(0.6f + 0.8f * look.fbm(p.d * 6.0f, 2));
    return mix(hex(0x020104), hex(0x2c1c48), glow * 0.8f);
  });
}

// ---------------------------------------------------------------- small bodies and moons

TexturePtr ceresSurface(Look& look) {
  const CraterField craters(makeCraters(look.random, 90, 0.02f, 0.25f));
  return surfaceMap(look, [&](const MapPoint& p) {
    Color c = mix(hex(0x3e3c3a), hex(0x6e6a66), saturate(0.5f + 0.6f * look.fbm(p.d * 2.5f, 4)));
    c = shade(c, 1.0f + 1.5f * craters.relief(p));
    // Occator's bright salt spots.
    const float spots = std::max(spot(p, 20.0f, 240.0f, 2.2f), 0.7f * spot(p, 19.0f, 236.0f, 1.4f));
    return mix(c, hex(0xf4f4f0), spots);
  });
}

TexturePtr plutoSurface(Look& look) {
  const CraterField craters(makeCraters(look.random, 25, 0.02f, 0.15f));
  return surfaceMap(look, [&](const MapPoint& p) {
    Color c = ramp(saturate(0.5f + 0.6f * look.fbm(p.d * 2.2f, 4)), {hex(0x8a6a50), hex(0xb8967a), hex(0xd9c2a8)});
    // The dark red equatorial belt.
    const float belt =
        smooth(degrees(25.0f), degrees(5.0f), std::fabs(p.lat + degrees(5.0f)) + 0.25f * look.fbm(p.d * 4.0f, 3));
    c = mix(c, hex(0x4a2418), belt * 0.85f);
    c = shade(c, 1.0f + craters.relief(p));
    // The bright heart, tip to the south, about 60 degrees across.
    const Vec2 o = localOffset(p, degrees(15.0f), degrees(180.0f)) / degrees(28.0f);
    const float x = o.x * 1.1f, y = o.y * 1.2f + 0.15f;
    const float heart = std::pow(x * x + y * y - 1.0f, 3.0f) - x * x * y * y * y;
    const float edge = 0.08f * look.fbm(p.d * 10.0f, 2);
    return mix(c, hex(0xf3ece2), smooth(0.02f, -0.08f, heart + edge));
  });
}

// The lunar maria of the near side, which faces the Earth.
constexpr std::array kMaria = {
    Blob{-16, 33, 20, 15}, Blob{-55, 12, 22, 30}, Blob{17, 28, 12, 11},   Blob{31, 8, 16, 11},
    Blob{59, 17, 8, 7},    Blob{51, -6, 10, 12},  Blob{-17, -21, 13, 10}, Blob{-39, -24, 7, 7},
    Blob{5, 56, 40, 6},    Blob{-23, -8, 10, 7},  Blob{35, -15, 7, 7},    Blob{147, 27, 6, 6},
};

TexturePtr moonSurface(Look& look) {
  const CraterField craters(makeCraters(look.random, 150, 0.015f, 0.3f));
  const Vec3 tycho = sphereDirection(degrees(-43.0f), degrees(169.0f));
  const Vec3 east = glm::normalize(glm::cross(kUp, tycho));
  const Vec3 north = glm::cross(tycho, east);
  return surfaceMap(look, [&](const MapPoint& p) {
    const float maria = smooth(0.25f, 0.6f, blobDensity(kMaria, p) + 0.5f * look.fbm(p.d * 4.0f, 4));
    Color c = mix(hex(0x9c9a96), hex(0x4e4d4b), maria);
    c = shade(c, 1.0f + 0.08f * look.fbm(p.d * 16.0f, 1) + 1.2f * craters.relief(p));
    // Tycho's bright rays: streaks by direction around the crater, fading with distance.
    const float angle = std::acos(std::clamp(glm::dot(p.d, tycho), -1.0f, 1.0f));
    const float azimuth = std::atan2(glm::dot(p.d, north), glm::dot(p.d, east));
    const float streak = smooth(0.2f, 0.45f, look.fbm(Vec3(std::cos(azimuth), std::sin(azimuth), 0.0f) * 5.0f, 3));
    const float rays = streak * smooth(0.9f, 0.05f, angle) * 0.6f + smooth(0.05f, 0.03f, angle);
    return mix(c, hex(0xe2e1dc), saturate(rays) * 0.5f);
  });
}

TexturePtr ioSurface(Look& look) {
  struct Volcano {
    Vec3 centre;
    float radius = 0.05f;
    float cosReach = 0.0f;  // the halo, or the plume ring for the big ones
    bool plume = false;     // a big red ring like Pele's
  };
  std::vector<Volcano> volcanoes;
  for (int i = 0; i < 45; ++i) {
    Volcano v;
    v.centre = look.random.onUnitSphere();
    v.radius = look.random.range(0.02f, 0.07f);
    v.plume = i < 3;
    v.cosReach = std::cos(v.radius * (v.plume ? 6.0f : 3.0f));
    volcanoes.push_back(v);
  }
  return surfaceMap(look, [&](const MapPoint& p) {
    Color c = ramp(saturate(0.5f + 0.7f * look.fbm(p.d * 2.5f, 4)),
                   {hex(0xb07a2a), hex(0xd9b44a), hex(0xeadb6a), hex(0xf3eaa8)});
    c = mix(c, hex(0x8a6a3a), smooth(degrees(50.0f), degrees(80.0f), std::fabs(p.lat)) * 0.6f);
    for (const Volcano& v : volcanoes) {
      const float cosAngle = glm::dot(p.d, v.centre);
      if (cosAngle < v.cosReach) continue;
      const float angle = std::acos(std::min(cosAngle, 1.0f));
      if (v.plume) {
        const float ring = (angle - v.radius * 4.0f) / (v.radius * 0.9f);
        c = mix(c, hex(0xc8502a), std::exp(-ring * ring) * 0.7f);
      }
      const float t = angle / v.radius;
      c = mix(c, hex(0xd26a24), smooth(2.6f, 1.0f, t) * 0.8f);  // sulphur halo
      c = mix(c, hex(0x1e1510), smooth(0.7f, 0.3f, t));         // the vent
    }
    return c;
  });
}

TexturePtr europaSurface(Look& look) {
  // Lineae: long cracks along arcs of great circles, each running part of the
  // way around the moon, wobbling a little.
  struct Crack {
    Vec3 pole;
    Vec3 middle;
    float cosReach;
    float width;
  };
  std::vector<Crack> cracks;
  for (int i = 0; i < 40; ++i) {
    Crack crack;
    crack.pole = look.random.onUnitSphere();
    crack.middle = normalizedOrZero(glm::cross(crack.pole, look.random.onUnitSphere()));
    crack.cosReach = std::cos(look.random.range(0.5f, 1.6f));
    crack.width = look.random.range(0.004f, 0.014f);
    cracks.push_back(crack);
  }
  return surfaceMap(look, [&](const MapPoint& p) {
    Color c = ramp(saturate(0.5f + 0.8f * look.fbm(p.d * 2.0f, 4)), {hex(0xa0785a), hex(0xd4c4ac), hex(0xf2ede4)});
    const float wobble = 0.01f * look.fbm(p.d * 8.0f, 2);
    float line = 0.0f;
    for (const Crack& crack : cracks) {
      const float along = glm::dot(p.d, crack.middle);
      if (along < crack.cosReach) continue;
      const float fade = smooth(crack.cosReach, crack.cosReach + 0.1f, along);
      line =
          std::max(line, fade * smooth(crack.width, crack.width * 0.3f, std::fabs(glm::dot(p.d, crack.pole) + wobble)));
    }
    return mix(c, hex(0x8a4a2e), line * 0.8f);
  });
}

TexturePtr ganymedeSurface(Look& look) {
  const CraterField craters(makeCraters(look.random, 70, 0.015f, 0.12f));
  return surfaceMap(look, [&](const MapPoint& p) {
    const float terrain = smooth(-0.05f, 0.1f, look.fbm(p.d * 2.0f, 4));
    // Bright grooved terrain has fine parallel furrows.
    const float grooves =
        0.5f + 0.5f * std::sin(glm::dot(p.d, Vec3(0.3f, 0.9f, 0.3f)) * 70.0f + look.fbm(p.d * 3.0f, 2) * 10.0f);
    Color c = mix(hex(0x5a5044), shade(hex(0xb0a89a), 0.9f + 0.15f * grooves), terrain);
    return shade(c, 1.0f + 1.2f * craters.relief(p));
  });
}

TexturePtr callistoSurface(Look& look) {
  const CraterField craters(makeCraters(look.random, 220, 0.012f, 0.1f));
  const Vec3 valhalla = sphereDirection(degrees(15.0f), degrees(300.0f));
  return surfaceMap(look, [&](const MapPoint& p) {
    Color c = mix(hex(0x3a3026), hex(0x5e5242), saturate(0.5f + 0.5f * look.fbm(p.d * 3.0f, 4)));
    const float relief = craters.relief(p);
    c = mix(c, hex(0xd8d2c6), saturate(relief * 3.0f));  // fresh ice in rims
    const float angle = std::acos(std::clamp(glm::dot(p.d, valhalla), -1.0f, 1.0f));
    const float rings = 0.5f + 0.5f * std::sin(angle * 60.0f);
    return mix(c, hex(0x9a8c78), smooth(0.6f, 0.1f, angle) * (0.4f + 0.3f * rings));
  });
}

TexturePtr enceladusSurface(Look& look) {
  const CraterField craters(makeCraters(look.random, 40, 0.015f, 0.1f));
  return surfaceMap(look, [&](const MapPoint& p) {
    Color c = mix(hex(0xdfe6ea), hex(0xfbfdff), saturate(0.5f + 0.5f * look.fbm(p.d * 3.0f, 4)));
    // Craters only in the north: the south is young.
    if (p.lat > degrees(-20.0f)) c = shade(c, 1.0f + 0.6f * craters.relief(p));
    // Four "tiger stripes" around the south pole.
    const float polar = smooth(degrees(-55.0f), degrees(-65.0f), p.lat);
    const float stripes =
        std::pow(std::fabs(std::sin((p.d.x * 0.8f + p.d.z * 0.6f) * 18.0f + look.fbm(p.d * 4.0f, 2))), 12.0f);
    return mix(c, hex(0x6fa8c8), polar * stripes * 0.8f);
  });
}

TexturePtr tethysSurface(Look& look) {
  // Many small craters and the huge Odysseus.
  auto list = makeCraters(look.random, 80, 0.015f, 0.12f);
  list.push_back({sphereDirection(degrees(30.0f), degrees(130.0f)), degrees(25.0f), 0.8f});
  const CraterField craters(std::move(list));
  const Vec3 chasmaPole = glm::normalize(Vec3(0.3f, 0.4f, -0.85f));
  return surfaceMap(look, [&](const MapPoint& p) {
    Color c = mix(hex(0xb8b6b2), hex(0xe4e2de), saturate(0.5f + 0.5f * look.fbm(p.d * 3.0f, 4)));
    c = shade(c, 1.0f + 0.8f * craters.relief(p));
    // Ithaca Chasma: a trough along most of a great circle.
    const float across = std::fabs(glm::dot(p.d, chasmaPole));
    return mix(c, hex(0x8e8a84), smooth(0.06f, 0.0f, across + 0.02f * look.fbm(p.d * 8.0f, 2)) * 0.6f);
  });
}

TexturePtr dioneSurface(Look& look) {
  const CraterField craters(makeCraters(look.random, 100, 0.015f, 0.12f));
  return surfaceMap(look, [&](const MapPoint& p) {
    Color c = mix(hex(0x9a9894), hex(0xcac8c4), saturate(0.5f + 0.5f * look.fbm(p.d * 3.0f, 4)));
    c = shade(c, 1.0f + 0.9f * craters.relief(p));
    // Bright wispy cliffs on the trailing hemisphere (around u = 0.75).
    const float trailing = smooth(0.0f, 0.6f, std::sin(p.lon - kPi));
    const float wisps = std::max(look.lines(p.d * 4.0f, 10.0f), look.lines(p.d * 7.0f + Vec3(5.0f), 9.0f));
    return mix(c, hex(0xf6f6f4), trailing * wisps * 0.8f);
  });
}

TexturePtr rheaSurface(Look& look) { return crateredSurface(look, hex(0x8e8c88), hex(0xd0cec8), 180, 3.0f, 0.6f); }
TexturePtr mercurySurface(Look& look) { return crateredSurface(look, hex(0x5f5650), hex(0xa79d92), 200, 2.2f, 0.7f); }

TexturePtr titanSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    const float haze = 0.5f + 0.12f * std::sin(p.lat * 4.0f) + 0.1f * look.fbm(p.d * 2.0f, 3) -
                       0.2f * smooth(degrees(45.0f), degrees(85.0f), p.lat);
    return ramp(haze, {hex(0x8a5a22), hex(0xc08a3c), hex(0xe0b060)});
  });
}

TexturePtr iapetusSurface(Look& look) {
  const CraterField craters(makeCraters(look.random, 90, 0.015f, 0.15f));
  return surfaceMap(look, [&](const MapPoint& p) {
    // The leading hemisphere (around u = 0.25) is coated dark; the boundary
    // wanders with noise and brightens towards the poles.
    const float leading = std::cos(p.lon - kPi * 0.5f) * std::cos(p.lat);
    const float coat = smooth(0.05f, 0.25f, leading + 0.15f * look.fbm(p.d * 4.0f, 4));
    const Color bright = mix(hex(0xb8b0a2), hex(0xe6e0d6), saturate(0.5f + 0.5f * look.fbm(p.d * 3.0f, 3)));
    const Color dark = mix(hex(0x2a1c12), hex(0x4a3424), saturate(0.5f + 0.5f * look.fbm(p.d * 5.0f, 3)));
    return shade(mix(bright, dark, coat), 1.0f + 0.8f * craters.relief(p));
  });
}

// ---------------------------------------------------------------- clouds and rings

TexturePtr cloudLayer(Look& look) {
  return surfaceMap(
      look,
      [&](const MapPoint& p) {
        // Swirls: the sample point is pushed around by a first noise layer.
        const Vec3 warp{look.fbm(p.d * 2.0f, 2), look.fbm(p.d * 2.0f + Vec3(5.2f), 2),
                        look.fbm(p.d * 2.0f + Vec3(9.7f), 2)};
        const float cover = look.fbm(Vec3(p.d.x * 3.0f, p.d.y * 4.0f, p.d.z * 3.0f) + warp * 0.6f, 5, 0.55f);
        const float absLat = std::fabs(p.lat) * 180.0f / kPi;
        // Cloudy tropics and storm tracks, clearer subtropics.
        const float climate = 0.1f * smooth(15.0f, 3.0f, absLat) -
                              0.12f * smooth(12.0f, 22.0f, absLat) * smooth(38.0f, 30.0f, absLat) +
                              0.1f * smooth(40.0f, 55.0f, absLat);
        // Mostly thin veils, with thick white only where the cover piles up.
        const float alpha = std::pow(smooth(-0.05f, 0.4f, cover + climate), 1.3f);
        return Color(1.0f, 1.0f, 1.0f, alpha * 0.9f);
      },
      512, 256);
}

// A ring texture: `profile(u)` gives colour and opacity across the ring, and
// a faint clumping around it tiles in v.
template <class Profile>
TexturePtr ringTexture(const Look& look, Profile profileAt) {
  return makeTexture(
      look.name, kRingWidth, kRingHeight,
      [&](int x, int y) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(kRingWidth);
        const float angle = (static_cast<float>(y) + 0.5f) / static_cast<float>(kRingHeight) * kTwoPi;
        const float clumps = look.fbm(Vec3(std::cos(angle) * 1.5f, std::sin(angle) * 1.5f, u * 40.0f), 2);
        Color c = profileAt(u);
        c.a = saturate(c.a * (1.0f + 0.15f * clumps));
        return c;
      },
      TextureWrap::Clamp);
}

// Fine ringlets: a 1-D noise across the ring.
float ringlets(const Look& look, float u, float frequency) { return look.fbm(Vec3(u * frequency, 0.5f, 0.5f), 4); }

TexturePtr saturnRing(Look& look) {
  return ringTexture(look, [&](float u) {
    // Radii from Saturn's C ring to the A ring's outer edge, as fractions of that span.
    const float fine = ringlets(look, u, 90.0f);
    float alpha = 0.0f;
    Color color = hex(0x8a7f70);
    if (u < 0.278f) {  // C ring: faint, grey
      alpha = 0.15f + 0.1f * smooth(0.0f, 0.278f, u);
      color = hex(0x8a8070);
    } else if (u < 0.69f) {  // B ring: bright and dense
      alpha = 0.8f + 0.15f * smooth(0.3f, 0.5f, u);
      color = mix(hex(0xc9b28a), hex(0xe6d3ae), smooth(0.3f, 0.6f, u));
    } else if (u < 0.764f) {  // the Cassini division
      alpha = 0.06f;
      color = hex(0x5a5048);
    } else {  // A ring, with the Encke gap near its outer edge
      alpha = 0.6f - 0.15f * smooth(0.8f, 1.0f, u);
      color = hex(0xc2ad8a);
      alpha *= smooth(0.0f, 0.004f, std::fabs(u - 0.949f));
    }
    alpha *= smooth(0.0f, 0.01f, u) * smooth(1.0f, 0.99f, u);
    color = shade(color, 1.0f + 0.18f * fine);
    color.a = saturate(alpha * (1.0f + 0.35f * fine));
    return color;
  });
}

TexturePtr dustyRing(Look& look) {
  return ringTexture(look, [&](float u) {
    const float bands = 0.5f + 0.5f * ringlets(look, u, 30.0f) + 0.25f * ringlets(look, u, 140.0f);
    const float edges = smooth(0.0f, 0.15f, u) * smooth(1.0f, 0.8f, u);
    Color c = shade(Color(0.85f, 0.85f, 0.85f, 1.0f), 0.8f + 0.3f * bands);
    c.a = saturate(edges * (0.2f + 0.5f * bands));
    return c;
  });
}

TexturePtr iceRing(Look& look) {
  return ringTexture(look, [&](float u) {
    // Narrow bright ringlets with clear gaps between them.
    const float ringlet = std::pow(saturate(0.5f + 0.9f * ringlets(look, u, 24.0f)), 3.0f);
    const float edges = smooth(0.0f, 0.05f, u) * smooth(1.0f, 0.95f, u);
    Color c = mix(hex(0xbcd8ec), hex(0xf4fbff), ringlet);
    c.a = saturate(edges * (0.1f + 0.85f * ringlet));
    return c;
  });
}

// ---------------------------------------------------------------- icons and UI sprites

// Coverage of a shape edge `distance` pixels outside it (negative inside),
// antialiased over about one pixel.
float coverage(float distance, float softness = 1.0f) { return saturate(0.5f - distance / softness); }

template <class Shape>
TexturePtr sprite(std::string name, int width, int height, Shape shape, bool mipmaps) {
  auto texture = makeTexture(std::move(name), width, height, shape, TextureWrap::Clamp);
  // Nobody shares the new texture yet, so its flag may still change.
  std::const_pointer_cast<Texture>(texture)->mipmaps = mipmaps;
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

// ---------------------------------------------------------------- the catalogue

using Generator = TexturePtr (*)(Look&);

struct LookEntry {
  std::string_view name;
  Generator make;
};

const std::vector<LookEntry>& catalogue() {
  static const std::vector<LookEntry> entries = {
      {"rock/grey", rockGrey},
      {"rock/cratered", rockCratered},
      {"rock/dark", rockDark},
      {"ice", iceSurface},
      {"lava", lavaSurface},
      {"temperate", temperateSurface},
      {"desert", desertSurface},
      {"gas/tan", gasTan},
      {"gas/amber", gasAmber},
      {"gas/teal", gasTeal},
      {"gas/violet", gasViolet},
      {"star/brown", starBrown},
      {"star/red", starRed},
      {"star/yellow", starYellow},
      {"star/blue", starBlue},
      {"blackhole", blackholeSurface},
      {"planet/mercury", mercurySurface},
      {"planet/venus", venusSurface},
      {"planet/earth", earthSurface},
      {"planet/mars", marsSurface},
      {"planet/jupiter", jupiterSurface},
      {"planet/saturn", saturnSurface},
      {"planet/uranus", uranusSurface},
      {"planet/neptune", neptuneSurface},
      {"planet/ceres", ceresSurface},
      {"planet/pluto", plutoSurface},
      {"moon/moon", moonSurface},
      {"moon/io", ioSurface},
      {"moon/europa", europaSurface},
      {"moon/ganymede", ganymedeSurface},
      {"moon/callisto", callistoSurface},
      {"moon/enceladus", enceladusSurface},
      {"moon/tethys", tethysSurface},
      {"moon/dione", dioneSurface},
      {"moon/rhea", rheaSurface},
      {"moon/titan", titanSurface},
      {"moon/iapetus", iapetusSurface},
      {"clouds", cloudLayer},
      {"ring/saturn", saturnRing},
      {"ring/dusty", dustyRing},
      {"ring/ice", iceRing},
      {"icon/planet", iconPlanet},
      {"icon/star", iconStar},
      {"icon/blackhole", iconBlackhole},
      {"ui/white", uiWhite},
      {"ui/rounded", uiRounded},
      {"ui/circle", uiCircle},
      {"ui/glow", uiGlow},
      {"ui/arrowHead", uiArrowHead},
      {"ui/arrowBody", uiArrowBody},
  };
  return entries;
}

uint32_t packColor(Color color) {
  uint32_t packed = 0;
  for (int i = 0; i < 4; ++i) packed = (packed << 8) | static_cast<uint32_t>(saturate(color[i]) * 255.0f + 0.5f);
  return packed;
}

}  // namespace

ProceduralTextures::ProceduralTextures(uint32_t seed) : m_seed(seed) {}

TexturePtr ProceduralTextures::get(std::string_view look) {
  if (auto it = m_looks.find(look); it != m_looks.end()) return it->second;
  const auto& entries = catalogue();
  auto entry = std::find_if(entries.begin(), entries.end(), [&](const LookEntry& e) { return e.name == look; });
  if (entry == entries.end()) return nullptr;
  Look context(look, m_seed);
  TexturePtr texture = entry->make(context);
  m_looks.emplace(std::string(look), texture);
  return texture;
}

TexturePtr ProceduralTextures::iconTexture(Color color) {
  const uint32_t key = packColor(color);
  if (auto it = m_icons.find(key); it != m_icons.end()) return it->second;
  char name[32];
  std::snprintf(name, sizeof name, "icon/#%08X", static_cast<unsigned>(key));
  Color fill;
  for (int i = 0; i < 4; ++i) fill[i] = static_cast<float>((key >> (24 - 8 * i)) & 0xff) / 255.0f;
  const Color rim = mix(fill, Color(1.0f), 0.5f);
  TexturePtr texture = discIcon(name, Color(glm::vec3(fill) * 0.85f, fill.a), Color(glm::vec3(rim), fill.a));
  m_icons.emplace(key, texture);
  return texture;
}

const std::vector<std::string_view>& ProceduralTextures::lookNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const LookEntry& entry : catalogue()) out.push_back(entry.name);
    return out;
  }();
  return names;
}

void ProceduralTextures::generateAll() {
  for (std::string_view name : lookNames()) get(name);
}

}  // namespace platform
