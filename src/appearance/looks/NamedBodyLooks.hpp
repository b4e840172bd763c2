// The bodies of the solar system by name: the planets, Ceres and Pluto, and
// the large moons, each with the landmarks that make it itself (the Earth's
// continents, the Great Red Spot, Pluto's heart, Io's volcanoes and so on).
// They stand in for real maps when stellarium-data is not installed.
#pragma once

#include "appearance/looks/LookKit.hpp"

namespace accretion::looks {

TexturePtr mercurySurface(Look& look);
TexturePtr venusSurface(Look& look);
TexturePtr earthSurface(Look& look);
TexturePtr marsSurface(Look& look);
TexturePtr jupiterSurface(Look& look);
TexturePtr saturnSurface(Look& look);
TexturePtr uranusSurface(Look& look);
TexturePtr neptuneSurface(Look& look);
TexturePtr ceresSurface(Look& look);
TexturePtr plutoSurface(Look& look);
TexturePtr moonSurface(Look& look);
TexturePtr ioSurface(Look& look);
TexturePtr europaSurface(Look& look);
TexturePtr ganymedeSurface(Look& look);
TexturePtr callistoSurface(Look& look);
TexturePtr enceladusSurface(Look& look);
TexturePtr tethysSurface(Look& look);
TexturePtr dioneSurface(Look& look);
TexturePtr rheaSurface(Look& look);
TexturePtr titanSurface(Look& look);
TexturePtr iapetusSurface(Look& look);

}  // namespace accretion::looks
