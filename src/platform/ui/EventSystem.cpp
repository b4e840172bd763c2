// Pointer processing: presses, drags, clicks, wheel, hover, selection, mode.
#include "platform/ui/EventSystem.hpp"

#include "platform/core/Runtime.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/core/Describe.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Selectable.hpp"

namespace platform {

namespace {

// The first active, enabled component implementing T on `object` or above.
template <class T>
Component* findUp(SceneObject* object) {
  // A null object starts the loop with a null transform and yields nullptr, so callers can pass
  // the result of a raycast that hit nothing.
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      // Returns the Component rather than the T, so the result fits a Ref<Component>; callers cast
      // again to reach the interface.
      if (component->isActiveAndEnabled() && dynamic_cast<T*>(component.get())) return component.get();
    }
  }
  return nullptr;
}

// The handler behind `ref`, while it is alive, active and enabled.
template <class T>
T* live(const Ref<Component>& ref) {
  Component* component = ref.get();
  return component && component->isActiveAndEnabled() ? dynamic_cast<T*>(component) : nullptr;
}

constexpr Key kNavigationKeys[] = {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow, Key::Tab};

const SceneObject* findNamed(const SceneObject& object, std::string_view name) {
  if (!object.activeInHierarchy()) return nullptr;
  // A matching name without a RectTransform does not end the search; its children are still tried.
  if (object.name() == name && object.getComponent<RectTransform>()) return &object;
  for (const Transform* child : object.transform().children()) {
    if (const SceneObject* found = findNamed(child->gameObject(), name)) return found;
  }
  return nullptr;
}

}  // namespace

void EventSystem::onCreate() {
  for (const EventSystem* other : scene().findObjectsOfType<EventSystem>(true)) {
    // One that is being destroyed does not count, so its replacement can take over.
    if (other != this && !other->isDestroying()) {
      // Being idle stops only onUpdate; raycast, takesWheel and setSelected still work when
      // called.
      m_idle = true;
      app().log().error("The scene has an EventSystem already; " + gameObject().path() + " stays idle");
      return;
    }
  }
}

// Starting from the real position keeps the first update from reading the pointer's place as
// motion.
void EventSystem::onStart() { m_lastPointer = Vec2(app().input().mousePosition()); }

SceneObject* EventSystem::raycast(Vec2 screenPoint) {
  // Rectangles must be current before testing, and handlers may have changed the layout since the
  // last test in this frame.
  updateCanvasLayouts(app());
  canvasesTopFirst(app(), m_canvases);
  for (const Canvas* canvas : m_canvases) {
    if (Graphic* hit = canvas->raycast(screenPoint)) return &hit->gameObject();
  }
  return nullptr;
}

void EventSystem::onUpdate() {
  if (m_idle) return;
  const Input& input = app().input();
  const Vec2 pointer(input.mousePosition());
  updateCanvasLayouts(app());
  updateMode(input, pointer);
  updateHover(input, pointer);
  for (int button = 0; button < Input::kButtonCount; ++button) {
    Press& state = m_presses[static_cast<size_t>(button)];
    const bool up = input.getMouseButtonUp(button);
    const bool held = input.getMouseButton(button);
    // The order of these four steps keeps fast input apart. With up, down and held all set, the
    // old press is released here, the new one starts and stays. With down and up but not held,
    // nothing is active yet here, so the press starts below and the last step releases it.
    if (state.active && up) release(button, pointer);
    if (input.getMouseButtonDown(button)) press(button, pointer);
    if (state.active && held) track(button, pointer);
    if (state.active && up && !held) release(button, pointer);
  }
  scroll(input, pointer);
  // Stored last, because updateMode compares against the previous frame's position.
  m_lastPointer = pointer;
}

void EventSystem::updateMode(const Input& input, Vec2 pointer) {
  bool pointerUsed = pointer != m_lastPointer;
  for (int button = 0; button < Input::kButtonCount; ++button) pointerUsed = pointerUsed || input.getMouseButtonDown(button);
  if (pointerUsed) m_navigationMode = false;
  // Keys are checked after the pointer, so navigation mode wins when both are used in one frame.
  for (Key key : kNavigationKeys) {
    if (input.getKeyDown(key)) m_navigationMode = true;
  }
}

void EventSystem::updateHover(const Input& input, Vec2 pointer) {
  // A finger that is up points at nothing.
  const bool pointing = !app().isTouchDevice() || input.getMouseButton(0) || input.getMouseButtonDown(0);
  SceneObject* over = pointing ? raycast(pointer) : nullptr;
  // The static_cast holds because findUp returns only components that passed a dynamic_cast to
  // Selectable.
  auto* control = static_cast<Selectable*>(findUp<Selectable>(over));
  Selectable* previous = m_hovered.get();
  // The marks change only when the control does; moving from a button's label to its background
  // resolves to the same control and changes nothing.
  if (control == previous) return;
  if (previous) previous->m_pointerOver = false;
  if (control) control->m_pointerOver = true;
  m_hovered = control;
}

