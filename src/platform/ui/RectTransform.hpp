// Placement of an interface element as a rectangle inside its parent's.
//
// The rectangle is set by anchors, a pivot, an anchored position and a size
// delta, in canvas units (reference pixels; the canvas scale factor turns them
// into pixels).
//
// Every interface object has a RectTransform next to its Transform. The
// Transform gives the hierarchy (parent, children, sibling order = draw order,
// the last sibling on top) and the local scale (x and y; the rectangle scales
// about its pivot); its position and rotation are not used by the interface.
//
// Geometry, with P the parent rectangle's size:
//   anchor box     from P * anchorMin to P * anchorMax (from the parent's lower left)
//   size           anchor box size + sizeDelta
//   pivot point    anchor box min + anchor box size * pivot + anchoredPosition + animatedOffset
//   rectangle      size placed so that its own point `pivot` (0..1 of its size) is the pivot point
// The parent rectangle is the parent's RectTransform; the rectangle of a root
// canvas's object is the whole screen (its own values are ignored); an element
// with neither above it is placed in the screen at scale 1.
//
// Reading geometry (screenRect, worldCorners, size) computes it from the
// current values, up the parent chain; it does not run layout. Layout groups
// and content size fitters write these values during the canvas's layout pass
// (Canvas::updateLayout), which runs before hit testing and before drawing.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Math.hpp"
#include "platform/math/Rect.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace platform {

class Canvas;
class Transform;

// A rectangle on screen and the scale inside it: `origin` is the lower left in
// pixels, `size` the size in its own canvas units, `unit` pixels per unit (the
// canvas scale factor times the local scales down to and including this one).
struct UiFrame {
  Vec2 origin{0.0f};
  Vec2 size{0.0f};
  Vec2 unit{1.0f};

  // Normalised: a negative scale mirrors the corners, not the rectangle.
  Rect screenRect() const {
    const Vec2 a = origin;
    const Vec2 b = origin + size * unit;
    const Vec2 low = glm::min(a, b);
    const Vec2 high = glm::max(a, b);
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }
};

class RectTransform final : public Component {
  ACCRETION_COMPONENT(RectTransform)

 public:
  // A new object under `parent` with a RectTransform (anchors and pivot centred, size 100 x 100).
  static RectTransform& create(Scene& scene, std::string name, Transform* parent = nullptr);

  Vec2 anchorMin() const { return m_anchorMin; }
  void setAnchorMin(Vec2 anchor);
  Vec2 anchorMax() const { return m_anchorMax; }
  void setAnchorMax(Vec2 anchor);
  void setAnchors(Vec2 min, Vec2 max);
  Vec2 pivot() const { return m_pivot; }
  void setPivot(Vec2 pivot);
  Vec2 anchoredPosition() const { return m_anchoredPosition; }
  void setAnchoredPosition(Vec2 position);
  Vec2 sizeDelta() const { return m_sizeDelta; }
  void setSizeDelta(Vec2 size);
  // Lower-left and upper-right corners relative to the anchor box's corners;
  // setting one keeps the other.
  Vec2 offsetMin() const;
  void setOffsetMin(Vec2 offset);
  Vec2 offsetMax() const;
  void setOffsetMax(Vec2 offset);
  // Added to the anchored position by animation (the Animator), so that
  // animation and layout never overwrite each other.
  Vec2 animatedOffset() const { return m_animatedOffset; }
  void setAnimatedOffset(Vec2 offset) { m_animatedOffset = offset; }

  // Current geometry.
  UiFrame frame() const;
  // The frame this rectangle has inside a parent frame.
  UiFrame frameIn(const UiFrame& parent) const;
  UiFrame parentFrame() const;
  Vec2 size() const { return frame().size; }
  Rect screenRect() const { return frame().screenRect(); }
  // Lower left, upper left, upper right, lower right, in screen pixels (z = 0).
  std::array<Vec3, 4> worldCorners() const;
  // Moves the anchored position so that the rectangle moves by `pixels` on screen.
  void translateOnScreen(Vec2 pixels);
  // The root canvas above (or on) this object, or nullptr.
  Canvas* canvas() const;

  // Grows whenever a value that layout reads changes (here, in layout groups,
  // fitters, layout elements and texts); canvases re-run layout when it moved.
  // One counter for the process, as Transform's versions (see there): the text
  // measure that invalidates every layout is the process's too.
  static uint64_t layoutVersion() { return s_layoutVersion; }
  static void markLayoutChanged() { ++s_layoutVersion; }

  void describe(nlohmann::json& out) const override;

 protected:
  void onEnable() override { markLayoutChanged(); }
  void onDisable() override { markLayoutChanged(); }

 private:
  static inline uint64_t s_layoutVersion = 1;

  // What frame() reads above this rectangle, found again when the object
  // tree's structure changed: frames are read every frame (scroll views,
  // cues, hit tests), and a component search per level was a type test each.
  void resolveLinks() const;
  mutable uint64_t m_linksVersion = 0;
  mutable Ref<Canvas> m_ownCanvas;          // a root canvas on this object
  mutable Ref<RectTransform> m_parentRect;  // the parent's rectangle
  mutable Ref<Canvas> m_parentCanvas;       // else a root canvas on the parent

  Vec2 m_anchorMin{0.5f};
  Vec2 m_anchorMax{0.5f};
  Vec2 m_pivot{0.5f};
  Vec2 m_anchoredPosition{0.0f};
  Vec2 m_sizeDelta{100.0f};
  Vec2 m_animatedOffset{0.0f};
};

}  // namespace platform
