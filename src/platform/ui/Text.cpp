// Text sizes for layout: the measure hook and greedy wrapping.
#include "platform/ui/Text.hpp"

#include "platform/core/Describe.hpp"
#include "platform/ui/RectTransform.hpp"

#include <algorithm>

namespace platform {

namespace {

// Answers how wide a label wants to be and how many lines it fills. Both queries split the text at
// newlines and measure the pieces through measure(), which calls the one installed function shared
// by the process or, when that is empty, falls back to a character count. Setters mark the layout
// changed only when the value differs, while enabling and disabling mark it unconditionally.
TextMeasure& installedMeasure() {
  static TextMeasure measure;
  return measure;
}

float defaultMeasure(std::string_view text, float fontSize) {
  // Code points, not bytes: UTF-8 continuation bytes are 10xxxxxx.
  const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
  });
  // "né" is three bytes but two characters, so at size 20 it measures 2 * 0.55 * 20 = 22.
  return static_cast<float>(characters) * Text::kDefaultCharacterWidth * fontSize;
}

// Calls `line` with each line of `text` (split at '\n').
template <class Line>
void forEachLine(std::string_view text, Line&& line) {
  // Empty text still yields one empty line, and "a\n" yields "a" and then an empty line, so blank
  // lines count towards the height.
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

}  // namespace

void Text::setText(std::string text) {
  if (text == m_text) return;
  m_text = std::move(text);
  RectTransform::markLayoutChanged();
}

void Text::setFontSize(float size) {
  if (size == m_fontSize) return;
  m_fontSize = size;
  RectTransform::markLayoutChanged();
}

void Text::setWrap(bool wrap) {
  if (wrap == m_wrap) return;
  m_wrap = wrap;
  RectTransform::markLayoutChanged();
}

void Text::onEnable() { RectTransform::markLayoutChanged(); }
void Text::onDisable() { RectTransform::markLayoutChanged(); }

void Text::setMeasure(TextMeasure measure) { installedMeasure() = std::move(measure); }

float Text::measure(std::string_view text, float fontSize) {
  const TextMeasure& installed = installedMeasure();
  return installed ? installed(text, fontSize) : defaultMeasure(text, fontSize);
}

float Text::preferredWidth() const {
  float widest = 0.0f;
  forEachLine(m_text, [&](std::string_view line) { widest = std::max(widest, measure(line, m_fontSize)); });
  return widest;
}

int Text::lineCount(float width) const {
  int lines = 0;
  const float space = m_wrap ? measure(" ", m_fontSize) : 0.0f;
  forEachLine(m_text, [&](std::string_view line) {
    ++lines;
    if (!m_wrap) return;
    float used = -1.0f;  // negative: nothing on this line yet
    size_t start = 0;
    while (start <= line.size()) {
      const size_t end = std::min(line.find(' ', start), line.size());
      const std::string_view word = line.substr(start, end - start);
      // After the last word end equals line.size(), so this steps past it and ends the loop. Runs
      // of spaces give empty words, which are skipped and add no width.
      start = end + 1;
      if (word.empty()) continue;
      const float wordWidth = measure(word, m_fontSize);
      // The first word is taken without a width test, so an overlong word opens no extra line.
      // With width 100, space 5 and words of 40, 50 and 30, the first two use 95 and the third
      // starts line two.
      if (used < 0.0f) {
        used = wordWidth;
      } else if (used + space + wordWidth <= width) {
        used += space + wordWidth;
      } else {
        ++lines;
        used = wordWidth;
      }
    }
  });
  return std::max(lines, 1);
}

void Text::describe(nlohmann::json& out) const {
  out["text"] = m_text;
  out["fontSize"] = jsonValue(m_fontSize);
  out["color"] = jsonValue(color);
}

}  // namespace platform
