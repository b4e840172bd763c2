// Font metrics, UTF-8 decoding and the shelf-packed glyph atlas.
#include "platform/gl/Font.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace platform::gl {

namespace {

// Measures UTF-8 text from font metrics and supplies glyph bitmaps from a single-channel GL
// texture. Font keeps the file's bytes and a scale for a one-pixel em, so that each metric is
// simply multiplied by the wanted size. GlyphAtlas rasterises a glyph on its first request, packs
// it in rows and caches its position. When room runs out it only sets a flag, and the next
// beginFrame empties texture and cache together. Font::load must succeed before anything is
// measured or drawn, and the atlas needs a current GL context and a Font that outlives it.
constexpr uint32_t kReplacement = 0xFFFD;
constexpr int kPadding = 1;  // empty texels between glyphs, so bilinear reads never bleed

// Code points end at 0x10FFFF and so fit in the low 21 bits, leaving the size above them: 0x41 at
// 16 pixels gives 0x2000041.
uint64_t glyphKey(uint32_t codePoint, int pixelSize) {
  return (static_cast<uint64_t>(pixelSize) << 21) | (codePoint & 0x1FFFFFu);
}

}  // namespace

// Needs offset < text.size(). At least one byte is consumed per call, so a loop over the text ends
// even on malformed input. The bytes E2 82 AC start with 0x2 from the lead, become 0x82, then
// 0x20AC.
uint32_t nextCodePoint(std::string_view text, size_t& offset) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(offset++);
  if (lead < 0x80) return lead;
  int extra = 0;
  uint32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07u;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed, so the next call decodes it as a fresh
    // lead.
    if (offset >= text.size() || (byte(offset) & 0xC0) != 0x80) return kReplacement;
    code = (code << 6) | (byte(offset++) & 0x3Fu);
  }
  return code > 0x10FFFF ? kReplacement : code;
}

bool Font::load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "the interface font " + path + " is missing (install fonts-dejavu-core)";
    return false;
  }
  m_data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // m_info points into m_data instead of copying it, so the bytes must stay in place for as long
  // as the font is used.
  if (m_data.empty() || !stbtt_InitFont(&m_info, m_data.data(), stbtt_GetFontOffsetForIndex(m_data.data(), 0))) {
    error = "the interface font " + path + " cannot be read";
    return false;
  }
  m_emScale = stbtt_ScaleForMappingEmToPixels(&m_info, 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&m_info, &ascent, &descent, &gap);
  m_ascent = static_cast<float>(ascent) * m_emScale;
  m_descent = static_cast<float>(descent) * m_emScale;
  for (uint32_t c = 0; c < m_asciiAdvance.size(); ++c) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&m_info, static_cast<int>(c), &advance, &bearing);
    m_asciiAdvance[c] = advance;
  }
  return true;
}

int Font::advanceUnits(uint32_t codePoint) const {
  if (codePoint < m_asciiAdvance.size()) return m_asciiAdvance[codePoint];
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&m_info, static_cast<int>(codePoint), &advance, &bearing);
  return advance;
}

// A next of 0 means no following character and skips kerning. Units are summed as integers and
// scaled once at the end.
float Font::advance(uint32_t codePoint, uint32_t next, float size) const {
  int units = advanceUnits(codePoint);
  if (next) units += stbtt_GetCodepointKernAdvance(&m_info, static_cast<int>(codePoint), static_cast<int>(next));
  return static_cast<float>(units) * m_emScale * size;
}

float Font::measure(std::string_view text, float size) const {
  if (text.empty()) return 0.0f;
  float width = 0.0f;
  size_t offset = 0;
  uint32_t code = nextCodePoint(text, offset);
  // Decodes one character ahead, since each advance depends on the kerning with its successor.
  while (true) {
    const bool last = offset >= text.size();
    const uint32_t next = last ? 0 : nextCodePoint(text, offset);
    width += advance(code, next, size);
    if (last) return width;
    code = next;
  }
}

GlyphAtlas::GlyphAtlas(const Font& font) : m_font(font) {
  glGenTextures(1, &m_texture);
  glBindTexture(GL_TEXTURE_2D, m_texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  clear();
}

GlyphAtlas::~GlyphAtlas() { glDeleteTextures(1, &m_texture); }

// Uploading zeros also wipes the padding texels, which rasterise never writes. References returned
// earlier by glyph() end here.
void GlyphAtlas::clear() {
  m_bitmap.assign(static_cast<size_t>(kSize) * kSize, 0);
  glBindTexture(GL_TEXTURE_2D, m_texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, m_bitmap.data());
  m_glyphs.clear();
  m_shelfX = m_shelfY = m_shelfHeight = 0;
  m_full = false;
}

// Clearing here and not inside glyph() keeps the atlas positions already given out valid for the
// rest of the frame.
void GlyphAtlas::beginFrame() {
  if (m_full) clear();
}

const Glyph& GlyphAtlas::glyph(uint32_t codePoint, int pixelSize) {
  const uint64_t key = glyphKey(codePoint, pixelSize);
  auto found = m_glyphs.find(key);
  if (found != m_glyphs.end()) return found->second;
  const Glyph made = rasterise(codePoint, pixelSize);
  // A glyph that found no room is not cached: the atlas starts afresh next frame.
  if (m_full && !made.drawable && made.width > 0) return m_missing;
  return m_glyphs.emplace(key, made).first->second;
}

Glyph GlyphAtlas::rasterise(uint32_t codePoint, int pixelSize) {
  const stbtt_fontinfo& info = m_font.info();
  const float scale = m_font.emScale() * static_cast<float>(pixelSize);
  const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
  Glyph glyph;
  glyph.width = x1 - x0;
  glyph.height = y1 - y0;
  glyph.left = x0;
  glyph.top = y0;
  if (glyph.width <= 0 || glyph.height <= 0) return glyph;  // blank: nothing to draw
  // The row is used up: start a new one below its tallest glyph. Rows are never revisited, so
  // space left at their ends stays empty.
  if (m_shelfX + glyph.width + kPadding > kSize) {
    m_shelfX = 0;
    m_shelfY += m_shelfHeight + kPadding;
    m_shelfHeight = 0;
  }
  if (m_shelfY + glyph.height + kPadding > kSize || glyph.width + kPadding > kSize) {
    m_full = true;
    return glyph;
  }
  glyph.atlasX = m_shelfX;
  glyph.atlasY = m_shelfY;
  m_shelfX += glyph.width + kPadding;
  m_shelfHeight = std::max(m_shelfHeight, glyph.height);
  // The buffer that clear() used for the whole atlas now holds just this glyph, tightly packed.
  m_bitmap.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height), 0);
  stbtt_MakeGlyphBitmap(&info, m_bitmap.data(), glyph.width, glyph.height, glyph.width, scale, scale, index);
  glBindTexture(GL_TEXTURE_2D, m_texture);
  // Rows are glyph.width bytes long with no filler; GL's default alignment of 4 would skew glyphs
  // whose width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, glyph.atlasX, glyph.atlasY, glyph.width, glyph.height, GL_RED, GL_UNSIGNED_BYTE,
                  m_bitmap.data());
  glyph.drawable = true;
  return glyph;
}

}  // namespace platform::gl
