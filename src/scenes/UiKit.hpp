// Builders of the interface's widgets in one consistent style: panels,
// labels, buttons, toggles and sliders on a canvas of 1280 x 720 reference
// units. Every widget is named, so scripts and tests can find it.
#pragma once

#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/math/Math.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiAlignment.hpp"

#include <string>

namespace platform {
class Resources;
class Scene;
}

namespace accretion::ui {

// The interface's palette.
namespace colors {
inline constexpr platform::Color kPanel{0.06f, 0.08f, 0.14f, 0.82f};
// Popups hide what is under them: text behind a translucent popup reads as clutter.
inline constexpr platform::Color kPopup{0.12f, 0.15f, 0.24f, 0.985f};
inline constexpr platform::Color kTrack{0.26f, 0.31f, 0.45f, 0.95f};
inline constexpr platform::Color kButton{0.18f, 0.23f, 0.36f, 0.95f};
inline constexpr platform::Color kAccent{0.36f, 0.62f, 1.0f, 1.0f};
inline constexpr platform::Color kText{0.92f, 0.95f, 1.0f, 1.0f};
inline constexpr platform::Color kTextDim{0.66f, 0.72f, 0.84f, 1.0f};
inline constexpr platform::Color kDanger{0.86f, 0.30f, 0.32f, 1.0f};
}  // namespace colors

// Where an element sits in its parent: anchors, pivot, position and size in
// reference units.
struct Place {
  platform::Vec2 anchorMin{0.5f};
  platform::Vec2 anchorMax{0.5f};
  platform::Vec2 pivot{0.5f};
  platform::Vec2 position{0.0f};
  platform::Vec2 size{100.0f};
};

// Places anchored at a corner or edge, with an offset into the parent.
Place topLeft(platform::Vec2 offset, platform::Vec2 size);
Place topRight(platform::Vec2 offset, platform::Vec2 size);
Place bottomLeft(platform::Vec2 offset, platform::Vec2 size);
Place bottomRight(platform::Vec2 offset, platform::Vec2 size);
Place centre(platform::Vec2 offset, platform::Vec2 size);
// Stretched over the whole parent, less `inset` on every side.
Place fill(float inset = 0.0f);

class Kit {
 public:
  Kit(platform::Scene& scene, platform::Resources& resources);

  // A root canvas on the UI layer, drawn after `camera`, scaled from the reference size.
  platform::Canvas& canvas(const std::string& name, platform::Camera* camera, int sortingOrder = 0);
  platform::RectTransform& element(const std::string& name, platform::Transform* parent, const Place& place);
  // A rounded panel.
  platform::Image& panel(const std::string& name, platform::Transform* parent, const Place& place,
                         platform::Color color = colors::kPanel);
  platform::Text& label(const std::string& name, platform::Transform* parent, const Place& place,
                        const std::string& text, float fontSize = 18.0f,
                        platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter,
                        platform::Color color = colors::kText);
  // A rounded button with a label (and an optional icon above or instead of it).
  platform::Button& button(const std::string& name, platform::Transform* parent, const Place& place,
                           const std::string& text, float fontSize = 16.0f, platform::Color color = colors::kButton);
  // A switch with a check mark and a caption to its right. The place needs a
  // fixed height (not stretched): the box is square and sized from it.
  platform::Toggle& toggle(const std::string& name, platform::Transform* parent, const Place& place,
                           const std::string& caption);
  platform::Slider& slider(const std::string& name, platform::Transform* parent, const Place& place,
                           platform::SliderDirection direction = platform::SliderDirection::LeftToRight);
  // A scrolling strip of buttons: a clipping viewport and a content row (or
  // column) that grows with the buttons put in it.
  platform::ScrollRect& strip(const std::string& name, platform::Transform* parent, const Place& place,
                              bool horizontal);

  platform::TexturePtr rounded() const { return m_rounded; }
  platform::TexturePtr circle() const { return m_circle; }
  platform::TexturePtr white() const { return m_white; }
  platform::Scene& scene() { return m_scene; }
  platform::Resources& resources() { return m_resources; }

 private:
  platform::Scene& m_scene;
  platform::Resources& m_resources;
  platform::TexturePtr m_rounded;
  platform::TexturePtr m_circle;
  platform::TexturePtr m_white;
};

}  // namespace accretion::ui
