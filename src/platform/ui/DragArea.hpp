// Pointer events as listener lists, for code that binds to them.
//
// The alternative to implementing the handler interfaces. Typically it sits
// on a full-screen transparent Image placed first among its canvas's children
// (so under every control), whose drags move the camera or draw a new body's
// velocity. Drags and clicks that start on a control go to that control and
// never reach the area; those that start on empty screen go to it. Every
// button reports here, the secondary one too.
//
//   area.beginDrag.addListener(controller, &Controller::OnBeginDrag);
//
// Listeners bound to an object are skipped once it is destroyed (UiEvent.hpp).
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/UiEvent.hpp"

namespace platform {

class DragArea final : public Component,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler,
                       public DragHandler {
  ACCRETION_COMPONENT(DragArea)

 public:
  UiEvent<const PointerEventData&> pointerDown;
  UiEvent<const PointerEventData&> pointerUp;
  UiEvent<const PointerEventData&> click;
  UiEvent<const PointerEventData&> beginDrag;
  UiEvent<const PointerEventData&> drag;
  UiEvent<const PointerEventData&> endDrag;

  void onPointerDown(const PointerEventData& data) override { pointerDown.invoke(data); }
  void onPointerUp(const PointerEventData& data) override { pointerUp.invoke(data); }
  void onPointerClick(const PointerEventData& data) override { click.invoke(data); }
  void onBeginDrag(const PointerEventData& data) override { beginDrag.invoke(data); }
  void onDrag(const PointerEventData& data) override { drag.invoke(data); }
  void onEndDrag(const PointerEventData& data) override { endDrag.invoke(data); }
};

}  // namespace platform
