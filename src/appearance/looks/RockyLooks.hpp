// Rocky and icy bodies without a name: grey, cratered and dark rock, ice,
// lava, a temperate world and a desert; and the two recipes the named bodies
// share with them (a cratered rock, the colours of an Earth-like world).
#pragma once

#include "appearance/looks/LookKit.hpp"

namespace accretion::looks {

// A cratered rock: `low` and `high` bound the mottling, craters cut into it.
TexturePtr crateredSurface(Look& look, Color low, Color high, int craterCount, float mottleScale,
                           float craterScale = 1.0f);

struct Terrain {
  float elevation = 0.0f;  // > 0 is land, < 0 sea (deeper further down)
  float moisture = 0.0f;   // 0 dry to 1 wet
  float mountains = 0.0f;  // 0 plains to 1 bare peaks
};

// Sea, shelves and sea ice, or land from sand through grass to forest,
// tundra, bare peaks and ice caps beyond `iceLatitude` (degrees).
Color terrestrialColor(const Look& look, const MapPoint& p, Terrain terrain, float iceLatitude);

TexturePtr rockGrey(Look& look);
TexturePtr rockCratered(Look& look);
TexturePtr rockDark(Look& look);
TexturePtr iceSurface(Look& look);
TexturePtr lavaSurface(Look& look);
TexturePtr temperateSurface(Look& look);
TexturePtr desertSurface(Look& look);

}  // namespace accretion::looks
