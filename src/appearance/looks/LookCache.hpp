// Generated looks kept on disk between runs, so a start-up reads them instead
// of drawing them again (drawing them all takes most of a start-up).
//
// One file per look and seed. A file names its format, the looks' version,
// the seed and the look, and ends with a checksum of all of it; a file that
// disagrees in any of these, or is cut short or too long, is ignored (and
// overwritten by the next store), so the cache can only ever give back the
// pixels that drawing the look gives.
//
// The version in a file is kLookVersion mixed with a digest of the sources
// that draw the looks (the build takes it), so a build never reads what a
// build with other looks kept.
#pragma once

#include "platform/render/Texture.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace accretion {

inline constexpr uint32_t kLookVersion = 1;

class LookCache {
 public:
  explicit LookCache(std::string directory) : m_directory(std::move(directory)) {}

  const std::string& directory() const { return m_directory; }
  // The file that holds this look for this seed.
  std::string pathOf(std::string_view name, uint32_t seed) const;

  // The kept look, or nullptr when there is none that can be trusted.
  platform::TexturePtr load(std::string_view name, uint32_t seed) const;
  // Keeps `look` (its name is the look's), quietly doing nothing when the
  // folder cannot be written.
  void store(const platform::Texture& look, uint32_t seed) const;

 private:
  std::string m_directory;
};

// $XDG_CACHE_HOME/accretion, else ~/.cache/accretion; empty without either.
std::string defaultLookCacheDirectory();

}  // namespace accretion
