// Opening and closing panels.
#include "ui/AnimatedPanelsManager.hpp"

#include "platform/core/Describe.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Selectable.hpp"

namespace accretion {

namespace {

// Switches between animated panels, tracking the open one and the control that was selected before
// it. OpenPanel closes the current panel through CloseCurrent, which clears the animator's bool
// and starts a sequence that waits for the closed state. onEnable has to run first, because it
// computes the parameter id that closing and the sequence use.
platform::EventSystem* eventSystemOf(platform::Scene& scene) { return scene.findObjectOfType<platform::EventSystem>(); }

}  // namespace

void AnimatedPanelsManager::onEnable() {
  m_OpenParameterId = platform::Animator::stringToHash(k_OpenTransitionName);
  if (platform::Animator* panel = initiallyOpen.get()) OpenPanel(panel);
}

void AnimatedPanelsManager::OpenPanel(platform::Animator* anim) {
  if (!anim || m_Open == anim) return;
  anim->gameObject().setActive(true);
  platform::EventSystem* events = eventSystemOf(scene());
  // Read before CloseCurrent, which changes the selection. The field is written only after that
  // call, since closing still needs the control remembered for the old panel.
  platform::Ref<platform::SceneObject> selected = events ? events->currentSelected() : nullptr;
  anim->transform().setAsLastSibling();
  CloseCurrent();
  m_PreviouslySelected = selected;
  m_Open = anim;
  anim->setBool(k_OpenTransitionName, true);
  SetSelected(FindFirstEnabledSelectable(anim->gameObject()));
}

void AnimatedPanelsManager::CloseCurrent() {
  platform::Animator* open = m_Open.get();
  if (!open) return;
  open->setBool(m_OpenParameterId, false);
  SetSelected(m_PreviouslySelected.get());
  startSequence(DisablePanelDeleyed(open));
  m_Open.reset();
}

platform::SceneObject* AnimatedPanelsManager::FindFirstEnabledSelectable(platform::SceneObject& object) {
  for (platform::Selectable* control : object.getComponentsInChildren<platform::Selectable>(true)) {
    if (control->gameObject().activeInHierarchy() && control->isInteractable()) return &control->gameObject();
  }
  return nullptr;
}

void AnimatedPanelsManager::SetSelected(platform::SceneObject* object) {
  platform::EventSystem* events = eventSystemOf(scene());
  if (!events) return;
  events->setSelected(object);
  // With pointer and touch input no control stays selected.
  if (!events->isNavigationMode()) events->setSelected(nullptr);
}

platform::Sequence AnimatedPanelsManager::DisablePanelDeleyed(platform::Ref<platform::Animator> anim) {
  bool closedStateReached = false;
  bool wantToClose = true;
  // One pass per frame. During a transition the earlier result stands, so a panel still blending
  // does not count as closed. When a pass finds the bool true again, the panel was reopened: the
  // loop ends and the panel stays active.
  do {
    platform::Animator* panel = anim.get();
    if (!panel) co_return;
    if (!panel->isInTransition()) closedStateReached = panel->isInState(k_ClosedStateName);
    wantToClose = !panel->getBool(m_OpenParameterId);
    co_await platform::waitEndOfFrame();
  } while (!closedStateReached && wantToClose);
  // Looked up again because the panel may have been destroyed during the wait.
  platform::Animator* panel = anim.get();
  if (panel && wantToClose && disableOnClose) panel->gameObject().setActive(false);
}

void AnimatedPanelsManager::describe(nlohmann::json& out) const {
  out["m_Open"] = platform::jsonRef(m_Open);
  out["disableOnClose"] = disableOnClose;
}

}  // namespace accretion
