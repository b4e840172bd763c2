// The mode toggle's two buttons.
#include "ui/InputModePanel.hpp"

#include "foundation/EventManager.hpp"
#include "input/InputInterface.hpp"
#include "platform/core/SceneObject.hpp"

namespace accretion {

// Keeps the camera and edit buttons swapped as the input mode changes. The start reads the mode
// once to choose the visible button and then subscribes; from there each change event flips
// whichever button is showing, without asking for the mode again. With no input interface the
// panel starts as in edit control.
void InputModePanel::onStart() {
  InputInterface* controller = InputInterface::Instance();
  const bool edit = !controller || controller->inputMode() == InputInterface::InputMode::EditControl;
  if (cameraButton) cameraButton->gameObject().setActive(edit);
  if (editButton) editButton->gameObject().setActive(!edit);
  EventManager::OnChangeInputMode.add(*this, &InputModePanel::HandleOnChangeInputMode);
}

void InputModePanel::onDestroy() {
  EventManager::OnChangeInputMode.remove(*this, &InputModePanel::HandleOnChangeInputMode);
}

void InputModePanel::HandleOnChangeInputMode(const EventArgs*) { ToggleGraphic(); }

void InputModePanel::ToggleGraphic() {
  platform::Button* camera = cameraButton.get();
  platform::Button* edit = editButton.get();
  // When neither button is active and enabled, the call changes nothing.
  if (camera && camera->isActiveAndEnabled()) {
    camera->gameObject().setActive(false);
    if (edit) edit->gameObject().setActive(true);
  } else if (edit && edit->isActiveAndEnabled()) {
    if (camera) camera->gameObject().setActive(true);
    edit->gameObject().setActive(false);
  }
}

}  // namespace accretion
