// Font metrics and UTF-8 decoding.
#include "platform/gl/Font.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace platform::gl {

namespace {

// Turns UTF-8 text into widths, using glyph metrics that stb_truetype reads from a font file.
// Font::load() comes first: it keeps the file's bytes, because the stb_truetype state goes on
// pointing into them, and sets up the scale and the ASCII tables. From then on measure() decodes
// the text with nextCodePoint() and sums advance(), which adds kerning in whole font units before
// scaling. Even the const measuring calls write to the shared kerning table.
constexpr uint32_t kReplacement = 0xFFFD;

}  // namespace

uint32_t nextCodePoint(std::string_view text, size_t& offset) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // Needs `offset` below text.size(); the lead byte is consumed even when it turns out to be
  // malformed.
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
    // The offending byte is not consumed, so it starts the next code point: C3 41 reads as U+FFFD
    // and then 'A'.
    if (offset >= text.size() || (byte(offset) & 0xC0) != 0x80) return kReplacement;
    // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 = 0xE9.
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
  // One entry for each ordered pair, 128 * 128 in all; refilling it drops the kerning of a font
  // loaded before.
  m_asciiKerning.assign(m_asciiAdvance.size() * m_asciiAdvance.size(), kUnknownKerning);
  return true;
}

int Font::advanceUnits(uint32_t codePoint) const {
  if (codePoint < m_asciiAdvance.size()) return m_asciiAdvance[codePoint];
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&m_info, static_cast<int>(codePoint), &advance, &bearing);
  return advance;
}

int Font::kerningUnits(uint32_t codePoint, uint32_t next) const {
  const size_t ascii = m_asciiAdvance.size();
  if (codePoint >= ascii || next >= ascii) {
    return stbtt_GetCodepointKernAdvance(&m_info, static_cast<int>(codePoint), static_cast<int>(next));
  }
  int16_t& known = m_asciiKerning[codePoint * ascii + next];
  if (known == kUnknownKerning) {
    const int units = stbtt_GetCodepointKernAdvance(&m_info, static_cast<int>(codePoint), static_cast<int>(next));
    // A value that does not fit 16 bits, or equals the marker for "not looked up", is returned
    // without being stored.
    if (units <= kUnknownKerning || units > INT16_MAX) return units;
    known = static_cast<int16_t>(units);
  }
  return known;
}

float Font::advance(uint32_t codePoint, uint32_t next, float size) const {
  int units = advanceUnits(codePoint);
  if (next) units += kerningUnits(codePoint, next);
  return static_cast<float>(units) * m_emScale * size;
}

float Font::measure(std::string_view text, float size) const {
  if (text.empty()) return 0.0f;
  float width = 0.0f;
  size_t offset = 0;
  uint32_t code = nextCodePoint(text, offset);
  while (true) {
    const bool last = offset >= text.size();
    // Decodes one code point ahead so that each advance includes the kerning to its neighbour:
    // "AV" adds A with V, then V with 0. `last` is taken before this moves the offset.
    const uint32_t next = last ? 0 : nextCodePoint(text, offset);
    width += advance(code, next, size);
    if (last) return width;
    code = next;
  }
}

}  // namespace platform::gl
