// The interface atlas: one RGBA texture that holds the glyphs of every text
// size and the small interface images (panels, discs, plain white), so that
// most interface quads sample one texture. A software rasteriser runs every
// texture read a shader contains for every fragment, branch taken or not, so
// the fewer textures the interface shader reads, the cheaper each of its
// fragments.
//
// Glyphs are stored as white with their coverage in alpha: multiplying a
// colour by a glyph texel keeps the colour and scales its alpha, as a
// coverage mask does. Glyphs are rasterised at the exact pixel sizes drawn.
//
// Images: only clamped, unmipmapped ones of at most kMaxImageSide a side; each
// gets a ring of its own edge texels, so bilinear reads at its border see what
// clamping to the edge would give. Rows are stored bottom-up, as GpuCache
// uploads them.
//
// When the atlas is full, what does not fit is left out for the rest of the
// frame (a glyph is skipped, an image is drawn from its own texture) and the
// atlas starts afresh at the next beginFrame().
#pragma once

#include "platform/gl/Font.hpp"
#include "platform/gl/GlApi.hpp"
#include "platform/render/Texture.hpp"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform::gl {

// A rasterised glyph: where it sits in the atlas and how it is placed
// relative to the pen on the baseline (pixels, y down as in the bitmap).
struct Glyph {
  int atlasX = 0, atlasY = 0;
  int width = 0, height = 0;
  int left = 0, top = 0;  // offset of the bitmap's upper left from the pen
  bool drawable = false;  // false: blank (a space) or not in the atlas
};

// An image's texels in the atlas: texel (x, y) is its bottom-left one.
struct AtlasImage {
  int x = 0, y = 0, width = 0, height = 0;
};

class UiAtlas {
 public:
  static constexpr int kSize = 1024;
  static constexpr int kMaxImageSide = 128;

  explicit UiAtlas(const Font& font);
  ~UiAtlas();
  UiAtlas(const UiAtlas&) = delete;
  UiAtlas& operator=(const UiAtlas&) = delete;

  // Starts afresh when the previous frame overflowed the atlas.
  void beginFrame();
  // The glyph of `codePoint` at `pixelSize` (rasterised now if new).
  const Glyph& glyph(uint32_t codePoint, int pixelSize);
  // Where `texture` sits (copied in now if new); nullptr when it is not an
  // image the atlas takes or there is no room for it.
  const AtlasImage* image(const Texture& texture);
  GLuint texture() const { return m_texture; }

 private:
  void clear();
  Glyph rasterise(uint32_t codePoint, int pixelSize);
  // Room for a box of width x height texels; false when the atlas is full.
  bool allocate(int width, int height, int& x, int& y);
  void upload(int x, int y, int width, int height);

  const Font& m_font;
  GLuint m_texture = 0;
  std::unordered_map<uint64_t, Glyph> m_glyphs;
  std::unordered_map<uint64_t, AtlasImage> m_images;  // by texture id
  std::vector<uint8_t> m_bitmap;  // scratch: one glyph's coverage
  std::vector<uint8_t> m_texels;  // scratch: RGBA texels on their way up
  int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
  bool m_full = false;
  Glyph m_missing;
};

}  // namespace platform::gl
