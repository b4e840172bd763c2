// Widget builders.
#include "scenes/UiKit.hpp"

#include "platform/data/Resources.hpp"
#include "platform/core/Layers.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/ContentSizeFitter.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RectMask.hpp"

#include <algorithm>

namespace accretion::ui {

using platform::Vec2;

namespace {

// Used as the slice border of panels, so the texture's corners keep their size while the middle
// stretches.
constexpr float kRoundedBorder = 16.0f;  // the corner radius of the "ui/rounded" texture
constexpr float kStripGap = 8.0f;

// The size is a delta on top of the span between the anchors. Where both anchors coincide it is
// the plain width and height; where they are apart the rect stretches with its parent, and a
// negative size shrinks it.
void applyPlace(platform::RectTransform& rect, const Place& place) {
  rect.setAnchors(place.anchorMin, place.anchorMax);
  rect.setPivot(place.pivot);
  rect.setAnchoredPosition(place.position);
  rect.setSizeDelta(place.size);
}

}  // namespace

// Offsets are given as positive distances into the parent. Since y runs upwards, the corner
// builders flip the sign where inward means down or left: an offset of {10, 20} becomes the
// position {10, -20} here.
Place topLeft(Vec2 offset, Vec2 size) { return {{0, 1}, {0, 1}, {0, 1}, {offset.x, -offset.y}, size}; }
Place topRight(Vec2 offset, Vec2 size) { return {{1, 1}, {1, 1}, {1, 1}, {-offset.x, -offset.y}, size}; }
Place bottomLeft(Vec2 offset, Vec2 size) { return {{0, 0}, {0, 0}, {0, 0}, offset, size}; }
Place bottomRight(Vec2 offset, Vec2 size) { return {{1, 0}, {1, 0}, {1, 0}, {-offset.x, offset.y}, size}; }
Place centre(Vec2 offset, Vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size}; }
// With the anchors on opposite corners, the size delta takes the inset off both sides: an inset of
// 4 gives -8 on each axis, and the centred pivot splits that into 4 per side.
Place fill(float inset) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2.0f * inset, -2.0f * inset}}; }

// The three shared textures are looked up once and reused by every builder. The scene and the
// resources are held by reference, so both must outlive the kit.
Kit::Kit(platform::Scene& scene, platform::Resources& resources)
    : m_scene(scene),
      m_resources(resources),
      m_rounded(resources.texture("procedural:ui/rounded")),
      m_circle(resources.texture("procedural:ui/circle")),
      m_white(resources.texture("procedural:ui/white")) {}

platform::Canvas& Kit::canvas(const std::string& name, platform::Camera* camera, int sortingOrder) {
  platform::SceneObject& object = m_scene.createObject(name);
  object.setLayer(platform::layers::kUI);
  object.addComponent<platform::RectTransform>();
  auto& canvas = object.addComponent<platform::Canvas>();
  canvas.camera = camera;
  canvas.referenceResolution = {1280.0f, 720.0f};
  // Halfway between following the width and following the height, so neither side of the screen
  // alone decides the scale.
  canvas.matchWidthOrHeight = 0.5f;
  canvas.sortingOrder = sortingOrder;
  return canvas;
}

// The base of the other builders: apart from the canvas, each widget and its parts get their rect
// here, so placement has a single path.
platform::RectTransform& Kit::element(const std::string& name, platform::Transform* parent, const Place& place) {
  auto& rect = platform::RectTransform::create(m_scene, name, parent);
  applyPlace(rect, place);
  return rect;
}

platform::Image& Kit::panel(const std::string& name, platform::Transform* parent, const Place& place,
                            platform::Color color) {
  auto& rect = element(name, parent, place);
  auto& image = rect.gameObject().addComponent<platform::Image>();
  image.texture = m_rounded;
  image.type = platform::ImageType::Sliced;
  image.border = platform::Vec4{kRoundedBorder};
  image.color = color;
  return image;
}

platform::Text& Kit::label(const std::string& name, platform::Transform* parent, const Place& place,
                           const std::string& text, float fontSize, platform::TextAnchor alignment,
                           platform::Color color) {
  auto& rect = element(name, parent, place);
  auto& label = rect.gameObject().addComponent<platform::Text>();
  label.setText(text);
  label.setFontSize(fontSize);
  label.alignment = alignment;
  label.color = color;
  // Text never takes the pointer; otherwise a button's label would cover the background that has
  // to receive the press.
  label.raycastTarget = false;
  return label;
}

// The panel serves as background, pointer target and the graphic the button acts on, all on one
// object. Callers can therefore reach the background image through the returned button's object.
platform::Button& Kit::button(const std::string& name, platform::Transform* parent, const Place& place,
                              const std::string& text, float fontSize, platform::Color color) {
  platform::Image& background = panel(name, parent, place, color);
  auto& button = background.gameObject().addComponent<platform::Button>();
  button.targetGraphic = background;
  // With an empty text no label object is made at all, so a search for the name with "Label"
  // appended finds nothing on such a button.
  if (!text.empty()) label(name + "Label", &background.transform(), fill(4.0f), text, fontSize);
  return button;
}

