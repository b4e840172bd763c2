// The map icons (a planet, a star, a black hole, and round icons tinted per
// colour) and the interface's sprites (white, rounded, circle, glow and the
// velocity arrow's head and body). All are white unless tinted, clamp at
// their edges, and only the icons have mipmaps.
#pragma once

#include "appearance/looks/LookKit.hpp"

namespace accretion::looks {

TexturePtr iconPlanet(Look& look);
TexturePtr iconStar(Look& look);
TexturePtr iconBlackhole(Look& look);
TexturePtr uiWhite(Look& look);
TexturePtr uiRounded(Look& look);
TexturePtr uiCircle(Look& look);
TexturePtr uiHitRing(Look& look);
TexturePtr uiGlow(Look& look);
TexturePtr uiArrowHead(Look& look);
TexturePtr uiArrowBody(Look& look);

// `color` to 8 bits a channel, red in the top byte.
uint32_t packColor(Color color);
// A round icon filled with the packed colour (alpha included) and rimmed with
// a lighter shade of it, named "icon/#RRGGBBAA".
TexturePtr tintedIcon(uint32_t rgba);

}  // namespace accretion::looks
