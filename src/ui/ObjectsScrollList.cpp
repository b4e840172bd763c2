// Keeping the list of bodies in step with the bus.
#include "ui/ObjectsScrollList.hpp"

#include "foundation/EventManager.hpp"
#include "input/InputInterface.hpp"
#include "platform/core/Describe.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/core/Scene.hpp"
#include "simulation/GravityForce.hpp"

#include <algorithm>

namespace accretion {

namespace {

// Turns bus events into changes to a list of buttons. Each handler that receives a record takes
// the body from its sender through bodyOf, which yields null when the record, the sender or its
// GravityForce is missing; the operations below accept that null and do nothing. Updating,
// removing and selecting go through findButton, which matches on the body's address. They share
// one optional member list, which may not exist yet and is tested before use.
GravityForce* bodyOf(const EventArgs* args) {
  platform::SceneObject* sender = args ? args->sender.get() : nullptr;
  return sender ? sender->getComponent<GravityForce>() : nullptr;
}

}  // namespace

void ObjectsScrollList::onStart() {
  EventManager::OnCreatedObject.add(*this, &ObjectsScrollList::HandleOnCreatedObject);
  EventManager::OnDestroyedObject.add(*this, &ObjectsScrollList::HandleOnDestroyedObject);
  EventManager::OnFusedObjects.add(*this, &ObjectsScrollList::HandleOnFusedObjects);
  EventManager::OnDestroyedAll.add(*this, &ObjectsScrollList::HandleOnDestroyedAll);
  EventManager::OnRename.add(*this, &ObjectsScrollList::HandleOnRename);
  EventManager::OnFollowObject.add(*this, &ObjectsScrollList::HandleOnFollow);
}

// Each removal names the same object and method as its add in onStart, so the two lists must
// change together.
void ObjectsScrollList::onDestroy() {
  EventManager::OnCreatedObject.remove(*this, &ObjectsScrollList::HandleOnCreatedObject);
  EventManager::OnDestroyedObject.remove(*this, &ObjectsScrollList::HandleOnDestroyedObject);
  EventManager::OnFusedObjects.remove(*this, &ObjectsScrollList::HandleOnFusedObjects);
  EventManager::OnDestroyedAll.remove(*this, &ObjectsScrollList::HandleOnDestroyedAll);
  EventManager::OnRename.remove(*this, &ObjectsScrollList::HandleOnRename);
  EventManager::OnFollowObject.remove(*this, &ObjectsScrollList::HandleOnFollow);
}

void ObjectsScrollList::HandleOnCreatedObject(const EventArgs* args) { AddButton(bodyOf(args)); }
void ObjectsScrollList::HandleOnDestroyedObject(const EventArgs* args) { RemoveButton(bodyOf(args)); }
void ObjectsScrollList::HandleOnFusedObjects(const EventArgs* args) { UpdateButton(args); }
void ObjectsScrollList::HandleOnDestroyedAll() { RemoveAllButtons(); }
void ObjectsScrollList::HandleOnRename(const EventArgs* args) { UpdateButton(args); }

void ObjectsScrollList::HandleOnFollow(bool follow) {
  if (!follow) {
    DeselectAll();
    return;
  }
  InputInterface* controller = InputInterface::Instance();
  platform::Transform* followed = controller ? controller->FollowedObject() : nullptr;
  // A followed object without a GravityForce gives null here, and SelectButton then leaves the
  // markers as they are.
  if (followed) SelectButton(followed->gameObject().getComponent<GravityForce>());
}

void ObjectsScrollList::AddButton(GravityForce* body) {
  if (!body) return;
  if (buttonTemplate.empty()) {
    app().log().error("ObjectsScrollList: no button template to add a body with");
    return;
  }
  platform::SceneObject& made = scene().instantiate(buttonTemplate);
  auto* button = made.getComponent<ObjectSelectableButton>();
  if (!button) {
    app().log().error("ObjectsScrollList: the button template has no ObjectSelectableButton");
    // Destroyed before returning, so the unusable copy does not stay in the scene without a list
    // entry.
    scene().destroy(made);
    return;
  }
  // Marking first, so that a click marks the button before it follows.
  addMarkingListener(*button);
  button->ConfigureButton(body, this);
  platform::RectTransform* content = scrollRect ? scrollRect->content.get() : nullptr;
  if (content) made.transform().setParent(&content->transform(), false);
  // Set after the parenting, so the local scale ends at 1 whatever it was before.
  made.transform().setLocalScale(platform::Vec3{1.0f});
  // Interface placement is 2D (RectTransform has no depth), so there is no
  // depth coordinate to reset.
  button->Select(false);
  if (!buttons) buttons.emplace();
  buttons->push_back(button);
}

void ObjectsScrollList::UpdateButton(const EventArgs* args) {
  if (ObjectSelectableButton* button = findButton(bodyOf(args))) button->RefreshFromObject();
}

void ObjectsScrollList::RemoveButton(GravityForce* body) {
  ObjectSelectableButton* button = findButton(body);
  if (!button) return;
  // findButton returned a button, so the list exists here. The entry is erased first, while the
  // pointer it is compared with is still valid.
  std::erase_if(*buttons, [button](const platform::Ref<SelectableButton>& member) { return member == button; });
  scene().destroy(button->gameObject());
}

void ObjectsScrollList::RemoveAllButtons() {
  if (!buttons) return;
  for (const platform::Ref<SelectableButton>& member : *buttons) {
    if (SelectableButton* live = member.get()) scene().destroy(live->gameObject());
  }
  // The list is emptied, not reset: describe then writes an empty bodies array, whereas before the
  // list exists it writes no bodies key at all.
  buttons->clear();
}

void ObjectsScrollList::SelectButton(GravityForce* body) {
  if (ObjectSelectableButton* button = findButton(body)) ActivateSelection(button);
}

ObjectSelectableButton* ObjectsScrollList::findButton(const GravityForce* body) const {
  if (!body || !buttons) return nullptr;
  for (const platform::Ref<SelectableButton>& member : *buttons) {
    // An empty reference or another kind of button fails the cast and is passed over.
    auto* button = dynamic_cast<ObjectSelectableButton*>(member.get());
    if (button && button->MyObject() == body) return button;
  }
  return nullptr;
}

void ObjectsScrollList::describe(nlohmann::json& out) const {
  ScrollButtons::describe(out);
  if (!buttons) return;
  nlohmann::json bodies = nlohmann::json::array();
  for (const platform::Ref<SelectableButton>& member : *buttons) {
    const auto* button = dynamic_cast<const ObjectSelectableButton*>(member.get());
    // An entry that is empty or of another kind is written as null rather than skipped, so index 2
    // in the array is still index 2 in the list.
    bodies.push_back(button ? platform::jsonRef(button->myObject) : nlohmann::json(nullptr));
  }
  out["bodies"] = bodies;
}

}  // namespace accretion
