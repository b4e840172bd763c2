// The layers around a body: a shell of clouds over a surface map, and rings
// (Saturn's with its divisions, a dusty one, an icy one and a black hole's
// accretion disc, hottest at its inner edge) for meshes::ring.
#pragma once

#include "appearance/looks/LookKit.hpp"

namespace accretion::looks {

TexturePtr cloudLayer(Look& look);
TexturePtr saturnRing(Look& look);
TexturePtr dustyRing(Look& look);
TexturePtr iceRing(Look& look);
TexturePtr accretionRing(Look& look);

}  // namespace accretion::looks
