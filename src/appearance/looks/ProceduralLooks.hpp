// The game's looks: textures generated from a seed for body surfaces, the
// solar system's bodies, clouds, rings, map icons and the interface's sprites.
//
// Looks are named ("gas/teal", "moon/io", "ui/glow"); lookNames() lists them
// all, and one table in ProceduralLooks.cpp says which maker of which family
// draws each. Each is made on first use and kept, so every material that
// names a look shares one texture. The same seed always gives the same
// pixels; each look draws its own noise from the seed and its name, so adding
// a look never changes another.
//
// Layouts:
//   - surfaces ("rock/...", "ice", "lava", "temperate", "desert", "gas/...",
//     "star/...", "blackhole", "planet/...", "moon/...") and "clouds" are
//     equirectangular maps for meshes::uvSphere: u is longitude, v = 1 the north
//     pole (the top row). They tile horizontally and repeat. Surfaces are
//     256 x 128; "clouds" is 512 x 256, white with the cover in alpha.
//   - rings ("ring/saturn", "ring/dusty", "ring/ice") are 512 x 16 for
//     meshes::ring: u (x) runs from the inner to the outer edge, v (y) around;
//     they tile in v and clamp. Colour and transparency both vary with u.
//   - icons are 64 x 64 discs for the world map, transparent outside the disc,
//     clamped: "icon/planet" (a soft disc with a brighter rim), "icon/star" (a
//     bright core with a glow and four soft rays), "icon/blackhole" (a black core
//     inside a bright ring). All three are white, to be tinted.
//   - "ui/white" is 4 x 4 opaque white; "ui/rounded" is a 64 x 64 white rounded
//     rectangle with corners of radius 16 and a soft one-pixel edge (for
//     nine-slicing with 16-pixel borders); "ui/circle" is a 64 x 64 white disc;
//     "ui/glow" is a 64 x 64 white radial glow whose alpha falls to 0 at the
//     edge; "ui/arrowHead" is a 64 x 64 white triangle whose tip is at the left
//     edge (the velocity arrow points along local -x) and whose base fills the
//     right edge; "ui/arrowBody" is a 32 x 16 white bar, soft at its top and
//     bottom, to be stretched along x. UI sprites clamp and have no mipmaps.
//
// One library serves a whole process rather than one run: a look depends on
// nothing but the seed and its name, and making every look takes about a
// third of a second, so the executable, each test process and the benchmarks
// make one and hand it to every Application they create. What it keeps is
// immutable, so no run can see another run through it.
//
// Not thread-safe: runs ask for looks from the main thread.
#pragma once

#include "appearance/looks/LookCache.hpp"
#include "platform/data/LookLibrary.hpp"
#include "platform/math/Math.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace accretion {

class ProceduralLooks final : public platform::LookLibrary {
 public:
  explicit ProceduralLooks(uint32_t seed = 1);

  uint32_t seed() const { return m_seed; }
  // How what is drawn reaches the cache: at once, or when storeDrawnLooks()
  // is called (a page writes after its first frame, which the writes would
  // otherwise delay).
  enum class CacheWrites { AtOnce, Later };
  // Reads looks from `cache` before drawing them and keeps what it draws
  // there; without a cache every look is drawn.
  void useCache(LookCache cache, CacheWrites writes = CacheWrites::AtOnce) {
    m_cache = std::move(cache);
    m_cacheWrites = writes;
  }
  // Keeps in the cache the looks drawn since the last call (with CacheWrites::Later).
  void storeDrawnLooks();

  // The look with this name (made now if need be, then kept); nullptr for a
  // name that is not in lookNames(). The texture's name is the look's name.
  platform::TexturePtr look(std::string_view name) override;
  // A round map icon filled with `color` (alpha included) and rimmed with a
  // lighter shade of it, kept per colour (to 8 bits a channel). Named
  // "icon/#RRGGBBAA".
  platform::TexturePtr tintedIcon(platform::Color color);

  // Every look name, in a fixed order.
  static const std::vector<std::string_view>& lookNames();
  // Makes every look that is not made yet.
  void generateAll();

 private:
  uint32_t m_seed;
  std::optional<LookCache> m_cache;
  CacheWrites m_cacheWrites = CacheWrites::AtOnce;
  std::vector<platform::TexturePtr> m_unstored;  // drawn, waiting for storeDrawnLooks()
  std::map<std::string, platform::TexturePtr, std::less<>> m_looks;
  std::map<uint32_t, platform::TexturePtr> m_icons;
};

}  // namespace accretion
