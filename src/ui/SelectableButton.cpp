// Selection marker, label and click actions of a palette button.
#include "ui/SelectableButton.hpp"

#include "platform/core/Describe.hpp"
#include "platform/core/SceneObject.hpp"

#include <cstddef>

namespace accretion {

namespace {

// Ties each click listener to the identity of the action it runs, so that an action can be taken
// off again by its id. Identities count up from 1, which leaves 0 for empty actions. Adding
// records the pair of identity and listener id in m_added, and both ways of removing keep that
// record in step with the button's listeners. The marker and label are reached through references
// that may be empty, and the calls on them then do nothing.
uint64_t nextActionId() {
  static uint64_t last = 0;
  return ++last;
}

}  // namespace

// The test reads m_run, not the emptied parameter, and relies on m_run being declared before m_id
// so that it is filled first.
ClickAction::ClickAction(std::function<void()> run) : m_run(std::move(run)), m_id(m_run ? nextActionId() : 0) {}

void SelectableButton::fillReferences(SelectableButton& target) {
  platform::SceneObject& object = target.gameObject();
  target.button = object.getComponent<platform::Button>();
  platform::Transform* firstChild = object.transform().child(0);
  target.selectedSprite = firstChild ? firstChild->gameObject().getComponent<platform::Image>() : nullptr;
  target.descriptionText = object.getComponentInChildren<platform::Text>(true);
}

void SelectableButton::Select(bool selected) {
  if (platform::Image* marker = selectedSprite.get()) marker->setEnabled(selected);
}

bool SelectableButton::IsMarked() const {
  const platform::Image* marker = selectedSprite.get();
  return marker && marker->enabled();
}

void SelectableButton::SetText(std::string text) {
  if (platform::Text* label = descriptionText.get()) label->setText(std::move(text));
}

bool SelectableButton::AddListenerOnClick(const ClickAction& action) {
  platform::Button* target = button.get();
  if (!target || !action) return false;
  // The listener holds its own copy of the action, so the caller's may go away; any other copy
  // still removes it, since copies share the id.
  const platform::ListenerId listener = target->onClick.addListener([action] { action(); });
  m_added.emplace_back(action.id(), listener);
  return true;
}

bool SelectableButton::RemoveListenerOnClick(const ClickAction& action) {
  platform::Button* target = button.get();
  if (!target || !action) return false;
  // Runs from the newest addition back: with ids 3, 5, 3 recorded, removing 3 drops the last entry
  // and leaves 3, 5. The index is tested before it is decremented, so the unsigned count ends
  // properly at 0.
  for (size_t i = m_added.size(); i-- > 0;) {
    if (m_added[i].first != action.id()) continue;
    const platform::ListenerId listener = m_added[i].second;
    m_added.erase(m_added.begin() + static_cast<std::ptrdiff_t>(i));
    if (target->onClick.removeListener(listener)) return true;
    // That listener was removed behind our back (the button's own
    // removeAllListeners); an earlier addition may still be in place.
  }
  return false;
}

void SelectableButton::RemoveAllListenersOnClick() {
  platform::Button* target = button.get();
  if (!target) return;
  target->onClick.removeAllListeners();
  // Records left here would name listeners the button no longer has.
  m_added.clear();
}

void SelectableButton::describe(nlohmann::json& out) const {
  out["selectable"] = selectable;
  out["marked"] = IsMarked();
  const platform::Text* label = descriptionText.get();
  out["text"] = label ? nlohmann::json(label->text()) : nlohmann::json(nullptr);
}

}  // namespace accretion
