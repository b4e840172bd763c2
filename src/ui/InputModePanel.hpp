// Shows exactly one of two buttons: the one that switches to camera control
// while in edit control, and the one that switches back while in camera control.
#pragma once

#include "foundation/EventArgs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/core/Component.hpp"

namespace accretion {

class InputModePanel final : public platform::Component {
  ACCRETION_COMPONENT(InputModePanel)

 public:
  platform::Ref<platform::Button> cameraButton;
  platform::Ref<platform::Button> editButton;

  void ToggleGraphic();
  void HandleOnChangeInputMode(const EventArgs* args);

 protected:
  void onStart() override;
  void onDestroy() override;
};

}  // namespace accretion
