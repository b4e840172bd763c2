// Showing the shade while a popup is open.
#include "ui/ModalShade.hpp"

#include "platform/core/SceneObject.hpp"

#include <algorithm>

namespace accretion {

bool ModalShade::anyOpen() const {
  return std::any_of(popups.begin(), popups.end(), [](const auto& popup) { return popup && popup->activeSelf(); });
}

void ModalShade::follow() {
  if (platform::Image* image = shade.get()) image->setEnabled(anyOpen());
}

}  // namespace accretion
