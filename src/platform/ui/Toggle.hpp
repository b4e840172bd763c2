// An on/off control of the interface.
//
// A primary-button click (or press()) flips it, unless it is on in a
// ToggleGroup that does not allow switching off. onValueChanged(isOn) is
// raised only when the value really changes (see Selectable.hpp); its
// `graphic` (a check mark) is enabled exactly while it is on.
//
// In a group, turning a toggle on first turns the group's other toggle off
// (raising that one's change), then raises this one's change; turning the
// group's only active toggle off is refused when the group does not allow
// switching off. Membership is set with setGroup and lasts until it is changed
// or the toggle is destroyed, whether or not the toggle is active.
#pragma once

#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiEvent.hpp"

namespace platform {

class Graphic;
class ToggleGroup;

class Toggle final : public Selectable, public PointerClickHandler {
  ACCRETION_COMPONENT(Toggle)

 public:
  UiEvent<bool> onValueChanged;
  Ref<Graphic> graphic;

  bool isOn() const { return m_isOn; }
  void setIsOn(bool on) { set(on, true); }
  // The same, with no listener raised here or in the group.
  void setIsOnWithoutNotify(bool on) { set(on, false); }
  // Acts as a click: flips the toggle while it is active, enabled and interactable.
  void press();

  ToggleGroup* group() const;
  // Joins `group` (nullptr: none); a toggle that joins while on turns the
  // group's other toggle off without notifying.
  void setGroup(ToggleGroup* group);

  void onPointerClick(const PointerEventData& data) override;
  void describe(nlohmann::json& out) const override;

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void showGraphic();

  bool m_isOn = false;
  Ref<ToggleGroup> m_group;
};

}  // namespace platform
