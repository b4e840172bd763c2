// Slider values, their visuals and pointer control.
#include "platform/ui/Slider.hpp"

#include "platform/core/Describe.hpp"
#include "platform/math/Math.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The result also indexes Vec2 components: 0 for x, 1 for y.
int axisOf(SliderDirection direction) {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool reversed(SliderDirection direction) {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

RectTransform* parentRect(const RectTransform* rect) {
  const Transform* parent = rect ? rect->transform().parent() : nullptr;
  return parent ? parent->gameObject().getComponent<RectTransform>() : nullptr;
}

}  // namespace

float Slider::clampValue(float value) const {
  // The limits are sorted because min may be set above max, and std::clamp requires its low bound
  // not to exceed the high one.
  float result = std::clamp(value, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
  if (m_wholeNumbers) result = roundHalfEven(result);
  return result;
}

void Slider::set(float value, bool notify) {
  // NaN never equals anything, so once stored it would make every later comparison report a
  // change.
  if (std::isnan(value)) return;
  const float next = clampValue(value);
  // Compared after clamping: asking for 15 on a slider already at its maximum of 10 moves nothing
  // and notifies nobody.
  if (next == m_value) return;
  m_value = next;
  // Value and visuals are both up to date before the listeners run.
  updateVisuals();
  if (notify) onValueChanged.invoke(m_value);
}

void Slider::setMinValue(float value) {
  if (std::isnan(value) || value == m_minValue) return;
  m_minValue = value;
  set(m_value, true);
  // Needed even though set() updates the visuals, because set() returns early when the value
  // survives the new limit. Value 5 in 0..10 sits at 0.5; with min at -10 it sits at 0.75.
  updateVisuals();
}

void Slider::setMaxValue(float value) {
  if (std::isnan(value) || value == m_maxValue) return;
  m_maxValue = value;
  set(m_value, true);
  updateVisuals();
}

void Slider::setWholeNumbers(bool whole) {
  if (whole == m_wholeNumbers) return;
  m_wholeNumbers = whole;
  set(m_value, true);
}

void Slider::onScroll(const PointerEventData& data) {
  if (!isInteractable() || !(data.scrollDelta != 0.0f)) return;
  const float range = std::fabs(m_maxValue - m_minValue);
  // One wheel unit is a twentieth of the range. Whole-number sliders move by at least 1: a range
  // of 5 gives round(0.25) = 0, raised to 1, while a range of 100 gives 5.
  const float step = m_wholeNumbers ? std::max(1.0f, std::round(range / 20.0f)) : range / 20.0f;
  // Up and right are where the value grows unless the slider runs the other way.
  const float sense = reversed(m_direction) ? -1.0f : 1.0f;
  setValue(m_value + sense * step * data.scrollDelta);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. Swapped limits need no special case, since both
  // differences change sign: min 10, max 0, value 8 gives -2 / -10 = 0.2.
  if (m_maxValue == m_minValue) return 0.0f;
  return std::clamp((m_value - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float normalized) {
  if (std::isnan(normalized)) return;
  setValue(m_minValue + (m_maxValue - m_minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::setFillRect(RectTransform* fill) {
  m_fillRect = fill;
  updateVisuals();
}

void Slider::setHandleRect(RectTransform* handle) {
  m_handleRect = handle;
  updateVisuals();
}

void Slider::setDirection(SliderDirection direction) {
  const int oldAxis = axisOf(m_direction);
  m_direction = direction;
  if (axisOf(direction) != oldAxis) {
    // The old axis no longer carries the value: a full fill, a centred handle.
    if (RectTransform* fill = m_fillRect.get()) {
      Vec2 low = fill->anchorMin();
      Vec2 high = fill->anchorMax();
      low[oldAxis] = 0.0f;
      high[oldAxis] = 1.0f;
      fill->setAnchors(low, high);
    }
    if (RectTransform* handle = m_handleRect.get()) {
      Vec2 low = handle->anchorMin();
      Vec2 high = handle->anchorMax();
      low[oldAxis] = high[oldAxis] = 0.5f;
      handle->setAnchors(low, high);
    }
  }
  updateVisuals();
}

void Slider::updateVisuals() {
  const int axis = axisOf(m_direction);
  // Position along the axis from the left or bottom. RightToLeft at normalized 0.25 gives 0.75, so
  // the fill spans 0.75..1 and the handle sits at 0.75.
  const float at = reversed(m_direction) ? 1.0f - normalizedValue() : normalizedValue();
  if (RectTransform* fill = m_fillRect.get()) {
    Vec2 low = fill->anchorMin();
    Vec2 high = fill->anchorMax();
    low[axis] = reversed(m_direction) ? at : 0.0f;
    high[axis] = reversed(m_direction) ? 1.0f : at;
    fill->setAnchors(low, high);
  }
  if (RectTransform* handle = m_handleRect.get()) {
    Vec2 low = handle->anchorMin();
    Vec2 high = handle->anchorMax();
    low[axis] = high[axis] = at;
    handle->setAnchors(low, high);
  }
}

RectTransform* Slider::track() const {
  // The handle's anchors are fractions of its parent, so measuring the pointer against that same
  // rectangle makes the handle land under it.
  if (RectTransform* area = parentRect(m_handleRect.get())) return area;
  if (RectTransform* area = parentRect(m_fillRect.get())) return area;
  return gameObject().getComponent<RectTransform>();
}

bool Slider::accepts(const PointerEventData& data) const {
  return data.button == 0 && isActiveAndEnabled() && isInteractable();
}

void Slider::moveTo(Vec2 screenPoint) {
  const RectTransform* area = track();
  if (!area) return;
  const Rect rect = area->screenRect();
  const int axis = axisOf(m_direction);
  const float length = axis == 0 ? rect.width : rect.height;
  if (length <= 0.0f) return;
  // On a track starting at 100 and 200 long, a pointer at 150 with no grab offset gives 50 / 200 =
  // 0.25, or 0.75 when reversed. Points beyond the ends are clamped to them.
  const float along = (screenPoint - m_grabOffset)[axis] - rect.min()[axis];
  const float t = std::clamp(along / length, 0.0f, 1.0f);
  setNormalizedValue(reversed(m_direction) ? 1.0f - t : t);
}

void Slider::onPointerDown(const PointerEventData& data) {
  if (!accepts(data)) return;
  // Clears the offset of an earlier grab, which would otherwise shift a press on the bare track.
  m_grabOffset = Vec2(0.0f);
  if (const RectTransform* handle = m_handleRect.get()) {
    const Rect rect = handle->screenRect();
    if (rect.contains(data.position)) {
      // Grabbing the handle off centre must not make the value jump. With its centre at 150 and
      // the press at 155 the offset is 5, so dragging to 165 puts the centre at 160.
      m_grabOffset = data.position - rect.center();
      return;
    }
  }
  moveTo(data.position);
}

void Slider::onBeginDrag(const PointerEventData& /*data*/) {}

void Slider::onDrag(const PointerEventData& data) {
  // Checked at every step, so a control that becomes non-interactable during a drag stops
  // following the pointer.
  if (accepts(data)) moveTo(data.position);
}

void Slider::onEndDrag(const PointerEventData& /*data*/) {}

void Slider::describe(nlohmann::json& out) const {
  out["value"] = jsonValue(m_value);
  out["min"] = jsonValue(m_minValue);
  out["max"] = jsonValue(m_maxValue);
  out["interactable"] = isInteractable();
}

}  // namespace platform
