// The interface font (DejaVu Sans through stb_truetype): metrics for layout,
// and a glyph atlas rasterised at the exact pixel sizes drawn, so that text is
// crisp at every screen density instead of a scaled bitmap.
//
// Sizes are em sizes: a font size of 14 maps the font's em square to 14
// units (canvas units for measure(), pixels for glyphs). Glyphs are not hinted,
// so widths scale linearly and layout measured in canvas units matches what
// is drawn at any scale factor.
//
// The glyphs themselves are rasterised into the interface atlas (UiAtlas.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <stb/stb_truetype.h>

namespace platform::gl {

// Reads the next code point of UTF-8 text at `offset` and moves past it;
// malformed bytes read as U+FFFD.
uint32_t nextCodePoint(std::string_view text, size_t& offset);

class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // Reads the font file; false with a message naming the file when it cannot.
  bool load(const std::string& path, std::string& error);

  // Width of one line of UTF-8 text at `size`, kerning included.
  float measure(std::string_view text, float size) const;
  // Advance of `codePoint` and kerning before `next` (0 for none), at `size`.
  float advance(uint32_t codePoint, uint32_t next, float size) const;
  // Above and below the baseline (descent is negative), per unit of size.
  float ascent() const { return m_ascent; }
  float descent() const { return m_descent; }
  const stbtt_fontinfo& info() const { return m_info; }
  // Font units to em.
  float emScale() const { return m_emScale; }

 private:
  int advanceUnits(uint32_t codePoint) const;
  int kerningUnits(uint32_t codePoint, uint32_t next) const;

  std::vector<unsigned char> m_data;
  stbtt_fontinfo m_info{};
  float m_emScale = 1.0f;
  float m_ascent = 0.8f;
  float m_descent = -0.2f;
  std::array<int, 128> m_asciiAdvance{};  // font units, for the common case
  // Kerning between ASCII pairs in font units, looked up once each (the
  // interface measures and lays its texts out every frame); kUnknownKerning
  // until then.
  static constexpr int16_t kUnknownKerning = INT16_MIN;
  mutable std::vector<int16_t> m_asciiKerning;
};

}  // namespace platform::gl
