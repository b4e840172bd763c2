// The banded giants, the granulated stars and the black hole.
#include "appearance/looks/GasAndStarLooks.hpp"

namespace accretion::looks {

namespace {

// Paints giants, stars and a dark swirl by working out a noise-driven value for each map point and
// turning it into a colour. The named looks only supply palettes and strengths to two shared
// recipes, one for bands and one for cells; the swirl mixes two colours directly.
TexturePtr gasGiant(Look& look, std::initializer_list<Color> palette, float frequency, float turbulence,
                    float streakAmount) {
  // Phases are drawn once per texture; drawn per point, they would break the bands into noise.
  const float phase0 = look.random.range(0.0f, kTwoPi), phase1 = look.random.range(0.0f, kTwoPi);
  const float phase2 = look.random.range(0.0f, kTwoPi);
  return surfaceMap(look, [&](const MapPoint& p) {
    const float y = bandCoordinate(look, p, turbulence);
    // The three weights add up to 0.5, so the sines alone stay between 0 and 1; streaks can push
    // the value past either end.
    const float band = 0.5f + 0.28f * std::sin(y * frequency + phase0) +
                       0.14f * std::sin(y * frequency * 2.3f + phase1) +
                       0.08f * std::sin(y * frequency * 5.1f + phase2) + streakAmount * streaks(look, p);
    return ramp(band, palette);
  });
}

// Plasma: bright granules with cooler lanes between them, pushed around by a
// slower mottling, through a four-stop palette from the coolest lanes to the
// hottest granules. The noise is taken on the sphere's direction, so the map
// has no seam and no cells, and its grain does not crowd at the poles.
// `granulation` sets how strongly the lanes show; `bands` adds the faint
// latitude banding of brown dwarfs.
TexturePtr starSurface(Look& look, std::initializer_list<Color> palette, float grainScale, float granulation,
                       float bands) {
  return surfaceMap(look, [&](const MapPoint& p) {
    const Vec3 warp{look.fbm(p.d * 2.5f, 2), look.fbm(p.d * 2.5f + Vec3(5.2f, 1.3f, 0.0f), 2),
                    look.fbm(p.d * 2.5f + Vec3(1.7f, 9.2f, 0.0f), 2)};
    const float mottle = look.fbm(p.d * 4.0f + warp * 0.5f, 3);
    const float granules = 1.0f - std::fabs(look.fbm(p.d * grainScale + warp * 1.5f, 2));
    const float banding = bands > 0.0f ? bands * std::sin(p.lat * 12.0f + 3.0f * look.fbm(p.d * 2.0f, 3)) : 0.0f;
    const float heat = saturate(0.5f + 0.6f * mottle + granulation * (granules - 0.6f) + banding);
    return ramp(heat, palette);
  });
}

}  // namespace

float bandCoordinate(const Look& look, const MapPoint& p, float turbulence) {
  const float eddies = look.fbm(Vec3(p.d.x * 4.0f, p.d.y * 9.0f, p.d.z * 4.0f), 4);
  const float curls = look.turbulence(p.d * 10.0f, 2) - 0.3f;
  // At turbulence 1, an eddy value of 1 moves the coordinate by 0.05; at a band frequency of 14
  // that shifts the main sine by 0.7 radians.
  return std::sin(p.lat) + turbulence * (0.05f * eddies + 0.025f * curls);
}

float streaks(const Look& look, const MapPoint& p) {
  // The y scale is 16 times the others, which squeezes the noise into long thin streaks.
  return look.fbm(Vec3(p.d.x * 3.0f, p.d.y * 48.0f, p.d.z * 3.0f), 3);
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

TexturePtr starBrown(Look& look) {
  // The low granulation keeps heat between 0.41 and 0.56 before mottling and banding, so cells
  // barely show.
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

// The longitude factor in the spiral must stay a whole number, so that the arms meet where
// longitude wraps round.
TexturePtr blackholeSurface(Look& look) {
  return surfaceMap(look, [&](const MapPoint& p) {
    // A faint spiral wound around the poles, broken up by noise.
    const float arm = std::sin(p.lon * 3.0f + p.lat * 9.0f + 2.5f * look.fbm(p.d * 2.5f, 4));
    // Cubing narrows the arms: a sine of 0 gives 0.125, while a sine of 1 stays at 1.
    const float glow = std::pow(saturate(0.5f + 0.5f * arm), 3.0f) * saturate(0.6f + 0.8f * look.fbm(p.d * 6.0f, 2));
    return mix(hex(0x020104), hex(0x2c1c48), glow * 0.8f);
  });
}

}  // namespace accretion::looks
