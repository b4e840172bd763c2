// Clouds by warped noise and climate belts; rings by a profile across them.
#include "appearance/looks/CloudAndRingLooks.hpp"

namespace accretion::looks {

namespace {

constexpr int kRingWidth = 512;
constexpr int kRingHeight = 16;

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

}  // namespace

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

TexturePtr accretionRing(Look& look) {
  return ringTexture(look, [&](float u) {
    // Hottest at the inner edge: blue-white there, through yellow and orange
    // to a dull red at the rim, fading outwards; streaks of hotter gas.
    const float streaks = 0.5f + 0.5f * ringlets(look, u, 60.0f);
    Color c = u < 0.25f ? mix(hex(0xdfe8ff), hex(0xfff1c8), smooth(0.0f, 0.25f, u))
                        : (u < 0.6f ? mix(hex(0xfff1c8), hex(0xff9a3c), smooth(0.25f, 0.6f, u))
                                    : mix(hex(0xff9a3c), hex(0x9a2410), smooth(0.6f, 1.0f, u)));
    c = shade(c, 0.85f + 0.3f * streaks);
    const float heat = std::pow(1.0f - u, 1.6f);
    c.a = saturate(smooth(0.0f, 0.04f, u) * smooth(1.0f, 0.85f, u) * (0.15f + 0.85f * heat) * (0.8f + 0.4f * streaks));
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

}  // namespace accretion::looks
