// The table of looks, family by family, and the library's caches.
#include "appearance/looks/ProceduralLooks.hpp"

#include "appearance/looks/CloudAndRingLooks.hpp"
#include "appearance/looks/GasAndStarLooks.hpp"
#include "appearance/looks/IconAndSpriteLooks.hpp"
#include "appearance/looks/NamedBodyLooks.hpp"
#include "appearance/looks/RockyLooks.hpp"

#include <algorithm>
#include <array>

namespace accretion {

namespace {

using namespace looks;

// Hands out textures by name, drawing one only when neither memory nor the optional disk cache has
// it. A request goes through the map of finished looks, then the table, then the cache, and last
// the table's maker, which gets a fresh Look built from the name and seed. A newly drawn texture
// is stored at once or queued until storeDrawnLooks is called. Tinted icons take a separate path,
// keyed by packed colour, and never touch the disk cache.
struct LookEntry {
  std::string_view name;
  LookMaker make;
};

// Every look and its maker, in the order of lookNames().
constexpr auto kLooks = std::to_array<LookEntry>({
    // rocky and icy
    {"rock/grey", rockGrey},
    {"rock/cratered", rockCratered},
    {"rock/dark", rockDark},
    {"ice", iceSurface},
    {"lava", lavaSurface},
    {"temperate", temperateSurface},
    {"desert", desertSurface},
    // gas giants, stars and the black hole
    {"gas/tan", gasTan},
    {"gas/amber", gasAmber},
    {"gas/teal", gasTeal},
    {"gas/violet", gasViolet},
    {"star/brown", starBrown},
    {"star/red", starRed},
    {"star/yellow", starYellow},
    {"star/blue", starBlue},
    {"blackhole", blackholeSurface},
    // named bodies
    {"planet/mercury", mercurySurface},
    {"planet/venus", venusSurface},
    {"planet/earth", earthSurface},
    {"planet/mars", marsSurface},
    {"planet/jupiter", jupiterSurface},
    {"planet/saturn", saturnSurface},
    {"planet/uranus", uranusSurface},
    {"planet/neptune", neptuneSurface},
    {"planet/ceres", ceresSurface},
    {"planet/pluto", plutoSurface},
    {"moon/moon", moonSurface},
    {"moon/io", ioSurface},
    {"moon/europa", europaSurface},
    {"moon/ganymede", ganymedeSurface},
    {"moon/callisto", callistoSurface},
    {"moon/enceladus", enceladusSurface},
    {"moon/tethys", tethysSurface},
    {"moon/dione", dioneSurface},
    {"moon/rhea", rheaSurface},
    {"moon/titan", titanSurface},
    {"moon/iapetus", iapetusSurface},
    // clouds and rings
    {"clouds", cloudLayer},
    {"ring/saturn", saturnRing},
    {"ring/dusty", dustyRing},
    {"ring/ice", iceRing},
    {"ring/accretion", accretionRing},
    // icons and sprites
    {"icon/planet", iconPlanet},
    {"icon/star", iconStar},
    {"icon/blackhole", iconBlackhole},
    {"ui/white", uiWhite},
    {"ui/rounded", uiRounded},
    {"ui/circle", uiCircle},
    {"ui/hitRing", uiHitRing},
    {"ui/glow", uiGlow},
    {"ui/arrowHead", uiArrowHead},
    {"ui/arrowBody", uiArrowBody},
});

}  // namespace

ProceduralLooks::ProceduralLooks(uint32_t seed) : m_seed(seed) {}

platform::TexturePtr ProceduralLooks::look(std::string_view name) {
  if (auto it = m_looks.find(name); it != m_looks.end()) return it->second;
  // The table is searched before the cache, so an unknown name returns nullptr without any disk
  // access and is not remembered.
  const auto* entry = std::find_if(kLooks.begin(), kLooks.end(), [&](const LookEntry& e) { return e.name == name; });
  if (entry == kLooks.end()) return nullptr;
  platform::TexturePtr texture = m_cache ? m_cache->load(name, m_seed) : nullptr;
  if (!texture) {
    // A new Look restarts the random sequence from the name and seed, so the pixels don't depend
    // on which looks were drawn earlier.
    Look context(name, m_seed);
    texture = entry->make(context);
    if (m_cache && m_cacheWrites == CacheWrites::AtOnce) m_cache->store(*texture, m_seed);
    // Only drawn looks are queued; one that came from the cache is already on disk.
    if (m_cache && m_cacheWrites == CacheWrites::Later) m_unstored.push_back(texture);
  }
  m_looks.emplace(std::string(name), texture);
  return texture;
}

// Writes the queue to whichever cache is set at the time of the call. A second call with nothing
// drawn in between writes nothing.
void ProceduralLooks::storeDrawnLooks() {
  if (m_cache) {
    for (const platform::TexturePtr& texture : m_unstored) m_cache->store(*texture, m_seed);
  }
  // Cleared even without a cache, which drops the queue's references; the textures live on in
  // m_looks.
  m_unstored.clear();
}

platform::TexturePtr ProceduralLooks::tintedIcon(platform::Color color) {
  // Colours that round to the same bytes share one icon: a channel of 0.5 becomes 128, and so does
  // 0.501. The icon is drawn from the key rather than from `color`, so the first caller's exact
  // shade doesn't matter.
  const uint32_t key = packColor(color);
  if (auto it = m_icons.find(key); it != m_icons.end()) return it->second;
  platform::TexturePtr texture = looks::tintedIcon(key);
  m_icons.emplace(key, texture);
  return texture;
}

const std::vector<std::string_view>& ProceduralLooks::lookNames() {
  // Built once, on the first call. The views point at the table's string literals, so they stay
  // valid for the whole run.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const LookEntry& entry : kLooks) out.push_back(entry.name);
    return out;
  }();
  return names;
}

void ProceduralLooks::generateAll() {
  // The returned pointer can be dropped because look() keeps the texture in m_looks; names already
  // made cost just a lookup.
  for (std::string_view name : lookNames()) look(name);
}

}  // namespace accretion
