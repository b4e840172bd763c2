// CPU images. A texture is shared, immutable once published, and carries an
// id that backends use to cache its upload.
#pragma once

#include "platform/math/Math.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class TextureWrap { Repeat, Clamp };

struct Texture {
  Texture() = default;
  // A copy is a new texture: it gets its own id, so backends upload it anew.
  Texture(const Texture& other)
      : name(other.name), width(other.width), height(other.height), pixels(other.pixels), wrap(other.wrap),
        mipmaps(other.mipmaps) {}
  Texture& operator=(const Texture& other) {
    name = other.name;
    width = other.width;
    height = other.height;
    pixels = other.pixels;
    wrap = other.wrap;
    mipmaps = other.mipmaps;
    id = nextId();
    return *this;
  }

  std::string name;
  int width = 0;
  int height = 0;
  // RGBA, 8 bits per channel, rows from the top of the image down.
  std::vector<uint8_t> pixels;
  TextureWrap wrap = TextureWrap::Repeat;
  bool mipmaps = true;
  uint64_t id = nextId();  // unique for the run; backends key their uploads on it

  Color pixel(int x, int y) const;
  // Bilinear sample at uv in [0, 1] (v = 0 is the bottom row), wrapping or clamping.
  Color sample(Vec2 uv) const;

  static uint64_t nextId();
};

using TexturePtr = std::shared_ptr<const Texture>;

// A new texture of the given size filled by `pixel(x, y)` (x right, y down).
template <class PixelFunction>
TexturePtr makeTexture(std::string name, int width, int height, PixelFunction pixel,
                       TextureWrap wrap = TextureWrap::Repeat) {
  auto texture = std::make_shared<Texture>();
  texture->name = std::move(name);
  texture->width = width;
  texture->height = height;
  texture->wrap = wrap;
  texture->pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Color c = glm::clamp(pixel(x, y), Color(0.0f), Color(1.0f));
      uint8_t* out = &texture->pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(c[i] * 255.0f + 0.5f);
    }
  }
  return texture;
}

}  // namespace platform
