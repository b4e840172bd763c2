// The shade behind an open popup: it dims the interface and the world below
// and takes every press, drag and wheel turn there, so that a popup is modal.
// It lies over everything but the popups (on their own canvas, drawn last)
// and shows exactly while one of them is active.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerEvents.hpp"

#include <vector>

namespace accretion {

class ModalShade final : public platform::Component, public platform::ScrollHandler {
  ACCRETION_COMPONENT(ModalShade)

 public:
  platform::Ref<platform::Image> shade;  // full screen, a raycast target
  std::vector<platform::Ref<platform::SceneObject>> popups;

  bool anyOpen() const;
  // A turn over the shade reaches neither the world nor what lies under it.
  void onScroll(const platform::PointerEventData&) override {}

 protected:
  void onStart() override { follow(); }
  // After every update of the frame, so that the next frame's presses meet it.
  void onAfterUpdate() override { follow(); }

 private:
  void follow();
};

}  // namespace accretion
