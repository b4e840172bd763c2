// Shelf packing of glyphs and small images into the interface atlas.
#include "platform/gl/UiAtlas.hpp"

#include <algorithm>

namespace platform::gl {

namespace {

// allocate() adds this to the right of and below each box, in the order of the rows uploaded.
constexpr int kPadding = 1;  // empty texels after every box, so bilinear reads of a glyph never bleed

uint64_t glyphKey(uint32_t codePoint, int pixelSize) {
  // Code points end at 0x10FFFF and fit in 21 bits, so the size sits above them without overlap:
  // 'A' (65) at 16 pixels gives 16 * 2097152 + 65 = 33554497.
  return (static_cast<uint64_t>(pixelSize) << 21) | (codePoint & 0x1FFFFFu);
}

bool takes(const Texture& texture) {
  // Repeating or mipmapped images would read their neighbours in a shared texture. The byte count
  // must match four per texel, because image() indexes the pixels by width and height alone.
  return texture.wrap == TextureWrap::Clamp && !texture.mipmaps && texture.width > 0 && texture.height > 0 &&
         texture.width <= UiAtlas::kMaxImageSide && texture.height <= UiAtlas::kMaxImageSide &&
         texture.pixels.size() == static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
}

}  // namespace

UiAtlas::UiAtlas(const Font& font) : m_font(font) {
  glGenTextures(1, &m_texture);
  glBindTexture(GL_TEXTURE_2D, m_texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  clear();
}

UiAtlas::~UiAtlas() { glDeleteTextures(1, &m_texture); }

// Forgets every box, so references from glyph() and pointers from image() die here.
void UiAtlas::clear() {
  // Empty texels are white and clear, so that a glyph's edge read together
  // with its padding keeps the text's colour.
  m_texels.resize(static_cast<size_t>(kSize) * kSize * 4);
  for (size_t i = 0; i < m_texels.size(); i += 4) {
    m_texels[i] = m_texels[i + 1] = m_texels[i + 2] = 255;
    m_texels[i + 3] = 0;
  }
  glBindTexture(GL_TEXTURE_2D, m_texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_texels.data());
  m_glyphs.clear();
  m_images.clear();
  m_shelfX = m_shelfY = m_shelfHeight = 0;
  m_full = false;
}

// Call this before the frame's first glyph() or image(). Clearing later would pull the texels from
// under quads already placed in that frame.
void UiAtlas::beginFrame() {
  if (m_full) clear();
}

// Boxes go left to right on a shelf as tall as its tallest box. At x = 1000 a box 30 wide needs
// 1031 texels, over 1024, so a new shelf opens below. On failure x and y stay untouched.
bool UiAtlas::allocate(int width, int height, int& x, int& y) {
  if (m_shelfX + width + kPadding > kSize) {
    m_shelfX = 0;
    m_shelfY += m_shelfHeight + kPadding;
    m_shelfHeight = 0;
  }
  // The width test catches a box that even an empty shelf could not hold.
  if (m_shelfY + height + kPadding > kSize || width + kPadding > kSize) {
    m_full = true;
    return false;
  }
  x = m_shelfX;
  y = m_shelfY;
  m_shelfX += width + kPadding;
  m_shelfHeight = std::max(m_shelfHeight, height);
  return true;
}

// Sends the start of m_texels, tightly packed, so the caller must have filled width * height * 4
// bytes. It leaves the atlas bound on the active texture unit.
void UiAtlas::upload(int x, int y, int width, int height) {
  glBindTexture(GL_TEXTURE_2D, m_texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_texels.data());
}

const Glyph& UiAtlas::glyph(uint32_t codePoint, int pixelSize) {
  const uint64_t key = glyphKey(codePoint, pixelSize);
  auto found = m_glyphs.find(key);
  if (found != m_glyphs.end()) return found->second;
  // Blank glyphs have no size and are cached even when the atlas is full; a small glyph may still
  // find room then, hence the test of `drawable`.
  const Glyph made = rasterise(codePoint, pixelSize);
  // A glyph that found no room is not cached: the atlas starts afresh next frame.
  if (m_full && !made.drawable && made.width > 0) return m_missing;
  // The map's elements stay put when it grows, so the reference lasts until clear().
  return m_glyphs.emplace(key, made).first->second;
}

Glyph UiAtlas::rasterise(uint32_t codePoint, int pixelSize) {
  const stbtt_fontinfo& info = m_font.info();
  const float scale = m_font.emScale() * static_cast<float>(pixelSize);
  // A character the font lacks gives index 0, the font's own missing-glyph shape.
  const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
  Glyph glyph;
  glyph.width = x1 - x0;
  glyph.height = y1 - y0;
  glyph.left = x0;
  glyph.top = y0;
  if (glyph.width <= 0 || glyph.height <= 0) return glyph;  // blank: nothing to draw
  // Returning with a size but not drawable is how glyph() tells "no room" from "blank".
  if (!allocate(glyph.width, glyph.height, glyph.atlasX, glyph.atlasY)) return glyph;
  const size_t texels = static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height);
  m_bitmap.assign(texels, 0);
  stbtt_MakeGlyphBitmap(&info, m_bitmap.data(), glyph.width, glyph.height, glyph.width, scale, scale, index);
  m_texels.resize(texels * 4);
  for (size_t i = 0; i < texels; ++i) {
    m_texels[i * 4] = m_texels[i * 4 + 1] = m_texels[i * 4 + 2] = 255;
    m_texels[i * 4 + 3] = m_bitmap[i];
  }
  upload(glyph.atlasX, glyph.atlasY, glyph.width, glyph.height);
  glyph.drawable = true;
  return glyph;
}

const AtlasImage* UiAtlas::image(const Texture& texture) {
  if (!takes(texture)) return nullptr;
  auto found = m_images.find(texture.id);
  // The id alone finds the copy, so its texels stay as first copied until clear().
  if (found != m_images.end()) return &found->second;
  const int width = texture.width, height = texture.height;
  int x = 0, y = 0;
  if (!allocate(width + 2, height + 2, x, y)) return nullptr;
  // The box: the image, bottom row first, inside a ring of its edge texels.
  m_texels.resize(static_cast<size_t>(width + 2) * static_cast<size_t>(height + 2) * 4);
  uint8_t* to = m_texels.data();
  for (int boxRow = 0; boxRow < height + 2; ++boxRow) {
    // For a height of 4, box rows 0 to 5 read image rows 3, 3, 2, 1, 0, 0: flipped, with both edge
    // rows doubled.
    const int row = height - 1 - std::clamp(boxRow - 1, 0, height - 1);
    for (int boxColumn = 0; boxColumn < width + 2; ++boxColumn, to += 4) {
      const int column = std::clamp(boxColumn - 1, 0, width - 1);
      std::copy_n(&texture.pixels[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)) * 4],
                  4, to);
    }
  }
  upload(x, y, width + 2, height + 2);
  // The entry skips the ring, so it names only the image's own texels.
  return &m_images.emplace(texture.id, AtlasImage{x + 1, y + 1, width, height}).first->second;
}

}  // namespace platform::gl
