// Undo of tool creations through the registry.
#include "simulation/UndoManager.hpp"

#include "simulation/GravityManager.hpp"

namespace accretion {

void UndoManager::PushAction(UserAction::ActionType type, std::vector<platform::Ref<platform::SceneObject>> objects) {
  actionsStack.emplace(type, std::move(objects));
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
