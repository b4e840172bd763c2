// Undo of tool creations through the registry.
#include "simulation/UndoManager.hpp"

#include "simulation/GravityManager.hpp"

namespace accretion {

void UndoManager::PushAction(UserAction::ActionType type, std::vector<platform::Ref<platform::SceneObject>> objects) {
  actionsStack.emplace(type, std::move(objects));
}

namespace {

// std::stack keeps its container protected; a pointer to that member reads it
// without copying the stack.
struct StackContainer : std::stack<UserAction> {
  static const std::deque<UserAction>& of(const std::stack<UserAction>& stack) {
    return stack.*(&StackContainer::c);
  }
};

}  // namespace

const std::deque<UserAction>& UndoManager::Actions() const { return StackContainer::of(actionsStack); }

void UndoManager::ReplaceActions(std::deque<UserAction> actions) {
  actionsStack = std::stack<UserAction>(std::move(actions));
}

void UndoManager::UndoLastAction() {
  if (actionsStack.empty()) return;
  const UserAction action = actionsStack.top();
  actionsStack.pop();
  UndoAction(&action);
}

void UndoManager::UndoAction(const UserAction* action) {
  if (!action || action->thisAction != UserAction::ActionType::Create) return;
  if (GravityManager* registry = GravityManager::Instance()) registry->ClearAllObjectsInArray(action->objectArray);
}

}  // namespace accretion
