// Interactability and state tint of controls.
#include "platform/ui/Selectable.hpp"

#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/core/SceneObject.hpp"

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

bool Selectable::isInteractable() const { return interactable && CanvasGroup::allowsInteraction(gameObject()); }

SelectionState Selectable::state() const {
  if (!isInteractable()) return SelectionState::Disabled;
  if (m_pressed && m_pointerOver) return SelectionState::Pressed;
  if (m_pointerOver) return SelectionState::Highlighted;
  if (m_selected) return SelectionState::Selected;
  return SelectionState::Normal;
}

Graphic* Selectable::tintTarget() const {
  if (Graphic* target = targetGraphic.get()) return target;
  return gameObject().getComponent<Graphic>();
}

// Every frame rather than on each change: interactable and the groups above
// are plain fields that anyone may set.
void Selectable::onAfterUpdate() {
  if (Graphic* target = tintTarget()) target->m_tint = colors.of(state());
}

void Selectable::onDisable() {
  if (Graphic* target = tintTarget()) target->m_tint = Color(1.0f);
}

}  // namespace platform
