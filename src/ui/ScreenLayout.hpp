// Fits the main interface to the screen it is on: a canvas scale that keeps
// touch targets at least 44 points wide, and placements for wide, short and
// tall screens (a desktop window, a phone on its side, a phone upright) that
// keep the controls clear of each other and of the 3D thumbnail in the upper
// right corner. On an upright phone at least half of the screen stays the
// world's: the thumbnail is smaller and the list of bodies opens from a
// button. Re-applied whenever the screen size changes.
#pragma once

#include "platform/ui/Canvas.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

#include <vector>

namespace accretion {

class InputInterface;
class ListDrawer;

class ScreenLayout final : public platform::Component {
  ACCRETION_COMPONENT(ScreenLayout)

 public:
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 720.0f;
  static constexpr float kControlSize = 56.0f;     // canvas units of a standard button
  static constexpr float kMinTouchPoints = 44.0f;  // the smallest comfortable touch target

  // A popup in its frame. The popup fills the frame; the frame narrows to the
  // screen (its contents stretch with it, a wrapped text grows the height) and
  // shrinks as a whole only when even then the screen is too short.
  // A popup may hold columns, stacked under each other below `columnTop`
  // where the screen is tall enough and side by side where it is not.
  struct Popup {
    platform::Ref<platform::RectTransform> frame;
    platform::Vec2 size{0.0f};  // with room to spare, columns stacked
    platform::Ref<platform::Text> wrapped;
    std::vector<platform::Ref<platform::RectTransform>> columns;
    std::vector<float> columnHeights;
    float columnTop = 0.0f;
  };

  platform::Ref<platform::Canvas> canvas;
  platform::Ref<platform::Canvas> popupCanvas;  // drawn over the rest, at the same scale
  // Shows the 3D thumbnail in the upper right corner; its cameras are
  // re-placed when the screen changes. None: no thumbnail to keep clear of.
  platform::Ref<InputInterface> controller;
  // The top bar's buttons, in order; they flow into as many rows as the width needs.
  std::vector<platform::Ref<platform::RectTransform>> barButtons;
  platform::Ref<platform::RectTransform> bar;
  platform::Ref<platform::RectTransform> modeText;
  platform::Ref<platform::RectTransform> currentTool;
  platform::Ref<platform::RectTransform> pausedBanner;
  platform::Ref<platform::RectTransform> counter;
  platform::Ref<platform::RectTransform> fps;
  platform::Ref<platform::RectTransform> list;
  // On upright phones the list opens from its button, under the bar.
  platform::Ref<ListDrawer> listDrawer;
  platform::Ref<platform::RectTransform> listToggle;
  platform::Ref<platform::RectTransform> info;
  platform::Ref<platform::RectTransform> deleteButton;
  platform::Ref<platform::RectTransform> previousButton;
  platform::Ref<platform::RectTransform> nextButton;
  platform::Ref<platform::RectTransform> zoomSlider;
  platform::Ref<platform::RectTransform> conservedReadout;  // keeps its size
  std::vector<platform::Ref<platform::RectTransform>> bottomPanels;  // the mode panels
  std::vector<Popup> popups;

  // Lays everything out for the current screen now.
  void apply();
  // The canvas scale for a screen: the reference scale, but never so small
  // that a standard button is under 44 points.
  static float scaleFor(glm::ivec2 screen, float pixelsPerPoint);

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  glm::ivec2 m_appliedScreen{0, 0};
  float m_appliedDensity = 0.0f;
};

}  // namespace accretion
