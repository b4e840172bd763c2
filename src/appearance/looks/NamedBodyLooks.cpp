// The named planets and moons, with the landmark tables they are drawn from.
#include "appearance/looks/NamedBodyLooks.hpp"

#include "appearance/looks/GasAndStarLooks.hpp"
#include "appearance/looks/RockyLooks.hpp"

#include <utility>

namespace accretion::looks {

using platform::kUp;
using platform::normalizedOrZero;

namespace {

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

// The lunar maria of the near side, which faces the Earth.
constexpr std::array kMaria = {
    Blob{-16, 33, 20, 15}, Blob{-55, 12, 22, 30}, Blob{17, 28, 12, 11},   Blob{31, 8, 16, 11},
    Blob{59, 17, 8, 7},    Blob{51, -6, 10, 12},  Blob{-17, -21, 13, 10}, Blob{-39, -24, 7, 7},
    Blob{5, 56, 40, 6},    Blob{-23, -8, 10, 7},  Blob{35, -15, 7, 7},    Blob{147, 27, 6, 6},
};

// A band profile given as (latitude in degrees, value) points, south to north.
float profile(std::initializer_list<std::pair<float, float>> points, float latDeg) {
  const auto* first = points.begin();
  // The points must be sorted by rising latitude. Anything south of the first takes its value, as
  // anything north of the last takes the last one's.
  if (latDeg <= first->first) return first->second;
  for (const auto* it = first; it + 1 != points.end(); ++it) {
    if (latDeg <= (it + 1)->first) {
      // Linear between neighbours: in Jupiter's table, latitude -7 lies halfway between (-9, 0.35)
      // and (-5, 0.9) and gives 0.625.
      const float t = (latDeg - it->first) / ((it + 1)->first - it->first);
      return it->second + ((it + 1)->second - it->second) * t;
    }
  }
  return (points.end() - 1)->second;
}

}  // namespace

TexturePtr mercurySurface(Look& look) { return crateredSurface(look, hex(0x5f5650), hex(0xa79d92), 200, 2.2f, 0.7f); }

TexturePtr venusSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    // Thick sulphuric cloud tops: soft bands sheared into a sideways "Y".
    const float shear = look.fbm(p.d * 2.0f, 4);
    // The cos(lat) factor fades the longitude term towards the poles, where all longitudes meet
    // and a difference between them would show as a pinch.
    const float band = std::sin(p.lat * 6.0f + shear * 2.5f + std::cos(p.lon) * 0.8f * std::cos(p.lat));
    // Noise scaled more in y than in x and z changes faster with latitude, which draws the wisps
    // out sideways.
    const float wisps = look.fbm(Vec3(p.d.x * 3.0f, p.d.y * 10.0f, p.d.z * 3.0f), 4);
    return ramp(saturate(0.55f + 0.2f * band + 0.35f * wisps),
                {hex(0xa77d43), hex(0xd0aa6a), hex(0xe8d2a0), hex(0xf6ead0)});
  });
}

// Builds a Terrain for each pixel and leaves the colouring to terrestrialColor. Elevation comes
// first because the mountains depend on it.
TexturePtr earthSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    const float latDeg = p.lat * 180.0f / kPi;
    Terrain terrain;
    // The second term adds the southern ice continent, which the table lacks. It is -1 north of
    // latitude -60, 0 at -66 and 1 south of -72, the same scale as blobField, so max joins the
    // two.
    const float land = std::max(blobField(kContinents, p), smooth(-60.0f, -72.0f, latDeg) * 2.0f - 1.0f);
    // On an ellipse's edge without noise this gives 0.45 * 0.25 = 0.11, so elevation reaches zero
    // a little outside the ellipse. The noise then moves that line in and out to form coasts.
    terrain.elevation = 0.45f * (land + 0.25f + 0.45f * look.fbm(p.d * 4.0f, 3));
    // The second factor is zero at or below zero elevation and full from 0.15, which keeps ridges
    // out of the sea and low on the coast.
    terrain.mountains = 0.8f * smooth(0.68f, 0.85f, look.ridge(p.d * 3.5f, 3)) * smooth(0.0f, 0.15f, terrain.elevation);
    // At a lone desert's centre without noise the density is 1, the full 0.9 is taken off and
    // moisture is -0.05. On its edge, where the density is 0.37, about 0.6 remains. The shift by 7
    // samples another part of the noise, so damp areas do not follow the coasts.
    terrain.moisture =
        0.85f + 0.35f * look.fbm(p.d * 3.0f + Vec3(7.0f), 3) -
        0.9f * smooth(0.25f, 0.6f,
                      blobDensity(kDeserts, p) + 0.4f * look.fbm(p.d * 2.0f, 2) + 0.25f * look.fbm(p.d * 7.0f, 2));
    return terrestrialColor(look, p, terrain, 74.0f);
  });
}