platform::Toggle& Kit::toggle(const std::string& name, platform::Transform* parent, const Place& place,
                              const std::string& caption) {
  auto& rect = element(name, parent, place);
  // The whole row takes the pointer, caption included.
  auto& hitArea = rect.gameObject().addComponent<platform::Image>();
  // Fully transparent: this image exists to be hit by the pointer, not to be seen.
  hitArea.color = {0.0f, 0.0f, 0.0f, 0.0f};
  auto& toggle = rect.gameObject().addComponent<platform::Toggle>();
  // The box leaves 8 units of the row's height free and stops growing at 36: a row of 40 gives 32,
  // a row of 60 gives 36. A stretched place carries a size delta here instead of a height, which
  // could make the side zero or negative.
  const float side = std::min(place.size.y - 8.0f, 36.0f);
  platform::Image& box = panel(name + "Box", &rect.transform(), {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {4, 0}, {side, side}},
                               colors::kButton);
  // The box and the check let the pointer through, so that the row's own image, on the object that
  // holds the toggle, receives it.
  box.raycastTarget = false;
  auto& checkRect = element(name + "Check", &box.transform(), fill(6.0f));
  auto& check = checkRect.gameObject().addComponent<platform::Image>();
  check.texture = m_rounded;
  check.type = platform::ImageType::Sliced;
  // A smaller border than a panel's, because the check is only the side less 12. At 36 that is 24
  // units, which two borders of 8 fit into and two of 16 would not.
  check.border = platform::Vec4{8.0f};
  check.color = colors::kAccent;
  check.raycastTarget = false;
  toggle.targetGraphic = box;
  toggle.graphic = check;
  // The caption starts at side + 14 and gives up the same width, so its right edge stays on the
  // row's. With a side of 36 the box ends at 40 and the text begins at 50.
  label(name + "Label", &rect.transform(), {{0, 0}, {1, 1}, {0, 0.5f}, {side + 14.0f, 0}, {-(side + 14.0f), 0}},
        caption, 17.0f, platform::TextAnchor::MiddleLeft);
  return toggle;
}

platform::Slider& Kit::slider(const std::string& name, platform::Transform* parent, const Place& place,
                              platform::SliderDirection direction) {
  // Only the axis matters for laying out the track; which end is the minimum is left to
  // setDirection below.
  const bool vertical =
      direction == platform::SliderDirection::BottomToTop || direction == platform::SliderDirection::TopToBottom;
  auto& rect = element(name, parent, place);
  auto& slider = rect.gameObject().addComponent<platform::Slider>();
  // The track takes the pointer; the fill and the handle follow the value.
  platform::Image& track =
      panel(name + "Track", &rect.transform(), vertical ? Place{{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {12, 0}}
                                                         : Place{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 12}},
            colors::kTrack);
  track.raycastTarget = true;
  // The fill is a child of the track and so is measured within it, while the handle hangs from the
  // slider's own rect, where its 36 units can stand out over the 12 of the track.
  platform::Image& fillImage = panel(name + "Fill", &track.transform(), fill(), colors::kAccent);
  fillImage.raycastTarget = false;
  platform::Image& handle = panel(name + "Handle", &rect.transform(), centre({0, 0}, {36, 36}), colors::kText);
  // Replaces the sliced rounded look that panel() has just set with a circle drawn whole.
  handle.texture = m_circle;
  handle.type = platform::ImageType::Simple;
  handle.raycastTarget = false;
  slider.targetGraphic = handle;
  slider.setDirection(direction);
  slider.setFillRect(fillImage.rectTransform());
  slider.setHandleRect(handle.rectTransform());
  return slider;
}

// Three nested rects do the work: the outer one scrolls, the viewport clips, and the content is
// sized by its layout and fitter. Buttons must be parented to the returned scroll's content to be
// laid out and scrolled.
platform::ScrollRect& Kit::strip(const std::string& name, platform::Transform* parent, const Place& place,
                                 bool horizontal) {
  auto& rect = element(name, parent, place);
  auto& scroll = rect.gameObject().addComponent<platform::ScrollRect>();
  auto& viewport = element(name + "Viewport", &rect.transform(), fill());
  auto& hitArea = viewport.gameObject().addComponent<platform::Image>();
  // Invisible, but it covers the whole viewport, so the gaps between buttons take the pointer as
  // well.
  hitArea.color = {0.0f, 0.0f, 0.0f, 0.0f};
  viewport.gameObject().addComponent<platform::RectMask>();
  // The content is stretched across the strip and pinned at its start, the left edge or the top.
  // Its length begins at zero and, with the pivot on that edge, grows away from it.
  auto& content = element(name + "Content", &viewport.transform(),
                          horizontal ? Place{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}}
                                     : Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  if (horizontal) {
    auto& row = content.gameObject().addComponent<platform::HorizontalLayoutGroup>();
    row.setSpacing(kStripGap);
    row.setPadding({kStripGap, kStripGap, kStripGap, kStripGap});
    row.setChildAlignment(platform::TextAnchor::MiddleLeft);
    // A row leaves its children's sizes alone, so each button must come with its own width and
    // height.
    row.setControlChildSize(false, false);
    row.setChildForceExpand(false, false);
    // The fitter turns the layout's preferred width into the content's width: three buttons 60
    // wide give 3 * 60 + 2 * 8 spacing + 2 * 8 padding = 212.
    content.gameObject().addComponent<platform::ContentSizeFitter>().setHorizontalFit(platform::FitMode::PreferredSize);
  } else {
    auto& column = content.gameObject().addComponent<platform::VerticalLayoutGroup>();
    column.setSpacing(4.0f);
    column.setPadding({4, 4, 4, 4});
    column.setChildAlignment(platform::TextAnchor::UpperCenter);
    // A column, unlike a row, sets its children's width to fill the strip; only their height
    // remains their own.
    column.setControlChildSize(true, false);
    column.setChildForceExpand(true, false);
    content.gameObject().addComponent<platform::ContentSizeFitter>().setVerticalFit(platform::FitMode::PreferredSize);
  }
  scroll.content = content;
  scroll.viewport = viewport;
  scroll.horizontal = horizontal;
  scroll.vertical = !horizontal;
  return scroll;
}

}  // namespace accretion::ui
