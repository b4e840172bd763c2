// A group of SelectableButtons laid out in one scrolling strip, of which at
// most one shows as chosen, at a depth (nestLevel) of the palette's menus.
//
// Marking on click: with no scene editor to wire it, the group marks a member
// itself. Initialize (and ObjectsScrollList::AddButton) adds to each member's
// click a marking listener ahead of the actions it adds, and the button runs
// its listeners in the order added, so every click marks its button first
// (ActivateSelection(that button's object)) and then runs its actions.
//
// Hiding the group's object clears every marker (showing it again marks
// nothing); destroying it removes every click action code added to the
// members that still exist. Both only once the group has a member list.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "ui/SelectableButton.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace accretion {

class ScrollButtons : public platform::Component {
  ACCRETION_COMPONENT(ScrollButtons)

 public:
  // Buttons and their actions, in the order the group enumerates them.
  using ActionMap = std::vector<std::pair<platform::Ref<SelectableButton>, ClickAction>>;

  // Empty (no member list) until Initialize runs or a subclass adds a member.
  std::optional<std::vector<platform::Ref<SelectableButton>>> buttons;
  int nestLevel = 0;

  int NestLevel() const { return nestLevel; }

  // Makes the group anew: level, an empty member list, then each entry's
  // button appended and given the marking listener and the entry's action;
  // every marker hidden. When both `initiallySelected` and `initialAction`
  // are given, marks that object's button and runs the action once. Meant to
  // run once per group: a second call does not take back what the first one
  // added to the buttons' clicks.
  void Initialize(int level, const ActionMap& actions, platform::SceneObject* initiallySelected,
                  const ClickAction& initialAction);
  // Marks `button` when it is a selectable member and hides every other
  // marker; a non-selectable member, a non-member or nullptr clears them all.
  void ActivateSelection(SelectableButton* button);
  // The same with the SelectableButton of `object` (none clears every marker).
  void ActivateSelection(platform::SceneObject* object);
  void DeselectAll();

  void describe(nlohmann::json& out) const override;

 protected:
  void onDisable() override;
  // The group's teardown; ObjectsScrollList replaces it by its own.
  void onDestroy() override;

  // Adds to `member`'s click the listener that marks it in this group.
  void addMarkingListener(SelectableButton& member);
};

}  // namespace accretion