TexturePtr marsSurface(Look& look) {
  // Built once before the map is drawn and then only read. Drawing craters inside the lambda would
  // give each pixel a different set.
  const CraterField craters(makeCraters(look.random, 40, 0.02f, 0.2f));
  return surfaceMap(look, [&](const MapPoint& p) {
    const float albedo = look.fbm(p.d * 1.7f, 5) + 0.25f * std::sin(p.lat * 2.0f + 0.6f);
    Color c = ramp(saturate(0.5f + albedo), {hex(0x5a3020), hex(0x8e4a2c), hex(0xc0703f), hex(0xd89a68)});
    // Valles Marineris: a dark gash south of the equator.
    const Vec2 o = localOffset(p, degrees(-8.0f), degrees(100.0f));
    // The gash falls to 1/e at 2.5 degrees from its centre line. Along its length it is full
    // within 20 degrees of the middle and gone at 30.
    const float valley =
        std::exp(-std::pow(o.y / degrees(2.5f), 2.0f)) * smooth(degrees(30.0f), degrees(20.0f), std::fabs(o.x));
    c = mix(c, hex(0x4a2418), valley * 0.7f);
    // Craters shade the valley as well as the plain because they come after it. The polar cap is
    // mixed in last and covers both.
    c = shade(c, 1.0f + 0.8f * craters.relief(p));
    const float absLat = std::fabs(p.lat) * 180.0f / kPi;
    // The noise shifts the latitude by up to about 4 degrees, so the cap gets a ragged edge
    // instead of a circle.
    const float cap = smooth(76.0f, 80.0f, absLat + 4.0f * look.fbm(p.d * 6.0f, 2));
    return mix(c, hex(0xf1ece6), cap);
  });
}

// Each pixel p is first moved to a twisted position q. The bands are looked up at q, while the
// spot and its collar are placed by the untwisted distance r and painted over them.
TexturePtr jupiterSurface(Look& look) {
  const float spotLat = degrees(-22.0f), spotLon = degrees(200.0f);
  return surfaceMap(look, [&](const MapPoint& p) {
    // Inside the Great Red Spot the map is sampled along a rotated frame so
    // that the surrounding bands swirl around it.
    Vec2 o = localOffset(p, spotLat, spotLon);
    const Vec2 axes{degrees(13.0f), degrees(6.5f)};
    // r is 1 on the edge of the spot's ellipse, which reaches 13 degrees sideways and 6.5 degrees
    // up and down.
    const float r = glm::length(o / axes);
    // The turn is 2.2 radians at the centre, about 1 at r = 1 and nearly nothing at r = 3, so
    // distant bands stay straight.
    const float swirl = 2.2f * std::exp(-r * r * 0.8f);
    const float cs = std::cos(swirl), sn = std::sin(swirl);
    const Vec2 scaled = o / axes;
    // Turning happens in units of the axes, where the ellipse is a circle, so a point keeps its r.
    // Multiplying by the axes afterwards restores radians.
    const Vec2 rotated = Vec2(cs * scaled.x - sn * scaled.y, sn * scaled.x + cs * scaled.y) * axes;
    MapPoint q = p;
    q.lat = spotLat + rotated.y;
    // localOffset scaled the longitude by cos(lat), so this divides it out again. The floor of 0.2
    // keeps the divisor away from zero at the poles.
    q.lon = spotLon + rotated.x / std::max(std::cos(p.lat), 0.2f);
    // The direction has to follow the moved latitude and longitude, since noise is sampled by
    // direction.
    q.d = sphereDirection(q.lat, q.lon);

    const float y = bandCoordinate(look, q, 1.4f);
    // The band coordinate is treated as the sine of a latitude, and the clamp keeps it within what
    // asin accepts. The profile table can then be written in degrees.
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
    // The streaks inside the spot are taken at p, so they do not repeat the twisted pattern of the
    // bands around it.
    c = mix(c, mix(hex(0xb5512e), hex(0xd27a4e), smooth(0.7f, 0.0f, r) * (0.5f + 0.5f * streaks(look, p))), spot);
    // A pale ring that peaks at r = 1.1, just outside the spot, and falls to 1/e at 0.95 and 1.25.
    const float collar = std::exp(-std::pow((r - 1.1f) / 0.15f, 2.0f));
    return mix(c, hex(0xf0e4d0), collar * 0.6f);
  });
}

