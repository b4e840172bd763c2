// Membership, marking and teardown of a button group.
#include "ui/ScrollButtons.hpp"

#include "platform/core/Describe.hpp"
#include "platform/core/SceneObject.hpp"

namespace accretion {

// Keeps the chosen state in the buttons themselves: a click runs the marking listener, which comes
// back to ActivateSelection, and that walks the member list so that one pass marks one button and
// hides the rest. Members are held as Refs that can outlive their buttons, so the code looks each
// one up again and skips those that are gone. Before there is a member list, marking, clearing and
// teardown return at once.
void ScrollButtons::Initialize(int level, const ActionMap& actions, platform::SceneObject* initiallySelected,
                               const ClickAction& initialAction) {
  nestLevel = level;
  buttons.emplace();
  for (const auto& [member, action] : actions) {
    // An entry whose button is gone still takes its place in the list; it only gets no listeners.
    buttons->push_back(member);
    if (SelectableButton* live = member.get()) {
      addMarkingListener(*live);
      live->AddListenerOnClick(action);
    }
  }
  DeselectAll();
  if (initiallySelected && initialAction) {
    // The initial action is called directly and not through a click, so no marking listener runs
    // and the button is marked here.
    ActivateSelection(initiallySelected);
    initialAction();
  }
}

void ScrollButtons::ActivateSelection(SelectableButton* button) {
  if (!buttons) return;
  for (const platform::Ref<SelectableButton>& member : *buttons) {
    SelectableButton* live = member.get();
    // With members A, B and C and B passed in, this calls Select with false, true, false; if B is
    // not selectable, all three get false.
    if (live) live->Select(live == button && live->IsSelectable());
  }
}

void ScrollButtons::ActivateSelection(platform::SceneObject* object) {
  ActivateSelection(object ? object->getComponent<SelectableButton>() : nullptr);
}

void ScrollButtons::DeselectAll() {
  if (!buttons) return;
  for (const platform::Ref<SelectableButton>& member : *buttons) {
    if (SelectableButton* live = member.get()) live->Select(false);
  }
}

void ScrollButtons::addMarkingListener(SelectableButton& member) {
  // The listener stays on the button after this call and either object may be destroyed before a
  // click, so it captures Refs, not pointers.
  const platform::Ref<ScrollButtons> group(*this);
  const platform::Ref<SelectableButton> marked(member);
  member.AddListenerOnClick(ClickAction([group, marked] {
    ScrollButtons* live = group.get();
    SelectableButton* button = marked.get();
    if (live && button) live->ActivateSelection(&button->gameObject());
  }));
}

void ScrollButtons::onDisable() { DeselectAll(); }

void ScrollButtons::onDestroy() {
  if (!buttons) return;
  for (const platform::Ref<SelectableButton>& member : *buttons) {
    if (SelectableButton* live = member.get()) live->RemoveAllListenersOnClick();
  }
}

void ScrollButtons::describe(nlohmann::json& out) const {
  out["nestLevel"] = nestLevel;
  if (!buttons) {
    out["buttons"] = nullptr;
    return;
  }
  nlohmann::json members = nlohmann::json::array();
  nlohmann::json marked = nlohmann::json::array();
  for (const platform::Ref<SelectableButton>& member : *buttons) {
    members.push_back(platform::jsonRef(member));
    if (const SelectableButton* live = member.get(); live && live->IsMarked()) marked.push_back(platform::jsonRef(member));
  }
  out["buttons"] = members;
  out["marked"] = marked;
}

}  // namespace accretion
