// The run's undo stack of tool creations; it survives scene loads, is never
// cleared, and ends with the run. Undoing removes what still exists of the most recent
// action (possibly nothing) and uses the action up.
#pragma once

#include "foundation/Singleton.hpp"
#include "simulation/UserAction.hpp"

#include <deque>
#include <stack>

namespace accretion {

class UndoManager final : public Singleton<UndoManager> {
 public:
  std::stack<UserAction>& ActionsStack() { return actionsStack; }
  void PushAction(UserAction::ActionType type, std::vector<platform::Ref<platform::SceneObject>> objects);
  void UndoLastAction();
  void UndoAction(const UserAction* action);
  // The actions from the oldest to the most recent.
  const std::deque<UserAction>& Actions() const;
  // Replaces every action: a rewind puts back the actions of its moment.
  void ReplaceActions(std::deque<UserAction> actions);

 private:
  friend class Singleton<UndoManager>;
  UndoManager() = default;
  std::stack<UserAction> actionsStack;
};

}  // namespace accretion