PointerEventData EventSystem::eventData(const Press& state, int button, Vec2 pointer) const {
  PointerEventData data;
  data.position = pointer;
  data.pressPosition = state.pressPosition;
  // The delta is measured from lastPosition, so build the event before moving lastPosition on.
  data.delta = pointer - state.lastPosition;
  data.button = button;
  data.pointerId = state.pointerId;
  data.pressObject = state.pressObject;
  return data;
}

void EventSystem::press(int button, Vec2 pointer) {
  Press& state = m_presses[static_cast<size_t>(button)];
  // Clears the pressed mark of any press still on record for this button before its slot is
  // reused.
  forget(state);
  state.active = true;
  // A finger gets id 0; mouse buttons 0, 1 and 2 get -1, -2 and -3.
  state.pointerId = button == 0 && app().input().touchCount() > 0 ? 0 : -1 - button;
  state.pressPosition = state.lastPosition = pointer;
  SceneObject* hit = raycast(pointer);
  state.pressObject = hit;
  // The three handlers are looked up separately and may sit on different ancestors. They are fixed
  // for the whole press, so a drag keeps its target after the pointer leaves it.
  state.clickHandler = findUp<PointerClickHandler>(hit);
  state.upHandler = findUp<PointerUpHandler>(hit);
  state.dragHandler = findUp<DragHandler>(hit);
  if (button == 0) {
    auto* control = static_cast<Selectable*>(findUp<Selectable>(hit));
    if (control) control->m_pressed = true;
    state.pressedControl = control;
    // A control that is not interactable is still marked as pressed, but the selection is cleared.
    setSelected(control && control->isInteractable() ? &control->gameObject() : nullptr);
  }
  // Runs last, so the handler already sees the new press state and selection. The dynamic_cast
  // crosses from Component to an interface that does not derive from it.
  if (auto* handler = dynamic_cast<PointerDownHandler*>(findUp<PointerDownHandler>(hit))) {
    handler->onPointerDown(eventData(state, button, pointer));
  }
}

void EventSystem::track(int button, Vec2 pointer) {
  Press& state = m_presses[static_cast<size_t>(button)];
  // These flags stay false until the press is forgotten, so lifting the second finger does not
  // bring back the click or drag.
  if (app().input().touchCount() >= 2 && !state.dragging) {
    state.clickable = false;
    state.draggable = false;
  }
  const PointerEventData data = eventData(state, button, pointer);
  state.lastPosition = pointer;
  if (state.dragging) {
    // lastPosition is already up to date, so a still pointer can leave early without an event.
    if (data.delta == Vec2(0.0f)) return;
    if (auto* handler = live<DragHandler>(state.dragHandler)) handler->onDrag(data);
    return;
  }
  // With the threshold at 10, moving (6, 8) from the press point is exactly 10 and no drag yet;
  // (6, 9) is about 10.8 and begins one. The first event's delta covers only this frame's
  // movement; pressPosition gives the full distance.
  if (!state.draggable || glm::length(pointer - state.pressPosition) <= dragThreshold) return;
  // Both flags are set before looking for a handler, so a drag that nobody takes still rules out
  // the click.
  state.dragging = true;
  state.clickable = false;
  if (auto* handler = live<DragHandler>(state.dragHandler)) {
    handler->onBeginDrag(data);
    // The handler may have been disabled by its own begin.
    if (auto* still = live<DragHandler>(state.dragHandler)) still->onDrag(data);
  }
}

void EventSystem::release(int button, Vec2 pointer) {
  Press& state = m_presses[static_cast<size_t>(button)];
  // Movement in the release frame counts first: it may even begin the drag.
  track(button, pointer);
  // Built anew after track, which has moved lastPosition to the pointer, so the end and up events
  // carry a zero delta.
  const PointerEventData data = eventData(state, button, pointer);
  if (state.dragging) {
    if (auto* handler = live<DragHandler>(state.dragHandler)) handler->onEndDrag(data);
  }
  if (auto* handler = live<PointerUpHandler>(state.upHandler)) handler->onPointerUp(data);
  if (state.clickable) {
    // Tests the hit again at the release point and compares handlers, not hit objects: pressing a
    // button's label and releasing on its background still clicks.
    Component* clickedNow = findUp<PointerClickHandler>(raycast(pointer));
    if (clickedNow && clickedNow == state.clickHandler.get()) {
      if (auto* handler = live<PointerClickHandler>(state.clickHandler)) handler->onPointerClick(data);
    }
  }
  // Comes after the handlers, so isDragging still answers true during onEndDrag. It also clears
  // active, which keeps onUpdate from releasing the same press twice.
  forget(state);
}

