// The parts of the sandbox popup: the name field with the Save button, the
// status line and the Open list of the saves, in a frame the screen layout fits.
#pragma once

#include "scenes/UiKit.hpp"
#include "ui/ScreenLayout.hpp"

namespace accretion {

class SandboxPopUp;

struct SandboxPopUpParts {
  SandboxPopUp* popup = nullptr;  // on the popup's object, which starts closed
  ScreenLayout::Popup fit;
};

// The popup under `popupRoot`, reading and writing the saves folder of the
// environment (XDG_DATA_HOME, else HOME).
SandboxPopUpParts buildSandboxPopUp(ui::Kit& kit, platform::Transform* popupRoot);

}  // namespace accretion
