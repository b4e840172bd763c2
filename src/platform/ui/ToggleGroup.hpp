// Keeps at most one of its toggles on.
//
// See Toggle.hpp for the order of the change events. With allowSwitchOff false
// (the default) the toggle that is on cannot be turned off by clicking it or by
// setIsOn(false).
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

#include <vector>

namespace platform {

class Toggle;

class ToggleGroup final : public Component {
  ACCRETION_COMPONENT(ToggleGroup)

 public:
  bool allowSwitchOff = false;

  // The first toggle of the group that is on, or nullptr.
  Toggle* activeToggle() const;
  bool anyTogglesOn() const { return activeToggle() != nullptr; }
  // Turns every toggle off (even without allowSwitchOff), raising their changes when `notify`.
  void setAllTogglesOff(bool notify = true);
  // Members in the order they joined.
  const std::vector<Ref<Toggle>>& toggles() const { return m_toggles; }

 private:
  friend class Toggle;
  void add(Toggle& toggle);
  void remove(Toggle& toggle);
  // Turns every member but `on` off.
  void turnOthersOff(Toggle& on, bool notify);

  std::vector<Ref<Toggle>> m_toggles;
  bool m_switchingAllOff = false;
};

}  // namespace platform
