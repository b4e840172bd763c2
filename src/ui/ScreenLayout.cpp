// Placement of the main interface for the screen's size and density.
#include "ui/ScreenLayout.hpp"

#include "input/InputInterface.hpp"
#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "platform/ui/Text.hpp"
#include "ui/ListDrawer.hpp"

#include <algorithm>
#include <cmath>

namespace accretion {

using platform::Vec2;

namespace {

constexpr float kMargin = 12.0f;
constexpr float kGap = 8.0f;
constexpr float kPaletteHeight = 118.0f;
constexpr float kInfoHeight = 128.0f;
constexpr float kInfoWidth = 340.0f;
constexpr float kListWidth = 210.0f;
constexpr float kNarrowListWidth = 160.0f;
constexpr float kListToggleWidth = 140.0f;
// Upright screens narrower than this (in canvas units) have no room for the
// list's column beside the world.
constexpr float kListColumnScreenWidth = 700.0f;
constexpr float kToolHeight = 40.0f;

// Anchors a rectangle at the canvas's upper left with its own upper left corner.
void placeTopLeft(platform::RectTransform* rect, Vec2 offset, Vec2 size) {
  if (!rect) return;
  rect->setAnchors({0, 1}, {0, 1});
  rect->setPivot({0, 1});
  rect->setAnchoredPosition({offset.x, -offset.y});
  rect->setSizeDelta(size);
}

void placeTopRight(platform::RectTransform* rect, Vec2 offset, Vec2 size) {
  if (!rect) return;
  rect->setAnchors({1, 1}, {1, 1});
  rect->setPivot({1, 1});
  rect->setAnchoredPosition({-offset.x, -offset.y});
  rect->setSizeDelta(size);
}

void placeBottomRight(platform::RectTransform* rect, Vec2 offset, Vec2 size) {
  if (!rect) return;
  rect->setAnchors({1, 0}, {1, 0});
  rect->setPivot({1, 0});
  rect->setAnchoredPosition({-offset.x, offset.y});
  rect->setSizeDelta(size);
}

}  // namespace

float ScreenLayout::scaleFor(glm::ivec2 screen, float pixelsPerPoint) {
  const float width = static_cast<float>(std::max(screen.x, 1));
  const float height = static_cast<float>(std::max(screen.y, 1));
  // Halfway (in logarithms) between fitting the reference width and height.
  const float reference = std::sqrt((width / kReferenceWidth) * (height / kReferenceHeight));
  const float touch = pixelsPerPoint * kMinTouchPoints / kControlSize;
  return std::max(reference, touch);
}

void ScreenLayout::onStart() { apply(); }

void ScreenLayout::onUpdate() {
  const glm::ivec2 screen{app().screenWidth(), app().screenHeight()};
  if (screen != m_appliedScreen || app().pixelsPerPoint() != m_appliedDensity) apply();
}

void ScreenLayout::apply() {
  const glm::ivec2 screen{app().screenWidth(), app().screenHeight()};
  m_appliedScreen = screen;
  m_appliedDensity = app().pixelsPerPoint();
  const float scale = scaleFor(screen, m_appliedDensity);
  for (platform::Canvas* target : {canvas.get(), popupCanvas.get()}) {
    if (!target) continue;
    target->scaleMode = platform::CanvasScaleMode::ConstantPixelSize;
    target->constantScaleFactor = scale;
  }
  // The controller's thumbnail, placed for this screen.
  InputInterface* thumbnail = controller.get();
  if (thumbnail) thumbnail->PlaceViewCameras();
  const float thumbFraction = thumbnail ? thumbnail->thumbnailHeight() : 0.0f;
  // The canvas in units, and the 3D thumbnail's corner in units.
  const float width = static_cast<float>(screen.x) / scale;
  const float height = static_cast<float>(screen.y) / scale;
  const float thumbHeight = height * thumbFraction;
  const float thumbWidth = static_cast<float>(screen.y) * thumbFraction * InputInterface::kThumbnailAspect / scale;
  const bool portrait = screen.y > screen.x;
  const bool listBehindButton = portrait && width < kListColumnScreenWidth;
  if (ListDrawer* drawer = listDrawer.get()) drawer->SetCollapsible(listBehindButton);

  // The top bar flows into rows. Beside the thumbnail when there is room for
  // at least half of it there, else (upright phones) under the thumbnail.
  const float beside = width - thumbWidth - 2 * kMargin - kGap;
  const bool barBelowThumbnail = portrait || beside < 4 * (kControlSize + kGap);
  const float barWidth = barBelowThumbnail ? width - 2 * kMargin : beside;
  const float barTop = barBelowThumbnail ? thumbHeight + kGap : kMargin;
  float x = 0.0f;
  float y = 0.0f;
  float barRight = 0.0f;
  for (const auto& button : barButtons) {
    platform::RectTransform* rect = button.get();
    if (!rect) continue;
    const float w = rect->sizeDelta().x;
    if (x > 0.0f && x + w > barWidth) {
      x = 0.0f;
      y += kControlSize + kGap;
    }
    placeTopLeft(rect, {x, y}, rect->sizeDelta());
    barRight = std::max(barRight, x + w);
    x += w + kGap;
  }
  const float barHeight = y + kControlSize;
  placeTopLeft(bar.get(), {kMargin, barTop}, {barRight, barHeight});
  const float belowBar = barTop + barHeight + kGap;
  // The current tool under the bar; the list's button, where it shows, left of it.
  const float toolLeft = listBehindButton ? kListToggleWidth + kGap : 0.0f;
  const float toolRow = listBehindButton ? kControlSize : kToolHeight;
  placeTopLeft(listToggle.get(), {kMargin, belowBar}, {kListToggleWidth, kControlSize});
  placeTopLeft(currentTool.get(), {kMargin + toolLeft, belowBar + (toolRow - kToolHeight) * 0.5f},
               {std::min(width - 2 * kMargin - toolLeft, 300.0f), kToolHeight});
  const float belowTool = belowBar + toolRow + kGap;
  placeTopLeft(modeText.get(), {kMargin, belowTool}, {std::min(width - 2 * kMargin, 480.0f), 22.0f});

  // Counter and frame rate under the thumbnail, right-aligned; upright, the
  // bar takes that row, and they go to the free corner left of the thumbnail.
  for (platform::RectTransform* label : {counter.get(), fps.get()}) {
    if (auto* text = label ? label->gameObject().getComponent<platform::Text>() : nullptr) {
      text->alignment = barBelowThumbnail ? platform::TextAnchor::MiddleLeft : platform::TextAnchor::MiddleRight;
    }
  }
  if (barBelowThumbnail) {
    const float corner = std::max(width - thumbWidth - 2 * kMargin, 60.0f);
    placeTopLeft(counter.get(), {kMargin, kMargin}, {corner, 26});
    placeTopLeft(fps.get(), {kMargin, kMargin + 26}, {corner, 22});
  } else {
    placeTopRight(counter.get(), {kMargin, thumbHeight + 6}, {160, 26});
    placeTopRight(fps.get(), {kMargin, thumbHeight + 32}, {160, 22});
  }

  // The mode panels along the bottom edge; popups fit the canvas.
  for (const auto& panel : bottomPanels) {
    if (platform::RectTransform* rect = panel.get()) {
      rect->setAnchors({0, 0}, {1, 0});
      rect->setPivot({0.5f, 0});
      rect->setAnchoredPosition({0, kMargin});
      rect->setSizeDelta({-2 * kMargin, kPaletteHeight});
    }
  }
  for (const Popup& popup : popups) {
    platform::RectTransform* frame = popup.frame.get();
    if (!frame) continue;
    const Vec2 room{width - 2 * kMargin, height - 2 * kMargin};
    Vec2 size{std::min(popup.size.x, room.x), popup.size.y};
    if (!popup.columns.empty()) {
      // Side by side only when stacked they are too tall and side by side they fit.
      const float columnWidth = popup.size.x;
      const float sideWidth = columnWidth * static_cast<float>(popup.columns.size());
      float stacked = 0.0f;
      float tallest = 0.0f;
      for (float h : popup.columnHeights) {
        stacked += h;
        tallest = std::max(tallest, h);
      }
      const bool sideBySide = popup.size.y > room.y && sideWidth <= room.x;
      if (sideBySide) size = {sideWidth, popup.size.y - stacked + tallest};
      Vec2 at{0.0f, popup.columnTop};
      for (size_t i = 0; i < popup.columns.size() && i < popup.columnHeights.size(); ++i) {
        placeTopLeft(popup.columns[i].get(), at, {sideBySide ? columnWidth : size.x, popup.columnHeights[i]});
        if (sideBySide) {
          at.x += columnWidth;
        } else {
          at.y += popup.columnHeights[i];
        }
      }
    }
    if (const platform::Text* text = popup.wrapped.get()) {
      // The text is stretched across the popup less a fixed inset.
      const float inset = text->rectTransform()->sizeDelta().x;
      size.y += text->preferredHeight(size.x + inset) - text->preferredHeight(popup.size.x + inset);
    }
    frame->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    frame->setPivot({0.5f, 0.5f});
    frame->setAnchoredPosition({0, 0});
    frame->setSizeDelta(size);
    const float shrink = std::min(1.0f, room.y / size.y);
    frame->transform().setLocalScale(platform::Vec3{shrink, shrink, 1.0f});
  }

  // The info panel sits over the palette on the right, its buttons around it.
  const float infoBottom = kMargin + kPaletteHeight + kGap;
  const float listWidth = portrait ? kNarrowListWidth : kListWidth;
  const float infoWidth = std::min(kInfoWidth, width - listWidth - 3 * kMargin - (portrait ? 0 : 2 * (kControlSize + kGap)));
  if (portrait) {
    // Previous, next and delete in a row above the info panel.
    placeBottomRight(info.get(), {kMargin, infoBottom}, {infoWidth, kInfoHeight});
    const float rowBottom = infoBottom + kInfoHeight + kGap;
    placeBottomRight(deleteButton.get(), {kMargin, rowBottom}, {kControlSize, kControlSize});
    placeBottomRight(nextButton.get(), {kMargin + kControlSize + kGap, rowBottom}, {kControlSize, kControlSize});
    placeBottomRight(previousButton.get(), {kMargin + 2 * (kControlSize + kGap), rowBottom}, {kControlSize, kControlSize});
  } else {
    placeBottomRight(nextButton.get(), {kMargin, infoBottom}, {kControlSize, kControlSize});
    placeBottomRight(deleteButton.get(), {kMargin, infoBottom + kControlSize + kGap}, {kControlSize, kControlSize});
    placeBottomRight(info.get(), {kMargin + kControlSize + kGap, infoBottom}, {infoWidth, kInfoHeight});
    placeBottomRight(previousButton.get(), {kMargin + kControlSize + 2 * kGap + infoWidth, infoBottom},
                     {kControlSize, kControlSize});
  }
  const float controlsTop = infoBottom + kInfoHeight + (portrait ? kGap + kControlSize : 0.0f);

  // The list between the top area and the palette, on the left.
  const float listTop = belowTool;
  if (platform::RectTransform* rect = list.get()) {
    rect->setAnchors({0, 0}, {0, 1});
    rect->setPivot({0, 1});
    rect->setAnchoredPosition({kMargin, -listTop});
    rect->setSizeDelta({listWidth, -(listTop + infoBottom)});
  }

  // The readout of conserved quantities right of the list, above the bottom
  // controls: the palette, or upright the info panel's row of buttons.
  if (platform::RectTransform* rect = conservedReadout.get()) {
    rect->setAnchors({0, 0}, {0, 0});
    rect->setPivot({0, 0});
    rect->setAnchoredPosition({kMargin + listWidth + kGap, portrait ? controlsTop + kGap : infoBottom});
  }

  // The zoom slider on the right edge, between the counter and the info panel's controls.
  const float sliderTop = barBelowThumbnail ? belowTool : thumbHeight + 60.0f;
  // The pause banner over the world, between the list and the slider, under the tool.
  if (platform::RectTransform* banner = pausedBanner.get()) {
    const float middle = (kMargin + listWidth + width - kMargin - kControlSize) * 0.5f;
    placeTopLeft(banner, {middle - banner->sizeDelta().x * 0.5f, belowTool}, banner->sizeDelta());
  }
  const float sliderHeight = std::clamp(height - sliderTop - controlsTop - 2 * kGap, 0.0f, 260.0f);
  if (platform::RectTransform* rect = zoomSlider.get()) {
    rect->gameObject().setActive(sliderHeight >= kControlSize * 2);
    placeTopRight(rect, {kMargin, sliderTop}, {kControlSize, sliderHeight});
  }
}

void ScreenLayout::describe(nlohmann::json& out) const {
  out["scaleFactor"] = canvas ? platform::jsonValue(canvas->scaleFactor()) : nlohmann::json(nullptr);
  out["screen"] = {m_appliedScreen.x, m_appliedScreen.y};
}

}  // namespace accretion