// Uses the same lookup as scroll, so the answer agrees with where the wheel event would go.
bool EventSystem::takesWheel(Vec2 screenPoint) { return findUp<ScrollHandler>(raycast(screenPoint)) != nullptr; }

void EventSystem::scroll(const Input& input, Vec2 pointer) {
  const float wheel = input.getAxis("Mouse ScrollWheel");
  if (wheel == 0.0f) return;
  auto* handler = dynamic_cast<ScrollHandler*>(findUp<ScrollHandler>(raycast(pointer)));
  if (!handler) return;
  PointerEventData data;
  data.position = data.pressPosition = pointer;
  data.scrollDelta = wheel / Input::kWheelAxisPerNotch;  // in notches
  handler->onScroll(data);
}

void EventSystem::forget(Press& state) {
  // The mark must be cleared first, since resetting the state drops the only reference to the
  // pressed control.
  if (Selectable* control = state.pressedControl.get()) control->m_pressed = false;
  state = Press{};
}

bool EventSystem::isDragging(int button) const {
  // The range test comes first, so button -1 gives false instead of indexing outside the array.
  return button >= 0 && button < Input::kButtonCount && m_presses[static_cast<size_t>(button)].dragging;
}

SceneObject* EventSystem::currentSelected() const { return m_selected.get(); }

void EventSystem::setSelected(Ref<SceneObject> object) {
  SceneObject* next = object.get();
  SceneObject* previous = m_selected.get();
  if (next == previous) return;
  if (previous) {
    // Only a Selectable on the object itself is marked; ancestors are not searched as they are for
    // a press.
    if (auto* control = previous->getComponent<Selectable>()) control->m_selected = false;
  }
  m_selected = object;
  if (next) {
    if (auto* control = next->getComponent<Selectable>()) control->m_selected = true;
  }
}

void EventSystem::onDisable() {
  for (int button = 0; button < Input::kButtonCount; ++button) {
    Press& state = m_presses[static_cast<size_t>(button)];
    if (state.dragging) {
      if (auto* handler = live<DragHandler>(state.dragHandler)) {
        // Uses the last tracked position, so the delta is zero. Neither onPointerUp nor a click is
        // sent for presses cut off here.
        handler->onEndDrag(eventData(state, button, state.lastPosition));
      }
    }
    forget(state);
  }
  if (Selectable* control = m_hovered.get()) control->m_pointerOver = false;
  m_hovered.reset();
}

void EventSystem::describe(nlohmann::json& out) const {
  out["selected"] = jsonRef(m_selected);
  out["navigationMode"] = m_navigationMode;
  out["dragThreshold"] = jsonValue(dragThreshold);
}

std::optional<Vec2> locateControl(Runtime& app, std::string_view objectName) {
  updateCanvasLayouts(app);
  std::vector<Canvas*> canvases;
  canvasesTopFirst(app, canvases);
  for (const Canvas* canvas : canvases) {
    // The first canvas holding the name decides; if that object turns out hidden, lower canvases
    // are not tried.
    if (const SceneObject* found = findNamed(canvas->gameObject(), objectName)) {
      // Only the part a user can see and press counts: clipped by the masks
      // above it (a scrolled strip) and by the screen.
      Rect visible = found->getComponent<RectTransform>()->screenRect();
      auto clip = [&visible](const Rect& by) {
        const Vec2 low = glm::max(visible.min(), by.min());
        const Vec2 high = glm::min(visible.max(), by.max());
        // Keeps the overlap of both rectangles: x from 80 to 120 clipped by 0 to 100 leaves 80 to
        // 100, with its centre at 90. The max with 0 turns disjoint rectangles into an empty one
        // instead of a negative size.
        visible = {low.x, low.y, std::max(0.0f, high.x - low.x), std::max(0.0f, high.y - low.y)};
      };
      // Starts at the parent, so a mask on the object itself does not clip it.
      for (const Transform* t = found->transform().parent(); t; t = t->parent()) {
        const SceneObject& ancestor = t->gameObject();
        if (ancestor.getComponent<RectMask>()) {
          if (const auto* rect = ancestor.getComponent<RectTransform>()) clip(rect->screenRect());
        }
      }
      clip({0.0f, 0.0f, static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())});
      if (visible.width <= 0.0f || visible.height <= 0.0f) return std::nullopt;
      return visible.center();
    }
  }
  return std::nullopt;
}

}  // namespace platform
