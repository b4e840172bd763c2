// Interactability and state tint of controls.
#include "platform/ui/Selectable.hpp"

#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"

namespace platform {

Color ColorBlock::of(SelectionState state) const {
  switch (state) {
    case SelectionState::Highlighted: return highlighted;
    case SelectionState::Pressed: return pressed;
    case SelectionState::Selected: return selected;
    case SelectionState::Disabled: return disabled;
    case SelectionState::Normal: break;
  }
  return normal;
}

void Selectable::resolve() const {
  // The version is process-wide, so a change anywhere in the tree costs each control one new walk
  // on its next query, and an unchanged tree costs only this comparison.
  if (m_resolvedVersion == Transform::structureVersion()) return;
  m_resolvedVersion = Transform::structureVersion();
  m_groups.clear();
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      auto* group = dynamic_cast<CanvasGroup*>(component.get());
      if (group && group->isActiveAndEnabled()) m_groups.emplace_back(group);
    }
  }
  m_ownGraphic = gameObject().getComponent<Graphic>();
}

bool Selectable::isInteractable() const {
  if (!interactable) return false;
  resolve();
  for (const Ref<CanvasGroup>& ref : m_groups) {
    const CanvasGroup* group = ref.get();
    // The flag is read live through the cached reference, so switching it takes effect without a
    // new walk. A reference that no longer yields a group is skipped.
    if (group && !group->interactable) return false;
  }
  return true;
}

SelectionState Selectable::state() const {
  if (!isInteractable()) return SelectionState::Disabled;
  // The order sets the priority. A control pressed and then left by the pointer fails both pointer
  // tests and shows Selected or Normal until the pointer returns.
  if (m_pressed && m_pointerOver) return SelectionState::Pressed;
  if (m_pointerOver) return SelectionState::Highlighted;
  if (m_selected) return SelectionState::Selected;
  return SelectionState::Normal;
}

Graphic* Selectable::tintTarget() const {
  if (Graphic* target = targetGraphic.get()) return target;
  resolve();
  return m_ownGraphic.get();
}

// Every frame rather than on each change: interactable and the groups above
// are plain fields that anyone may set.
void Selectable::onAfterUpdate() {
  if (Graphic* target = tintTarget()) target->m_tint = colors.of(state());
}

void Selectable::onDisable() {
  // Back to white, or the graphic would keep the last state's colour, such as the pressed grey.
  if (Graphic* target = tintTarget()) target->m_tint = Color(1.0f);
}

}  // namespace platform
