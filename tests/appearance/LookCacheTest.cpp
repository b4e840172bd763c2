// Tests of the on-disk cache of looks: what it gives back is what drawing
// gives, and a damaged or foreign file is never trusted.
#include "appearance/looks/LookCache.hpp"
#include "appearance/looks/ProceduralLooks.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace accretion {
namespace {

using platform::Texture;
using platform::TexturePtr;
using testing_support::ScratchDir;

void expectSameLook(const Texture& kept, const Texture& drawn) {
  EXPECT_EQ(kept.name, drawn.name);
  EXPECT_EQ(kept.width, drawn.width);
  EXPECT_EQ(kept.height, drawn.height);
  EXPECT_EQ(kept.wrap, drawn.wrap);
  EXPECT_EQ(kept.mipmaps, drawn.mipmaps);
  // Compared inside EXPECT_TRUE so that a mismatch prints the look's name instead of dumping the
  // pixels.
  EXPECT_TRUE(kept.pixels == drawn.pixels) << drawn.name;
}

// Three generators share one seed: one draws without a cache as the reference, one fills the
// cache, and one reads through it.
TEST(LookCache, EveryLookComesBackByteForByte) {
  ScratchDir dir;
  const LookCache cache(dir.file("cache"));
  ProceduralLooks drawn(3);
  ProceduralLooks writer(3);
  writer.useCache(cache);
  writer.generateAll();
  ProceduralLooks reader(3);
  reader.useCache(cache);
  for (std::string_view name : ProceduralLooks::lookNames()) {
    // Loaded straight from the cache first, since the reader's look alone would also match if it
    // had been drawn anew.
    const TexturePtr kept = cache.load(name, 3);
    ASSERT_TRUE(kept) << name;
    expectSameLook(*kept, *drawn.look(name));
    expectSameLook(*reader.look(name), *drawn.look(name));
  }
  // Another seed is another file.
  EXPECT_FALSE(cache.load("gas/teal", 4));
}

TEST(LookCache, LaterWritesWaitForTheCallThatStoresThem) {
  ScratchDir dir;
  const LookCache cache(dir.file("cache"));
  ProceduralLooks writer(3);
  writer.useCache(cache, ProceduralLooks::CacheWrites::Later);
  ProceduralLooks drawn(3);
  writer.look("gas/teal");
  writer.look("ice");
  EXPECT_FALSE(cache.load("gas/teal", 3)) << "not written while the page starts";
  writer.storeDrawnLooks();
  for (std::string_view name : {"gas/teal", "ice"}) {
    const TexturePtr kept = cache.load(name, 3);
    ASSERT_TRUE(kept) << name;
    expectSameLook(*kept, *drawn.look(name));
  }
  // With the folder gone, a second store that wrote again would bring the file back, so the failed
  // load below shows that it wrote nothing.
  std::filesystem::remove_all(dir.file("cache"));
  writer.storeDrawnLooks();
  EXPECT_FALSE(cache.load("ice", 3)) << "each drawn look is written once";
}

// The checksum the file ends with, for damage that keeps a file well formed.
uint64_t fnv1a(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  // The cast to an unsigned byte matters: where char is signed, a byte such as 0xFF would
  // otherwise extend into the upper bits and change the hash.
  for (char c : bytes) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  return hash;
}

// Replaces the last eight bytes with the checksum of all before them, lowest byte first. The input
// needs at least eight bytes, or the subtraction wraps round to a huge size.
std::string resealed(std::string bytes) {
  bytes.resize(bytes.size() - 8);
  const uint64_t sum = fnv1a(bytes);
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(sum >> (8 * i)));
  return bytes;
}

// Toggles the mask's bits in one byte; an offset past the end leaves the bytes as they were.
std::string flipped(std::string bytes, size_t at, uint8_t mask) {
  if (at < bytes.size()) bytes.replace(at, 1, 1, static_cast<char>(static_cast<uint8_t>(bytes[at]) ^ mask));
  return bytes;
}

// Resealed cases carry a matching checksum, so the altered field itself has to be what gets the
// file refused. The changed pixel, at byte 48 + 5 = 53, keeps the old checksum, which is then the
// only sign of damage.
TEST(LookCache, DamagedOrForeignFilesAreDrawnAgain) {
  constexpr size_t kVersionAt = 8, kSeedAt = 12, kWidthAt = 20, kPixelsAt = 40 + 8;  // after "ui/glow"
  const struct {
    const char* what;
    std::function<std::string(std::string)> damage;
  } cases[] = {
      {"empty", [](std::string) { return std::string(); }},
      {"truncated", [](std::string b) { return b.substr(0, b.size() / 2); }},
      {"without its checksum", [](std::string b) { return b.substr(0, b.size() - 8); }},
      {"one byte too long", [](std::string b) { return b + 'x'; }},
      {"a pixel changed", [=](std::string b) { return flipped(b, kPixelsAt + 5, 0x10); }},
      {"another version", [=](std::string b) { return resealed(flipped(b, kVersionAt, 0x7f)); }},
      {"another seed", [=](std::string b) { return resealed(flipped(b, kSeedAt, 0x01)); }},
      {"a huge width", [=](std::string b) { return resealed(flipped(b, kWidthAt + 3, 0x7f)); }},
      {"not a look", [](std::string b) { return resealed(flipped(b, 0, 0x20)); }},
  };
  // Drawn without a cache, as the reference for each case; the pointer has to keep the texture
  // alive after the temporary generator is gone.
  const TexturePtr drawn = ProceduralLooks(5).look("ui/glow");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so no file carries over from the one before.
    ScratchDir dir;
    const LookCache cache(dir.file("cache"));
    ProceduralLooks writer(5);
    writer.useCache(cache);
    writer.look("ui/glow");
    const std::string path = cache.pathOf("ui/glow", 5);
    const std::string good = testing_support::readFile(path);
    // Stops here if nothing was written, because resealing an empty string would ask for an
    // impossible size.
    ASSERT_FALSE(good.empty());
    testing_support::writeFile(path, c.damage(good));

    // Must come before the reader, which replaces the damaged file and would make this load
    // succeed.
    EXPECT_FALSE(cache.load("ui/glow", 5));
    ProceduralLooks reader(5);
    reader.useCache(cache);
    expectSameLook(*reader.look("ui/glow"), *drawn);
    // The damaged file was replaced by a good one.
    EXPECT_EQ(testing_support::readFile(path), good);
  }
}

TEST(LookCache, AFolderThatCannotBeWrittenOnlyCostsDrawing) {
  ScratchDir dir;
  // A plain file takes the folder's name, so "blocked/cache" cannot be created beneath it. The
  // look must still come out equal to one drawn with no cache.
  dir.write("blocked", "a file where the folder should be");
  ProceduralLooks looks(1);
  looks.useCache(LookCache(dir.file("blocked/cache")));
  expectSameLook(*looks.look("ui/rounded"), *ProceduralLooks(1).look("ui/rounded"));
}

}  // namespace
}  // namespace accretion
