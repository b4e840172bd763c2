// Keeps at most one panel of its set open: opening a panel activates it,
// brings it to the front, closes the one that was open and starts its opening
// animation; closing starts the closing animation and, once it has ended,
// can deactivate the panel. Keeps the keyboard selection consistent.
#pragma once

#include "platform/anim/Animator.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Sequence.hpp"

#include <string>

namespace accretion {

class AnimatedPanelsManager final : public platform::Component {
  ACCRETION_COMPONENT(AnimatedPanelsManager)

 public:
  platform::Ref<platform::Animator> initiallyOpen;
  platform::Ref<platform::Animator> m_Open;
  int m_OpenParameterId = 0;
  platform::Ref<platform::SceneObject> m_PreviouslySelected;
  std::string k_OpenTransitionName = "Open";
  std::string k_ClosedStateName = "Closed";
  bool disableOnClose = false;

  void OpenPanel(platform::Animator* anim);
  void CloseCurrent();
  // The first active, interactive control on `object` or below it (inactive
  // ones included in the search), or nullptr.
  static platform::SceneObject* FindFirstEnabledSelectable(platform::SceneObject& object);
  void SetSelected(platform::SceneObject* object);
  platform::Sequence DisablePanelDeleyed(platform::Ref<platform::Animator> anim);

  void describe(nlohmann::json& out) const override;

 protected:
  void onEnable() override;
};

}  // namespace accretion
