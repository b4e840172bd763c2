// Icons of the tool palette, drawn from each tool's own look: a shaded sphere
// of the band's surface texture, with rings for ringed bands and a glow for
// stars, or a small composition for the preset systems; a named body wears
// the surface (and the rings) of its catalogue record.
#pragma once

#include "platform/math/Math.hpp"
#include "platform/render/Texture.hpp"
#include "simulation/CustomWorldData.hpp"
#include "simulation/PencilsTable.hpp"

#include <optional>
#include <vector>

namespace platform {
class Resources;
}

namespace accretion {

struct BodyIconLook {
  platform::TexturePtr surface;
  bool luminous = false;                  // emissive, no shading, with a glow
  platform::Color glow{1.0f, 0.8f, 0.4f, 1.0f};
  platform::TexturePtr ring;              // drawn around the sphere when set
  platform::Color ringTint{1.0f};
  bool rough = false;                     // an irregular outline (asteroids)
  float radius = 0.62f;                   // of the icon's half size
  platform::Vec2 centre{0.0f};            // in [-1, 1] icon units
};

// Draws the looks one after another (later ones over earlier ones) into a
// square icon of `size` pixels, transparent where nothing is drawn.
platform::TexturePtr renderIcon(const std::vector<BodyIconLook>& looks, int size = 96);

// The icon of a palette row, its looks resolved in `resources`; `record` is
// the catalogue record of a named body's row (nullptr draws a plain sphere).
platform::TexturePtr renderToolIcon(const PencilRow& row, const CustomWorldData* record,
                                    platform::Resources& resources);

}  // namespace accretion