TexturePtr saturnSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    const float y = bandCoordinate(look, p, 0.6f);
    const float latDeg = std::asin(std::clamp(y, -1.0f, 1.0f)) * 180.0f / kPi;
    // The sines take degrees as their angle, so the broad bands repeat about every 18 degrees and
    // the fine ones about every 7. The last term darkens both poles, starting at latitude 55.
    const float value = 0.5f + 0.22f * std::sin(latDeg * 0.35f) + 0.1f * std::sin(latDeg * 0.9f + 1.0f) +
                        0.06f * streaks(look, p) - 0.25f * smooth(55.0f, 80.0f, std::fabs(latDeg));
    return ramp(value, {hex(0x8a7a5e), hex(0xb89a66), hex(0xd6bd88), hex(0xeadcb4)});
  });
}

TexturePtr uranusSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    // The last term uses the signed latitude, so only the northern cap brightens.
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
    // The companion is painted after the dark spot because the two overlap: its centre lies 12
    // degrees south and 10 degrees along from the spot's.
    c = mix(c, hex(0xdce8ff), spot(p, -32.0f, 130.0f, 5.0f) * 0.8f);
    // High white cirrus drawn out along the bands.
    const float cirrus =
        look.fbm(Vec3(p.d.x * 1.5f, p.d.y * 24.0f, p.d.z * 1.5f) + Vec3(11.0f), 3) + 0.4f * look.fbm(p.d * 2.0f, 2);
    return mix(c, hex(0xe8f2ff), smooth(0.45f, 0.8f, cirrus) * 0.75f);
  });
}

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
    // A heart curve: negative inside, zero on the outline and positive outside. Its tip is at x =
    // 0, y = -1, which the scaling and shift above put near latitude -12.
    const float heart = std::pow(x * x + y * y - 1.0f, 3.0f) - x * x * y * y * y;
    const float edge = 0.08f * look.fbm(p.d * 10.0f, 2);
    // The edges run downwards because inside is negative: the colour is full from -0.08 and gone
    // at 0.02. The heart comes last and so covers belt and craters.
    return mix(c, hex(0xf3ece2), smooth(0.02f, -0.08f, heart + edge));
  });
}

TexturePtr moonSurface(Look& look) {
  const CraterField craters(makeCraters(look.random, 150, 0.015f, 0.3f));
  const Vec3 tycho = sphereDirection(degrees(-43.0f), degrees(169.0f));
  // With the cross product below, this makes two perpendicular directions on the ground at the
  // crater, used to measure azimuth. It needs a crater away from the poles, where the product with
  // kUp would vanish.
  const Vec3 east = glm::normalize(glm::cross(kUp, tycho));
  const Vec3 north = glm::cross(tycho, east);
  return surfaceMap(look, [&](const MapPoint& p) {
    // A lone ellipse has density 0.37 on its edge, inside the 0.25 to 0.6 transition, so the noise
    // decides there between dark plain and highland.
    const float maria = smooth(0.25f, 0.6f, blobDensity(kMaria, p) + 0.5f * look.fbm(p.d * 4.0f, 4));
    Color c = mix(hex(0x9c9a96), hex(0x4e4d4b), maria);
    c = shade(c, 1.0f + 0.08f * look.fbm(p.d * 16.0f, 1) + 1.2f * craters.relief(p));
    // Tycho's bright rays: streaks by direction around the crater, fading with distance.
    const float angle = std::acos(std::clamp(glm::dot(p.d, tycho), -1.0f, 1.0f));
    const float azimuth = std::atan2(glm::dot(p.d, north), glm::dot(p.d, east));
    // The noise depends on azimuth alone, so each streak runs straight outwards. Sampling it on a
    // circle avoids a seam where atan2 jumps from pi to -pi.
    const float streak = smooth(0.2f, 0.45f, look.fbm(Vec3(std::cos(azimuth), std::sin(azimuth), 0.0f) * 5.0f, 3));
    // Rays fade out by 0.9 radians, about 52 degrees. The second term fills a solid bright disc
    // over the crater itself, whatever the streaks do.
    const float rays = streak * smooth(0.9f, 0.05f, angle) * 0.6f + smooth(0.05f, 0.03f, angle);
    return mix(c, hex(0xe2e1dc), saturate(rays) * 0.5f);
  });
}

