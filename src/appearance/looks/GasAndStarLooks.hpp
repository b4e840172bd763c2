// Gas giants, stars and the black hole without a name: four banded giants,
// four stars from a brown dwarf to a blue giant, and a dark swirl; and the
// band recipes the named giants share with them.
#pragma once

#include "appearance/looks/LookKit.hpp"

namespace accretion::looks {

// Latitude bands whose edges are pushed around by eddies: `y` is the sine of
// the latitude plus noise, so bands curl where the noise is strong.
float bandCoordinate(const Look& look, const MapPoint& p, float turbulence);
// Fine streaks along the bands.
float streaks(const Look& look, const MapPoint& p);

TexturePtr gasTan(Look& look);
TexturePtr gasAmber(Look& look);
TexturePtr gasTeal(Look& look);
TexturePtr gasViolet(Look& look);
TexturePtr starBrown(Look& look);
TexturePtr starRed(Look& look);
TexturePtr starYellow(Look& look);
TexturePtr starBlue(Look& look);
TexturePtr blackholeSurface(Look& look);

}  // namespace accretion::looks
