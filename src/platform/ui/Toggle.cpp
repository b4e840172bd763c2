// Toggle values and the exclusive groups they may belong to.
#include "platform/ui/Toggle.hpp"

#include "platform/ui/Graphic.hpp"
#include "platform/ui/ToggleGroup.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {

// Keeps a toggle's state, its mark and its group consistent. Clicks pass through press() and
// setIsOn() into set(), which stores the state and updates the mark before any listener runs.
// Turning on then goes to the group's turnOthersOff(), which writes the other members directly
// instead of calling set() on them. Toggle and group refer to each other, so setGroup() and
// onDestroy() update the group's member list too.
void Toggle::set(bool on, bool notify) {
  if (on == m_isOn) return;
  ToggleGroup* inGroup = m_group.get();
  // Refuses before anything is written, so a refused change leaves state, mark and listeners
  // untouched. m_switchingAllOff lets setAllTogglesOff() past this rule.
  if (!on && inGroup && !inGroup->allowSwitchOff && !inGroup->m_switchingAllOff) return;
  m_isOn = on;
  showGraphic();
  if (on && inGroup) inGroup->turnOthersOff(*this, notify);
  if (notify) onValueChanged.invoke(m_isOn);
}

void Toggle::press() {
  if (isActiveAndEnabled() && isInteractable()) setIsOn(!m_isOn);
}

void Toggle::onPointerClick(const PointerEventData& data) {
  if (data.button == 0) press();
}

ToggleGroup* Toggle::group() const { return m_group.get(); }

void Toggle::setGroup(ToggleGroup* group) {
  if (group == m_group.get()) return;
  // Leaving the old group first keeps the toggle in one member list at a time.
  if (ToggleGroup* old = m_group.get()) old->remove(*this);
  m_group = group;
  if (!group) return;
  group->add(*this);
  if (m_isOn) group->turnOthersOff(*this, false);
}

void Toggle::showGraphic() {
  if (Graphic* mark = graphic.get()) mark->setEnabled(m_isOn);
}

void Toggle::onEnable() { showGraphic(); }

void Toggle::onDestroy() {
  if (ToggleGroup* old = m_group.get()) old->remove(*this);
}

void Toggle::describe(nlohmann::json& out) const {
  out["isOn"] = m_isOn;
  out["interactable"] = isInteractable();
}

Toggle* ToggleGroup::activeToggle() const {
  for (const Ref<Toggle>& member : m_toggles) {
    if (Toggle* toggle = member.get(); toggle && toggle->isOn()) return toggle;
  }
  return nullptr;
}

void ToggleGroup::setAllTogglesOff(bool notify) {
  m_switchingAllOff = true;
  // A listener may change membership: walk a count taken first.
  const size_t count = m_toggles.size();
  for (size_t i = 0; i < count && i < m_toggles.size(); ++i) {
    if (Toggle* toggle = m_toggles[i].get()) toggle->set(false, notify);
  }
  m_switchingAllOff = false;
}

void ToggleGroup::add(Toggle& toggle) { m_toggles.push_back(toggle); }

void ToggleGroup::remove(Toggle& toggle) {
  // Also sweeps out handles whose toggle no longer exists.
  std::erase_if(m_toggles, [&](const Ref<Toggle>& member) { return member == &toggle || !member; });
}

void ToggleGroup::turnOthersOff(Toggle& on, bool notify) {
  const size_t count = m_toggles.size();
  // Both bounds matter: count leaves out toggles that join from a listener, and the live size
  // keeps the index valid if members leave.
  for (size_t i = 0; i < count && i < m_toggles.size(); ++i) {
    Toggle* toggle = m_toggles[i].get();
    if (!toggle || toggle == &on || !toggle->isOn()) continue;
    // Not through set(): the group's rule refuses switching off, but this is the group's own exchange.
    toggle->m_isOn = false;
    toggle->showGraphic();
    if (notify) toggle->onValueChanged.invoke(false);
  }
}

}  // namespace platform
