// A text label of the interface.
//
// UTF-8 text, a font size in canvas units, alignment inside its rectangle,
// wrapping. The backend measures and draws the glyphs; layout uses the measure
// function the backend installs (by default 0.55 * fontSize per character) to
// know the size the text asks for. Lines are fontSize * kLineSpacing apart,
// for layout and drawing alike.
//
// Values that layout reads (text, font size, wrapping) change through setters.
#pragma once

#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiAlignment.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Width in canvas units of one line of `text` at `fontSize`.
using TextMeasure = std::function<float(std::string_view text, float fontSize)>;

class Text final : public Graphic {
  ACCRETION_COMPONENT(Text)

 public:
  static constexpr float kLineSpacing = 1.2f;
  static constexpr float kDefaultCharacterWidth = 0.55f;  // of the font size, per character

  TextAnchor alignment = TextAnchor::UpperLeft;

  const std::string& text() const { return m_text; }
  void setText(std::string text);
  float fontSize() const { return m_fontSize; }
  void setFontSize(float size);
  bool wrap() const { return m_wrap; }
  void setWrap(bool wrap);

  // Width of the widest line (lines end at '\n'; wrapping does not narrow it).
  float preferredWidth() const;
  // Lines at this rectangle width (wrapping at spaces when wrap is on; a word
  // wider than the width keeps a line of its own), at least 1.
  int lineCount(float width) const;
  float preferredHeight(float width) const { return static_cast<float>(lineCount(width)) * m_fontSize * kLineSpacing; }

  // The backend's measure; an empty function restores the default. Process-wide.
  static void setMeasure(TextMeasure measure);
  static float measure(std::string_view text, float fontSize);

  void describe(nlohmann::json& out) const override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  std::string m_text;
  float m_fontSize = 14.0f;
  bool m_wrap = false;
};

}  // namespace platform
