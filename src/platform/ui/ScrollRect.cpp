// Scroll views: drag and wheel scrolling, clamping, normalized position.
#include "platform/ui/ScrollRect.hpp"

#include "platform/ui/Canvas.hpp"
#include "platform/core/Describe.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/core/SceneObject.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// How far (pixels) content must move on `axis` to sit inside the view.
float offsetToFit(const Rect& content, const Rect& view, float pivot, int axis) {
  float low = content.min()[axis];
  float high = content.max()[axis];
  const float viewLow = view.min()[axis];
  const float viewHigh = view.max()[axis];
  // Positive when the content is shorter than the view. Example with view 0..100, content 20..60
  // and pivot 1: excess is 60, the box becomes -40..60, and the result is 40, which puts the
  // content at 60..100, against the top.
  const float excess = (viewHigh - viewLow) - (high - low);
  if (excess > 0.0f) {
    // Smaller than the view: stands for a view-sized box grown about its pivot.
    low -= excess * pivot;
    high += excess * (1.0f - pivot);
  }
  // The box is now at least as long as the view, so a gap can be open at one end only. Against a
  // view of 0..100, content at 10..210 gets -10 and content at -120..80 gets 20.
  if (low > viewLow) return viewLow - low;
  if (high < viewHigh) return viewHigh - high;
  return 0.0f;
}

// Content laid out to the view's own size still differs from it by float
// rounding: dividing by that remainder, or comparing edges that differ only
// by it, would turn noise into a position.
constexpr float kRoundingPixels = 0.01f;

// How much of the content (pixels) the view hides on `axis`, or 0 when it fits.
float hiddenLength(const Rect& content, const Rect& view, int axis) {
  const float hidden = content.max()[axis] - content.min()[axis] - (view.max()[axis] - view.min()[axis]);
  return hidden > kRoundingPixels ? hidden : 0.0f;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* view = viewport.get()) return view;
  return gameObject().getComponent<RectTransform>();
}

void ScrollRect::layOut() {
  if (const RectTransform* own = gameObject().getComponent<RectTransform>()) {
    // Without an own rectangle or a canvas above it nothing is laid out, and callers go on with
    // the geometry as it stands.
    if (Canvas* canvas = own->canvas()) canvas->updateLayout();
  }
}

Vec2 ScrollRect::normalizedPosition() const {
  const RectTransform* moving = content.get();
  const RectTransform* view = viewRect();
  if (!moving || !view) return Vec2(0.0f);
  const Rect c = moving->screenRect();
  const Rect v = view->screenRect();
  Vec2 result{0.0f};
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = hiddenLength(c, v, axis);
    if (hidden == 0.0f) {
      result[axis] = v.min()[axis] > c.min()[axis] + kRoundingPixels ? 1.0f : 0.0f;
    } else {
      result[axis] = (v.min()[axis] - c.min()[axis]) / hidden;
    }
  }
  return result;
}

void ScrollRect::setNormalizedPosition(Vec2 position) {
  RectTransform* moving = content.get();
  const RectTransform* view = viewRect();
  if (!moving || !view) return;
  layOut();
  const Rect c = moving->screenRect();
  const Rect v = view->screenRect();
  Vec2 move{0.0f};
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = hiddenLength(c, v, axis);
    if (hidden == 0.0f || std::isnan(position[axis])) continue;
    const float wantedLow = v.min()[axis] - std::clamp(position[axis], 0.0f, 1.0f) * hidden;
    move[axis] = wantedLow - c.min()[axis];
  }
  moving->translateOnScreen(move);
  reportPosition();
}

void ScrollRect::clampContent() {
  RectTransform* moving = content.get();
  const RectTransform* view = viewRect();
  if (!moving || !view) return;
  const Rect c = moving->screenRect();
  const Rect v = view->screenRect();
  const Vec2 move{horizontal ? offsetToFit(c, v, moving->pivot().x, 0) : 0.0f,
                  vertical ? offsetToFit(c, v, moving->pivot().y, 1) : 0.0f};
  if (move != Vec2(0.0f)) moving->translateOnScreen(move);
}

void ScrollRect::reportPosition() {
  const Vec2 now = normalizedPosition();
  if (now == m_reported) return;
  // The first reading only sets the baseline; nothing has changed yet.
  const bool first = m_reported == Vec2(-1.0f);
  // Stored before the listeners run, so a listener that moves the content again is compared with
  // the new position, not the old one.
  m_reported = now;
  if (!first) onValueChanged.invoke(now);
}

void ScrollRect::onBeginDrag(const PointerEventData& data) {
  RectTransform* moving = content.get();
  if (data.button != 0 || !moving) return;
  m_dragging = true;
  m_dragStartContent = moving->anchoredPosition();
  // Measured from the press rather than the current pointer, so the first step also covers the
  // distance moved before the drag began.
  m_dragStartPointer = data.pressPosition;
}

void ScrollRect::onDrag(const PointerEventData& data) {
  RectTransform* moving = content.get();
  if (!m_dragging || data.button != 0 || !moving) return;
  layOut();
  const Vec2 unit = moving->parentFrame().unit;
  const Vec2 pixels = data.position - m_dragStartPointer;
  // Each step starts again from the content's position at the beginning of the drag, so clamping
  // does not add up. After a pull beyond the edge, the content moves again only once the pointer
  // has come back that far.
  Vec2 target = m_dragStartContent;
  for (int axis = 0; axis < 2; ++axis) {
    const bool enabled = axis == 0 ? horizontal : vertical;
    if (enabled && unit[axis] != 0.0f) target[axis] += pixels[axis] / unit[axis];
  }
  moving->setAnchoredPosition(target);
  clampContent();
  reportPosition();
}

void ScrollRect::onEndDrag(const PointerEventData& data) {
  if (data.button == 0) m_dragging = false;
}

void ScrollRect::onScroll(const PointerEventData& data) {
  RectTransform* moving = content.get();
  if (!moving || data.scrollDelta == 0.0f) return;
  layOut();
  // A turn up shows what lies above (or, on a strip, to the right).
  const float amount = -data.scrollDelta * scrollSensitivity;
  Vec2 delta{0.0f};
  // With both axes enabled the wheel moves the vertical one only.
  if (vertical) {
    delta.y = amount;
  } else if (horizontal) {
    delta.x = amount;
  }
  moving->setAnchoredPosition(moving->anchoredPosition() + delta);
  clampContent();
  reportPosition();
}

void ScrollRect::onAfterUpdate() {
  if (!content.get()) return;
  layOut();
  // Must follow the layout pass, which may have resized the content or the viewport, and precede
  // the report, so that listeners get the clamped position.
  clampContent();
  reportPosition();
}

void ScrollRect::describe(nlohmann::json& out) const { out["normalizedPosition"] = jsonValue(normalizedPosition()); }

}  // namespace platform
