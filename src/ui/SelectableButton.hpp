// A button of a palette or list that can show itself as the chosen one, and
// whose click actions code adds and later removes one by one.
//
// The button counts as marked exactly while its selection marker image
// (selectedSprite) is enabled. Select() shows or hides the marker whatever
// `selectable` says; the group the button belongs to (ScrollButtons) consults
// `selectable` before marking it.
//
// Click actions: the toolkit removes a click listener by the id it handed out,
// and a std::function cannot be compared, so an action here is a ClickAction:
// a callable with an identity. Every ClickAction made from a function is a new
// action; its copies are the same action. AddListenerOnClick(action) adds it to
// the click, RemoveListenerOnClick(action) removes the most recent addition of
// that same action, so a caller removes exactly what it added.
#pragma once

#include "platform/ui/Button.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiEvent.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace accretion {

// A parameterless click action with an identity (see above). An empty action
// (default made, or made from an empty function) is never added.
class ClickAction {
 public:
  ClickAction() = default;
  // A new action: its identity differs from every other action made so far.
  // Implicit, so that actions are written as lambdas in place.
  ClickAction(std::function<void()> run);

  void operator()() const {
    if (m_run) m_run();
  }
  explicit operator bool() const { return static_cast<bool>(m_run); }
  // 0 for an empty action.
  uint64_t id() const { return m_id; }

 private:
  std::function<void()> m_run;
  uint64_t m_id = 0;
};

class SelectableButton : public platform::Component {
  ACCRETION_COMPONENT(SelectableButton)

 public:
  platform::Ref<platform::Button> button;
  platform::Ref<platform::Image> selectedSprite;  // the selection marker
  platform::Ref<platform::Text> descriptionText;
  bool selectable = true;

  // Fills the references from the button's own tree, for scene builders:
  // `button` from the same object, the marker from the Image on the object's
  // first child, the label from the first Text on the object or below it
  // (inactive ones included, since palettes are often built hidden). A
  // reference with nothing to point at becomes empty.
  static void fillReferences(SelectableButton& target);

  // Shows (true) or hides the marker, ignoring `selectable`.
  void Select(bool selected);
  bool IsMarked() const;
  void SetText(std::string text);

  // These three do nothing without a button. Adding returns false when
  // nothing was added (no button, or an empty action).
  bool AddListenerOnClick(const ClickAction& action);
  // False when this action has no addition here still in place.
  bool RemoveListenerOnClick(const ClickAction& action);
  // Removes every action code added to the click, through here or not.
  void RemoveAllListenersOnClick();

  void SetAsSelectable(bool value) { selectable = value; }
  bool IsSelectable() const { return selectable; }

  void describe(nlohmann::json& out) const override;

 private:
  // Additions in order: the action's identity and the listener id it got.
  std::vector<std::pair<uint64_t, platform::ListenerId>> m_added;
};

}  // namespace accretion
