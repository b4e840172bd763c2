// Showing and hiding the info panel.
#include "ui/ObjectDataPanel.hpp"

#include "foundation/EventManager.hpp"
#include "input/InputInterface.hpp"

#include <nlohmann/json.hpp>

namespace accretion {

// Fills the info panel and hides it when its body goes away. Both destruction events lead to
// OnDestroyed, where a null transform stands for all bodies at once and any other is compared with
// the one the input interface follows. The subscriptions made here are removed again in onDestroy.
void ObjectDataPanel::onCreate() {
  // Subscribed before the interaction controller (made earlier in the scene),
  // so this handler still sees the destroyed body as the followed one.
  EventManager::OnDestroyedAll.add(*this, &ObjectDataPanel::HandleOnDestroyedAll);
  EventManager::OnDestroyedObject.add(*this, &ObjectDataPanel::HandleOnDestroyed);
  ClearData();
}

void ObjectDataPanel::onDestroy() {
  EventManager::OnDestroyedAll.remove(*this, &ObjectDataPanel::HandleOnDestroyedAll);
  EventManager::OnDestroyedObject.remove(*this, &ObjectDataPanel::HandleOnDestroyed);
}

void ObjectDataPanel::ShowData(const std::string& name, const std::string& dataText) {
  if (platform::SceneObject* panel = objectDataPanel.get()) panel->setActive(true);
  if (platform::Text* label = objectName.get()) label->setText(name);
  if (platform::Text* label = objectData.get()) label->setText(dataText);
}

void ObjectDataPanel::ClearData() {
  // Only the visibility changes: the labels keep their last texts, and describe still reports them
  // with "shown" false.
  if (platform::SceneObject* panel = objectDataPanel.get()) panel->setActive(false);
}

void ObjectDataPanel::HandleOnDestroyed(const EventArgs* args) {
  // An event without a sender stops here, because passing null on would mean that everything was
  // cleared.
  if (args && args->sender) OnDestroyed(&args->sender->transform());
}

void ObjectDataPanel::HandleOnDestroyedAll() { OnDestroyed(nullptr); }

void ObjectDataPanel::OnDestroyed(platform::Transform* transform) {
  InputInterface* controller = InputInterface::Instance();
  // Without an input interface only the clearing of all bodies hides the panel.
  if (!transform || (controller && controller->FollowedObject() == transform)) ClearData();
}

void ObjectDataPanel::describe(nlohmann::json& out) const {
  const platform::SceneObject* panel = objectDataPanel.get();
  out["shown"] = panel && panel->activeSelf();
  out["objectName"] = objectName ? objectName->text() : std::string();
  out["objectData"] = objectData ? objectData->text() : std::string();
}

}  // namespace accretion
