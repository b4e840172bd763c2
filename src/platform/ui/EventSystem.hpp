// Pointer input for the interface, one per scene.
//
// Hit testing, presses, clicks, drags, wheel scrolling, the selected control
// and the input mode. It reads app().input() in its onUpdate and runs the
// handlers from there, so other components' updates see this frame's clicks
// only if they run after it.
//
// Each frame, in order: every root canvas lays out (Canvas::updateLayout);
// the input mode is updated; the control under the pointer is marked as
// hovered; then for each pointer button 0, 1, 2 a release of an earlier press
// is handled, then a new press, then movement while held, then a release of a
// press made in this same frame; finally the wheel.
//
// Hit testing (raycast): canvases from the highest sortingOrder down (see
// Canvas.hpp for the order inside one canvas: the last sibling first, children
// before their parent); the first active, enabled Image or Text with
// raycastTarget under the point is the hit, whatever lies below it. Handlers
// are looked up from the hit object upwards (PointerEvents.hpp), so a label on
// a button clicks the button; a control that is not interactable is still the
// handler and ignores the event, so it blocks what lies below.
//
// A press (any button) on a hit sends onPointerDown to its down handler and
// remembers its click, up and drag handlers; a primary press also marks the
// pressed control and selects it (or clears the selection when no
// interactable control was pressed) and switches to pointer mode.
// A drag begins in the first frame in which the pointer is farther than
// dragThreshold pixels from the press point (exactly at the threshold is not
// yet a drag); that frame sends onBeginDrag then onDrag to the drag handler
// found at the press. Later frames send onDrag only when the pointer moved
// (delta = the movement since the previous frame). The release sends a last
// onDrag if the pointer moved in that frame, then onEndDrag. A drag with no
// handler goes nowhere (drags that start on a button never reach a DragArea
// below it) but still prevents the click.
// The release sends onPointerUp to the up handler; then, if the press never
// turned into a drag, a click goes to the click handler when the release hits
// the same click handler as the press did. Buttons and toggles act on primary
// clicks only; every event carries its button.
// Touch: the first finger arrives as pointer button 0 (Input.hpp). A press
// during which a second finger touches (a pinch) never becomes a drag or a
// click; a drag already begun goes on.
// Wheel: sent to the scroll handler above the object under the pointer; the
// world behind the interface asks takesWheel so that one turn does not act twice.
// Input mode: pressing an arrow key or Tab enters navigation mode; a pointer
// press or pointer motion returns to pointer mode (the default).
// Disabling the EventSystem ends its drags (onEndDrag) and forgets its presses.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Input.hpp"
#include "platform/math/Math.hpp"
#include "platform/core/Object.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

class Runtime;
class Canvas;
class Selectable;
struct PointerEventData;

class EventSystem final : public Component {
  ACCRETION_COMPONENT(EventSystem)

 public:
  static constexpr float kDefaultDragThreshold = 10.0f;
  float dragThreshold = kDefaultDragThreshold;  // screen pixels

  // The raycast target under `screenPoint` (after laying the canvases out), or nullptr.
  SceneObject* raycast(Vec2 screenPoint);

  SceneObject* currentSelected() const;
  // Selects `object` (empty: nothing); its Selectable, if any, shows Selected.
  void setSelected(Ref<SceneObject> object);
  bool isNavigationMode() const { return m_navigationMode; }
  // Whether a wheel turn at `screenPoint` goes to a control of the interface
  // (a scroll handler above what lies under the point).
  bool takesWheel(Vec2 screenPoint);
  // Whether the press of pointer button `button` has turned into a drag.
  bool isDragging(int button) const;

  void describe(nlohmann::json& out) const override;

 protected:
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  struct Press {
    bool active = false;
    bool dragging = false;
    bool clickable = true;   // no drag and no second finger so far
    bool draggable = true;   // no second finger so far
    int pointerId = -1;
    Vec2 pressPosition{0.0f};
    Vec2 lastPosition{0.0f};
    Ref<SceneObject> pressObject;
    Ref<Component> clickHandler;
    Ref<Component> upHandler;
    Ref<Component> dragHandler;
    Ref<Selectable> pressedControl;
  };

  void updateMode(const Input& input, Vec2 pointer);
  void updateHover(const Input& input, Vec2 pointer);
  void press(int button, Vec2 pointer);
  void track(int button, Vec2 pointer);
  void release(int button, Vec2 pointer);
  void scroll(const Input& input, Vec2 pointer);
  PointerEventData eventData(const Press& press, int button, Vec2 pointer) const;
  void forget(Press& press);

  std::array<Press, Input::kButtonCount> m_presses;
  Ref<SceneObject> m_selected;
  Ref<Selectable> m_hovered;
  Vec2 m_lastPointer{0.0f};
  bool m_navigationMode = false;
  bool m_idle = false;  // another EventSystem serves this scene
  std::vector<Canvas*> m_canvases;  // reused for hit testing
};

// Screen centre (pixels) of the visible part of the first active object named
// `objectName` that has a RectTransform, searching root canvases that are
// enabled and active from the top-most down, each depth first in sibling
// order, after laying them out. The visible part is the object's rectangle
// clipped by the masks above it and by the screen; nullopt when there is no
// such object or none of it is visible (a control scrolled out of its strip).
// Scripts' `click NAME` uses it.
std::optional<Vec2> locateControl(Runtime& app, std::string_view objectName);

}  // namespace platform
