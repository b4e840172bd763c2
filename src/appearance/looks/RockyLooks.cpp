// The rocky and icy looks and their shared recipes.
#include "appearance/looks/RockyLooks.hpp"

namespace accretion::looks {

// Paints the textures of rocky and icy bodies. Each recipe hands surfaceMap a function that turns
// one map point into a colour, mostly from noise sampled at p.d with a different frequency for
// each feature. Craters are drawn from look.random before the map is made, so all points of a
// texture share one field. rockGrey and rockCratered differ only in the arguments they pass to
// crateredSurface, while terrestrialColor expects a Terrain that its caller has already filled, as
// temperateSurface does.
TexturePtr crateredSurface(Look& look, Color low, Color high, int craterCount, float mottleScale, float craterScale) {
  const CraterField craters(makeCraters(look.random, craterCount, 0.025f * craterScale, 0.3f * craterScale));
  return surfaceMap(look, [&](const MapPoint& p) {
    const float mottle = 0.5f + 0.6f * look.fbm(p.d * mottleScale, 4);
    const float grain = 0.08f * look.fbm(p.d * 24.0f, 1);
    // The noise can push the sum outside 0 to 1; saturate holds it there so the result stays
    // between the two given colours.
    Color c = mix(low, high, saturate(mottle + grain));
    // A relief of 0 leaves the factor at 1, while -0.25 gives 1 - 0.4 = 0.6.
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
    // At most 45 % of the vein colour goes in, so the charcoal still shows through.
    c = mix(c, hex(0x7a6a5a), veins * 0.45f);
    return shade(c, 1.0f + 1.5f * craters.relief(p));
  });
}

TexturePtr iceSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    const float frost = 0.5f + 0.5f * look.fbm(p.d * 3.0f, 4);
    // Taking the maximum rather than the sum keeps crossings no stronger than the stronger line;
    // the offset stops the finer network from tracing the coarser one.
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
    // Heat scales a seam by 0.5 to 1.2: a full seam at heat 0.5 glows at 0.85.
    const float glow = saturate(smooth(0.6f, 0.88f, seams) * (0.5f + 0.7f * heat));
    const Color rock = mix(hex(0x160b09), hex(0x3e2018), crust);
    return mix(rock, ramp(glow, {hex(0x7a1405), hex(0xe5460c), hex(0xffb02e), hex(0xfff0a0)}),
               smooth(0.0f, 0.3f, glow));
  });
}

Color terrestrialColor(const Look& look, const MapPoint& p, Terrain terrain, float iceLatitude) {
  const float absLat = std::fabs(p.lat) * 180.0f / kPi;
  // Noise moves the ice edge by 6 degrees per unit, so it does not follow a parallel.
  const float iceEdge = iceLatitude + 6.0f * look.fbm(p.d * 5.0f + Vec3(4.0f), 2);
  Color c;
  if (terrain.elevation <= 0.0f) {
    // Light shelves along the coasts, then an even deep blue.
    const float depth = smooth(0.0f, 0.12f, -terrain.elevation);
    c = mix(hex(0x2c74a4), mix(hex(0x123c78), hex(0x0e3066), smooth(0.12f, 0.4f, -terrain.elevation)), depth);
    // Sea ice starts 4 degrees beyond the land ice: at 76 degrees for an iceLatitude of 72 where
    // the noise is 0.
    if (absLat > iceEdge + 4.0f) c = mix(c, hex(0xe8f0f5), 0.85f);  // sea ice
  } else {
    const Color forest = mix(hex(0x1f4a1c), hex(0x3c6a2a), saturate(1.4f - terrain.moisture));
    const Color grass = hex(0x7a8a45);
    const Color sand = mix(hex(0xb89560), hex(0xd8bc88), saturate(0.4f - terrain.moisture));
    c = mix(sand, grass, smooth(0.12f, 0.3f, terrain.moisture));
    c = mix(c, forest, smooth(0.35f, 0.55f, terrain.moisture));
    if (absLat > 55.0f) c = mix(c, hex(0x6a6a52), smooth(58.0f, 70.0f, absLat));  // tundra
    c = mix(c, hex(0x7d7264), terrain.mountains);
    // Ice replaces the colour outright, so this must follow the tundra and mountain blends; the
    // grain after it also touches the ice.
    if (absLat > iceEdge) c = hex(0xf2f5f7);
    c = shade(c, 1.0f + 0.08f * look.fbm(p.d * 20.0f, 1));
  }
  return c;
}

TexturePtr temperateSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    Terrain terrain;
    terrain.elevation = look.fbm(p.d * 1.8f, 5) - 0.05f;
    // Depends on the elevation set just above; peaks begin at 0.25 and are fully bare at 0.45.
    terrain.mountains = smooth(0.25f, 0.45f, terrain.elevation);
    const float absLat = std::fabs(p.lat) * 180.0f / kPi;
    // Wet tropics, a drier belt around 25 degrees, wet mid-latitudes.
    terrain.moisture = 0.8f + 0.8f * look.fbm(p.d * 2.5f + Vec3(7.0f), 4) - 0.25f * smooth(12.0f, 22.0f, absLat) +
                       0.25f * smooth(30.0f, 42.0f, absLat);
    return terrestrialColor(look, p, terrain, 72.0f);
  });
}

TexturePtr desertSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    // Dune fields: ridges stretched along longitude, drifting with noise.
    const float warp = look.fbm(p.d * 2.0f, 3);
    // The sine runs along p.d.y, about 19 waves from -1 to 1, and the two noise terms bend its
    // phase so the bands wander.
    const float dunes = 0.5f + 0.5f * std::sin(p.d.y * 60.0f + warp * 8.0f + look.fbm(p.d * 6.0f, 2) * 3.0f);
    const float regions = 0.5f + 0.6f * look.fbm(p.d * 1.6f + Vec3(5.0f), 5);
    const float rocks = smooth(0.72f, 0.86f, look.ridge(p.d * 3.0f, 3));
    Color c = ramp(regions, {hex(0x8a4f2a), hex(0xc98a4b), hex(0xe6b676), hex(0xf0d3a0)});
    c = shade(c, 0.92f + 0.12f * dunes);
    return mix(c, hex(0x6a4430), rocks * 0.35f);
  });
}

}  // namespace accretion::looks
