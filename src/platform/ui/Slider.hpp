// A value between minValue and maxValue set by dragging along a track.
//
// Every value set is clamped to [min(minValue, maxValue), max(...)] and, with
// wholeNumbers, then rounded half to even; NaN is ignored. onValueChanged is
// raised only when the stored value really changes (see Selectable.hpp), also
// when changing the range or wholeNumbers moves it.
//
// Pointer (primary button, while interactable): a press on the handle keeps
// the grab point under the pointer; a press elsewhere on the track jumps the
// value there; drag steps move it. The track is the handle's parent rectangle
// (else the fill's parent, else the slider's own), along the direction. The
// fill rectangle's anchors span the track from its start to the value and the
// handle's anchors sit at the value, kept up to date on every change; along
// the other axis they are left as authored (switching the direction to the
// other axis resets them to a full fill and a centred handle).
#pragma once

#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiEvent.hpp"

namespace platform {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable, public PointerDownHandler, public DragHandler, public ScrollHandler {
  ACCRETION_COMPONENT(Slider)

 public:
  UiEvent<float> onValueChanged;

  Ref<RectTransform> fillRect() const { return m_fillRect; }
  void setFillRect(RectTransform* fill);
  Ref<RectTransform> handleRect() const { return m_handleRect; }
  void setHandleRect(RectTransform* handle);
  SliderDirection direction() const { return m_direction; }
  void setDirection(SliderDirection direction);

  float minValue() const { return m_minValue; }
  void setMinValue(float value);
  float maxValue() const { return m_maxValue; }
  void setMaxValue(float value);
  bool wholeNumbers() const { return m_wholeNumbers; }
  void setWholeNumbers(bool whole);

  float value() const { return m_value; }
  void setValue(float value) { set(value, true); }
  void setValueWithoutNotify(float value) { set(value, false); }
  // 0 at minValue, 1 at maxValue (0 when they are equal).
  float normalizedValue() const;
  void setNormalizedValue(float normalized);

  void onPointerDown(const PointerEventData& data) override;
  void onBeginDrag(const PointerEventData& data) override;
  void onDrag(const PointerEventData& data) override;
  void onEndDrag(const PointerEventData& data) override;
  // Each notch up moves the handle a twentieth of the range (at least one
  // whole number) up, or right on a horizontal slider; a notch down the other way.
  void onScroll(const PointerEventData& data) override;
  void describe(nlohmann::json& out) const override;

 protected:
  void onEnable() override { updateVisuals(); }

 private:
  float clampValue(float value) const;
  void set(float value, bool notify);
  void updateVisuals();
  RectTransform* track() const;
  bool accepts(const PointerEventData& data) const;
  // Sets the value for a point on screen, less the grab offset.
  void moveTo(Vec2 screenPoint);

  Ref<RectTransform> m_fillRect;
  Ref<RectTransform> m_handleRect;
  SliderDirection m_direction = SliderDirection::LeftToRight;
  float m_minValue = 0.0f;
  float m_maxValue = 1.0f;
  bool m_wholeNumbers = false;
  float m_value = 0.0f;
  Vec2 m_grabOffset{0.0f};  // pointer minus handle centre, pixels
};

}  // namespace platform
