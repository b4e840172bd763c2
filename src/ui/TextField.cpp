// Editing a body's name.
#include "ui/TextField.hpp"

#include "foundation/EventManager.hpp"
#include "input/InputInterface.hpp"
#include "platform/Application.hpp"

#include <nlohmann/json.hpp>

namespace accretion {

namespace {

// Characters are counted as code points of the UTF-8 text.
size_t codePoints(const std::string& text) {
  size_t count = 0;
  // Continuation bytes look like 10xxxxxx, so only the first byte of each sequence adds one: "é",
  // bytes C3 A9, counts as 1.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

// Pops bytes from the back until a sequence's first byte has gone, so "é" loses both its bytes and
// no half character remains. Empty text stays empty.
void removeLastCodePoint(std::string& text) {
  while (!text.empty()) {
    const unsigned char last = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((last & 0xC0) != 0x80) return;
  }
}

}  // namespace

void TextField::onCreate() {
  // Kept here because ToggleInput overwrites the label's colour while editing and needs this one
  // to put back.
  if (platform::Text* label = guiText.get()) originalColor = label->color;
}

// Both starts and ends an edit, depending on the state it finds, so a caller that only wants to
// end one must check enabled() first, as EndInput does.
void TextField::ToggleInput() {
  setEnabled(!enabled());
  platform::Text* label = guiText.get();
  if (label) label->color = enabled() ? platform::Color{1.0f} : originalColor;
  if (renamesFollowedBody) {
    if (InputInterface* controller = InputInterface::Instance()) {
      if (platform::Transform* followed = controller->FollowedObject()) {
        // Looked up again on each toggle, so the name goes to the body followed at that moment.
        // With nothing followed, the earlier currentData stays.
        currentData = followed->gameObject().getComponent<ObjectData>();
      }
    }
    if (currentData) ApplyChange();
  }
  // The state was flipped above, so disabled here means this call ended the edit. Listeners run
  // after ApplyChange and find the body already renamed.
  if (!enabled()) onEndEdit.invoke(label ? label->text() : std::string());
}

void TextField::EndInput() {
  if (!enabled()) return;
  if (iskBoardOpen && keyboard) {
    keyboard->status = platform::ScreenKeyboard::Status::Done;
    keyboard->active = false;
  }
  // Cleared so that the next edit opens the keyboard afresh in MobileKeyboard.
  iskBoardOpen = false;
  tempString.clear();
  ToggleInput();
}

void TextField::ApplyChange() {
  ObjectData* data = currentData.get();
  if (!data) return;
  data->name = guiText ? guiText->text() : std::string();
  EventArgs renamed;
  // The arguments live on the stack, so a listener may use the pointer only during the call.
  renamed.sender = data->gameObject();
  EventManager::TriggerOnRename(&renamed);
  app().analytics().customEvent("Rename");
}

void TextField::onUpdate() {
  if (app().isTouchDevice()) {
    MobileKeyboard();
  } else {
    DesktopKeyboard();
  }
}

void TextField::MobileKeyboard() {
  platform::Input& input = app().input();
  platform::Text* label = guiText.get();
  if (!iskBoardOpen) {
    keyboard = &input.openScreenKeyboard({.text = tempString,
                                          .autocorrection = false,
                                          .multiline = false,
                                          .secure = false,
                                          .alert = false,
                                          .placeholder = label ? label->text() : std::string()});
    iskBoardOpen = true;
  }
  const bool done = keyboard->status == platform::ScreenKeyboard::Status::Done;
  // The same limit as typed characters: names longer than a save keeps would
  // make the sandbox's save unreadable.
  while (codePoints(keyboard->text) > maxLength) removeLastCodePoint(keyboard->text);
  // The label must take the text before the edit ends, because ToggleInput reads the name from the
  // label.
  if (label) label->setText(keyboard->text);
  if (done) {
    iskBoardOpen = false;
    tempString.clear();
    ToggleInput();
  }
}

void TextField::DesktopKeyboard() {
  platform::Text* label = guiText.get();
  if (!label) return;
  const std::string& typed = app().input().inputString();
  for (size_t i = 0; i < typed.size();) {
    // One character: a whole UTF-8 sequence.
    size_t length = 1;
    while (i + length < typed.size() && (static_cast<unsigned char>(typed[i + length]) & 0xC0) == 0x80) ++length;
    const std::string character = typed.substr(i, length);
    i += length;
    // Read again for each character, so several typed in one frame build on one another.
    std::string text = label->text();
    if (character == "\b") {
      if (!text.empty()) {
        removeLastCodePoint(text);
        label->setText(text);
      }
    } else if (character == "\n" || character == "\r") {
      app().log().info("User entered his name: " + text);
      ToggleInput();
    } else if (codePoints(text) < maxLength) {
      // With a limit of 11, a label holding 10 characters takes one more; at 11 the typed
      // character is dropped.
      label->setText(text + character);
    }
  }
}

void TextField::describe(nlohmann::json& out) const {
  out["editing"] = enabled();
  out["iskBoardOpen"] = iskBoardOpen;
}

}  // namespace accretion
