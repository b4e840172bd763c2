// Base of the controls the user operates (Button, Toggle, Slider).
//
// It says whether the control can be operated, and holds the visual state the
// EventSystem keeps for it.
//
// A control is interactable when its `interactable` flag is set and no
// enabled CanvasGroup on it or above forbids interaction. A control that is
// not interactable still takes pointer hits (it blocks what lies below) but
// does nothing with them.
//
// State, for drawing: Disabled when not interactable; else Pressed while the
// primary button that pressed it is held with the pointer over it;
// Highlighted while the pointer is over it; Selected while it is the
// EventSystem's selected object; else Normal. After every frame's updates the
// control tints its target graphic (targetGraphic, or the first Graphic on its
// object) with the colour of its state.
//
// Value changes: a control's value-changed listeners are raised only when its
// value really changes, whether the user or code changed it, so refilling a
// control with the value it already shows reports nothing. The
// ...WithoutNotify setters change the value silently.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Math.hpp"
#include "platform/core/Object.hpp"

#include <cstdint>
#include <vector>

namespace platform {

class CanvasGroup;
class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
  Color normal{1.0f};
  Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
  Color selected{0.96f, 0.96f, 0.96f, 1.0f};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};

  Color of(SelectionState state) const;
};

class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  bool isInteractable() const;
  SelectionState state() const;
  bool isPointerOver() const { return m_pointerOver; }
  bool isPressed() const { return m_pressed; }
  bool isSelected() const { return m_selected; }

 protected:
  void onAfterUpdate() final;
  void onDisable() final;

 private:
  friend class EventSystem;
  Graphic* tintTarget() const;
  // Finds the groups above and the own graphic again after any change of the
  // tree (Transform::structureVersion()), so that the per-frame tint looks
  // nothing up by type.
  void resolve() const;

  mutable std::vector<Ref<CanvasGroup>> m_groups;  // enabled groups on this object and above
  mutable Ref<Graphic> m_ownGraphic;               // the first Graphic on this object
  mutable uint64_t m_resolvedVersion = 0;

  // Kept by the EventSystem.
  bool m_pointerOver = false;
  bool m_pressed = false;
  bool m_selected = false;
};

}  // namespace platform
