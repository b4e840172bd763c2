// Pointer event data and the handler interfaces that components implement.
//
// The EventSystem sends these events (see EventSystem.hpp for when each is sent).
// A handler is a component that also derives from one of these interfaces. The
// EventSystem looks for it on the object under the pointer and then up its
// ancestors, and takes the first active and enabled component that implements
// the interface; events are sent only while that component stays so.
#pragma once

#include "platform/math/Math.hpp"
#include "platform/core/Object.hpp"

namespace platform {

class SceneObject;

struct PointerEventData {
  Vec2 position{0.0f};       // pointer now, screen pixels (origin lower left)
  Vec2 pressPosition{0.0f};  // where the press began
  Vec2 delta{0.0f};          // movement since the previous frame
  float scrollDelta = 0.0f;  // wheel amount (scroll events only)
  int button = 0;            // 0 primary (and the first finger), 1 secondary, 2 middle
  int pointerId = -1;        // mouse buttons -1, -2, -3; the first finger 0
  Ref<SceneObject> pressObject;  // the raycast target the press hit (may be empty)
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEventData& data) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEventData& data) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEventData& data) = 0;
};

// Begin, steps and end of one drag; a handler that got onBeginDrag gets onEndDrag
// unless it is disabled, deactivated or destroyed first.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onBeginDrag(const PointerEventData& data) = 0;
  virtual void onDrag(const PointerEventData& data) = 0;
  virtual void onEndDrag(const PointerEventData& data) = 0;
};

class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void onScroll(const PointerEventData& data) = 0;
};

}  // namespace platform
