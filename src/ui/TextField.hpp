// Renames the followed body: a tap on the name label starts editing (the
// on-screen keyboard on touch devices, typed characters on a hardware
// keyboard); finishing writes the name into the body, announces it and
// reports it. The field edits exactly while the component is enabled.
// A field that does not rename the followed body (the name of a save) only
// edits its label and hands the text to onEndEdit.
#pragma once

#include "foundation/ObjectData.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Input.hpp"
#include "platform/math/Math.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiEvent.hpp"

#include <string>

namespace accretion {

class TextField final : public platform::Component {
  ACCRETION_COMPONENT(TextField)

 public:
  static constexpr size_t kMaxTypedLength = 11;

  platform::Ref<platform::Text> guiText;
  platform::Color originalColor{1.0f};
  platform::Ref<ObjectData> currentData;
  std::string tempString;
  platform::ScreenKeyboard* keyboard = nullptr;  // the application's keyboard; lives as long as it
  bool iskBoardOpen = false;
  bool renamesFollowedBody = true;
  size_t maxLength = kMaxTypedLength;  // characters, on either keyboard
  // Raised with the label's text each time editing ends.
  platform::UiEvent<const std::string&> onEndEdit;

  void ToggleInput();
  // Finishes an edit in progress as Return would (the on-screen keyboard
  // closes); nothing when not editing.
  void EndInput();
  void ApplyChange();
  void MobileKeyboard();
  void DesktopKeyboard();

  void describe(nlohmann::json& out) const override;

 protected:
  void onCreate() override;
  void onUpdate() override;
};

}  // namespace accretion
