// A scroll view: content moved inside a viewport by drags and the wheel.
//
// The `content` rectangle moves inside the `viewport` (the view's own
// rectangle when empty) on the enabled axes, and is kept inside: on each
// enabled axis a content larger than the viewport never leaves an empty strip
// at either edge, and a smaller one stays put at the side of its pivot (a
// top-pivoted list stays at the top). There is no elastic overshoot and no
// inertia.
//
// Dragging: the content follows the pointer from the press point on, so a
// button inside the content that is pressed and dragged beyond the drag
// threshold scrolls the view instead of clicking. Wheel: content moves by
// wheel * scrollSensitivity canvas units; a wheel turned up moves a vertical
// list towards its top, and a horizontal-only strip towards its right end.
// After every frame's updates the view lays its canvas out and pulls the
// content back inside (content that shrank, a viewport that grew).
//
// normalizedPosition per axis: 0 shows the content's left / bottom edge, 1 its
// right / top edge; when the content fits the viewport it reads 0, or 1 if the
// content's low edge is below the viewport's. onValueChanged is raised with it
// whenever it really changes, by any means.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/UiEvent.hpp"

namespace platform {

class RectTransform;

class ScrollRect final : public Component, public DragHandler, public ScrollHandler {
  ACCRETION_COMPONENT(ScrollRect)

 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  float scrollSensitivity = 40.0f;
  UiEvent<Vec2> onValueChanged;

  // Reads the layout as it is (call Canvas::updateLayout first for fresh values).
  Vec2 normalizedPosition() const;
  // Lays the canvas out, then moves the content (each component clamped to 0..1).
  void setNormalizedPosition(Vec2 position);
  bool isDragging() const { return m_dragging; }

  void onBeginDrag(const PointerEventData& data) override;
  void onDrag(const PointerEventData& data) override;
  void onEndDrag(const PointerEventData& data) override;
  void onScroll(const PointerEventData& data) override;
  void describe(nlohmann::json& out) const override;

 protected:
  void onAfterUpdate() override;
  void onDisable() override { m_dragging = false; }

 private:
  RectTransform* viewRect() const;
  void layOut();
  // Moves the content back inside the viewport on the enabled axes.
  void clampContent();
  void reportPosition();

  bool m_dragging = false;
  Vec2 m_dragStartContent{0.0f};  // content's anchored position at the press
  Vec2 m_dragStartPointer{0.0f};
  Vec2 m_reported{-1.0f};         // last normalized position reported
};

}  // namespace platform
