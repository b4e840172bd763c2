// The file: "ACLK", then little-endian u32s format, look version, seed, name
// length, width, height, wrap, mipmaps, then the name, the RGBA pixels and an
// FNV-1a 64 checksum of everything before it.
#include "appearance/looks/LookCache.hpp"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

namespace accretion {

namespace {

// Turns a texture into one flat byte buffer and back, checking whatever comes off the disk before
// using it. Storing builds header, name, pixels and checksum in memory, then puts the result in
// place with a rename. Loading reads the fixed header first and bounds its sizes before reserving
// room for the rest, then compares name and checksum. Both directions go through pathOf and must
// agree on field order. A failure ends in nullptr or a silent return.
constexpr char kMagic[4] = {'A', 'C', 'L', 'K'};
constexpr uint32_t kFormat = 1;
// 4 + 8 * 4 = 36 bytes, so the name starts at offset 36.
constexpr size_t kHeader = sizeof(kMagic) + 8 * sizeof(uint32_t);
constexpr uint32_t kMaxSide = 4096;
constexpr uint32_t kMaxName = 256;
// Changing either value alone changes the key, which makes load ignore the older files.
constexpr uint32_t kVersionKey = kLookVersion ^ ACCRETION_LOOK_SOURCES_DIGEST;

uint64_t checksum(const uint8_t* data, size_t size) {
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
  return hash;
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The cast comes before the shift because a byte promoted to int could reach the sign bit when
// shifted by 24. The caller guarantees four readable bytes.
uint32_t get32(const uint8_t* in) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(in[i]) << (8 * i);
  return value;
}

uint64_t get64(const uint8_t* in) { return get32(in) | static_cast<uint64_t>(get32(in + 4)) << 32; }

}  // namespace

std::string LookCache::pathOf(std::string_view name, uint32_t seed) const {
  std::string file(name);
  for (char& c : file) {
    // A slash would name a subfolder that store does not create: "icon/#FF0000FF" with seed 7
    // becomes "icon_#FF0000FF-7.look".
    if (c == '/' || c == '\\') c = '_';
  }
  return m_directory + "/" + file + "-" + std::to_string(seed) + ".look";
}

platform::TexturePtr LookCache::load(std::string_view name, uint32_t seed) const {
  if (m_directory.empty() || name.size() > kMaxName) return nullptr;
  std::ifstream in(pathOf(name, seed), std::ios::binary);
  if (!in) return nullptr;
  // Never read more than the largest file a look can make.
  constexpr size_t kMaxFile = kHeader + kMaxName + size_t{kMaxSide} * kMaxSide * 4 + 8;
  std::vector<uint8_t> bytes;
  bytes.resize(kHeader);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(kHeader))) return nullptr;
  const uint8_t* h = bytes.data();
  if (std::memcmp(h, kMagic, sizeof(kMagic)) != 0) return nullptr;
  const uint8_t* fields = h + sizeof(kMagic);
  const uint32_t width = get32(fields + 16), height = get32(fields + 20);
  const uint32_t wrap = get32(fields + 24), mipmaps = get32(fields + 28);
  // These tests must precede the size arithmetic below, since a damaged header could otherwise ask
  // for a huge buffer.
  if (get32(fields) != kFormat || get32(fields + 4) != kVersionKey || get32(fields + 8) != seed ||
      get32(fields + 12) != name.size() || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
      wrap > 1 || mipmaps > 1) {
    return nullptr;
  }
  const size_t pixelBytes = size_t{width} * height * 4;
  const size_t total = kHeader + name.size() + pixelBytes + 8;
  if (total > kMaxFile) return nullptr;
  bytes.resize(total + 1);  // one more, to tell a file that is too long
  // A good file ends one byte before this request is met, which puts the stream in a failed state,
  // so the count is tested instead of the stream.
  in.read(reinterpret_cast<char*>(bytes.data() + kHeader), static_cast<std::streamsize>(total + 1 - kHeader));
  if (static_cast<size_t>(in.gcount()) != total - kHeader) return nullptr;
  const uint8_t* body = bytes.data() + kHeader;
  // Names such as "a/b" and "a_b" share a path, so the stored name decides whose pixels these are.
  if (std::string_view(reinterpret_cast<const char*>(body), name.size()) != name) return nullptr;
  if (checksum(bytes.data(), total - 8) != get64(bytes.data() + total - 8)) return nullptr;

  auto texture = std::make_shared<platform::Texture>();
  texture->name = std::string(name);
  texture->width = static_cast<int>(width);
  texture->height = static_cast<int>(height);
  texture->wrap = wrap == 1 ? platform::TextureWrap::Clamp : platform::TextureWrap::Repeat;
  texture->mipmaps = mipmaps == 1;
  const uint8_t* pixels = body + name.size();
  texture->pixels.assign(pixels, pixels + pixelBytes);
  return texture;
}

void LookCache::store(const platform::Texture& look, uint32_t seed) const {
  // load works out the pixel length from width and height, so a texture whose buffer disagrees
  // with them is not written.
  if (m_directory.empty() || look.name.size() > kMaxName || look.width <= 0 || look.height <= 0 ||
      look.pixels.size() != static_cast<size_t>(look.width) * static_cast<size_t>(look.height) * 4) {
    return;
  }
  std::vector<uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
  // The order here fixes the offsets load reads: format at 0, version key at 4, up to mipmaps at
  // 28.
  for (uint32_t field : {kFormat, kVersionKey, seed, static_cast<uint32_t>(look.name.size()),
                         static_cast<uint32_t>(look.width), static_cast<uint32_t>(look.height),
                         look.wrap == platform::TextureWrap::Clamp ? 1u : 0u, look.mipmaps ? 1u : 0u}) {
    put32(bytes, field);
  }
  bytes.insert(bytes.end(), look.name.begin(), look.name.end());
  bytes.insert(bytes.end(), look.pixels.begin(), look.pixels.end());
  const uint64_t sum = checksum(bytes.data(), bytes.size());
  put32(bytes, static_cast<uint32_t>(sum));
  put32(bytes, static_cast<uint32_t>(sum >> 32));

  std::error_code error;
  std::filesystem::create_directories(m_directory, error);
  if (error) return;
  // Written aside and renamed, so a run that reads meanwhile (or a crash
  // halfway) never sees half a file.
  const std::string path = pathOf(look.name, seed);
  // The process id keeps two running copies from writing the same partial file.
  const std::string partial = path + ".part" + std::to_string(::getpid());
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so a full disk may show up only in the test after
    // it.
    out.close();
    if (!out) {
      std::filesystem::remove(partial, error);
      return;
    }
  }
  std::filesystem::rename(partial, path, error);
  if (error) std::filesystem::remove(partial, error);
}

std::string defaultLookCacheDirectory() {
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  // A variable that is set but empty counts as unset.
  if (cacheHome && *cacheHome) return std::string(cacheHome) + "/accretion";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.cache/accretion";
  return {};
}

}  // namespace accretion
