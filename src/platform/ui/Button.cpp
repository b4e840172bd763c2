// Button clicks.
#include "platform/ui/Button.hpp"

#include <nlohmann/json.hpp>

namespace platform {

void Button::press() {
  // The conditions are tested here, so pointer clicks and direct calls to press() go through the
  // same gate.
  if (isActiveAndEnabled() && isInteractable()) onClick.invoke();
}

void Button::onPointerClick(const PointerEventData& data) {
  if (data.button == 0) press();
}

void Button::describe(nlohmann::json& out) const { out["interactable"] = isInteractable(); }

}  // namespace platform