// Places 45 volcanoes once, then has each pixel paint those within reach in list order, so a later
// one covers an earlier one where they overlap.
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
    // The halo ends at 2.6 radii, inside the reach of 3. A plume's ring is centred at 4 radii and
    // has faded to under one percent at 6, so neither cut-off shows.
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
      // Distance in vent radii. The halo is painted before the vent, which would otherwise be
      // tinted by it.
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
    // The random draws are taken in this order, and moving one would change the whole pattern of
    // cracks for a given seed.
    crack.pole = look.random.onUnitSphere();
    // A vector at right angles to the pole lies on the pole's great circle, so this picks a random
    // midpoint along the crack.
    crack.middle = normalizedOrZero(glm::cross(crack.pole, look.random.onUnitSphere()));
    // Half the crack's length, from 0.5 to 1.6 radians on either side of the middle, kept as a
    // cosine to compare with a dot product.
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
      // Fades the crack in from its ends, so that it tapers instead of stopping short.
      const float fade = smooth(crack.cosReach, crack.cosReach + 0.1f, along);
      // The dot product with the pole is the sine of the distance from the great circle, zero on
      // the crack itself. Taking the maximum keeps crossings no darker than the cracks that meet
      // there.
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
    // The furrows shade only the bright colour, by 0.9 to 1.05, so the dark terrain stays smooth.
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
    // Only positive relief counts here, so rims turn pale and floors keep their colour.
    c = mix(c, hex(0xd8d2c6), saturate(relief * 3.0f));  // fresh ice in rims
    const float angle = std::acos(std::clamp(glm::dot(p.d, valhalla), -1.0f, 1.0f));
    // One ring every 2 * pi / 60 radians, about 6 degrees. They fade with distance and are gone at
    // 0.6 radians.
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
  // The big crater must join the list before the field is built, since the field sorts its craters
  // into bands only once. Its relief reaches 1.8 * 25 = 45 degrees from the centre.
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
    // Two sets of lines at different scales, joined by maximum so that crossings do not grow
    // brighter. The shift by 5 keeps the second from being a shrunken copy of the first.
    const float wisps = std::max(look.lines(p.d * 4.0f, 10.0f), look.lines(p.d * 7.0f + Vec3(5.0f), 9.0f));
    return mix(c, hex(0xf6f6f4), trailing * wisps * 0.8f);
  });
}

TexturePtr rheaSurface(Look& look) { return crateredSurface(look, hex(0x8e8c88), hex(0xd0cec8), 180, 3.0f, 0.6f); }

TexturePtr titanSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    // The last term uses signed latitude and darkens only the north, from 45 degrees upwards.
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
    // The coat starts at 0.05, so the poles stay mostly bright, and the noise moves the boundary
    // by up to about 0.15.
    const float coat = smooth(0.05f, 0.25f, leading + 0.15f * look.fbm(p.d * 4.0f, 4));
    const Color bright = mix(hex(0xb8b0a2), hex(0xe6e0d6), saturate(0.5f + 0.5f * look.fbm(p.d * 3.0f, 3)));
    const Color dark = mix(hex(0x2a1c12), hex(0x4a3424), saturate(0.5f + 0.5f * look.fbm(p.d * 5.0f, 3)));
    // The craters shade the blended colour, so their relief carries on across the boundary.
    return shade(mix(bright, dark, coat), 1.0f + 0.8f * craters.relief(p));
  });
}

}  // namespace accretion::looks
