// A push button of the interface.
//
// A primary-button click (press and release on it without a drag) raises
// onClick while the button is active, enabled and interactable. Secondary and
// middle button clicks do nothing.
#pragma once

#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiEvent.hpp"

namespace platform {

class Button final : public Selectable, public PointerClickHandler {
  ACCRETION_COMPONENT(Button)

 public:
  UiEvent<> onClick;

  // Acts as a click (keyboard submit, tests): raises onClick under the same conditions.
  void press();

  void onPointerClick(const PointerEventData& data) override;
  void describe(nlohmann::json& out) const override;
};

}  // namespace platform
