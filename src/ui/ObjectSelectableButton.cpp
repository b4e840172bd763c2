// Binding a list button to its body.
#include "ui/ObjectSelectableButton.hpp"

#include "appearance/WorldSkin.hpp"
#include "foundation/ObjectData.hpp"
#include "input/InputInterface.hpp"
#include "platform/core/Describe.hpp"
#include "simulation/GravityForce.hpp"

namespace accretion {

void ObjectSelectableButton::ConfigureButton(GravityForce* body, ScrollButtons* scroll) {
  myObject = body;
  myScroll = scroll;
  RefreshFromObject();
  if (m_followAction) RemoveListenerOnClick(m_followAction);
  const platform::Ref<ObjectSelectableButton> self(*this);
  m_followAction = ClickAction([self] {
    if (ObjectSelectableButton* live = self.get()) live->SelectWorld();
  });
  AddListenerOnClick(m_followAction);
}

void ObjectSelectableButton::RefreshFromObject() {
  GravityForce* body = myObject.get();
  if (!body) return;
  if (const ObjectData* data = body->data.get()) SetText(data->name);
  const WorldSkin* skin = body->skin.get();
  const ObjectTierPtr tier = skin ? skin->getTier() : nullptr;
  platform::Image* background = image.get();
  if (tier && background) background->color = tier->schemeColor;
}

void ObjectSelectableButton::SelectWorld() {
  GravityForce* body = myObject.get();
  if (!body) return;
  if (InputInterface* controller = InputInterface::Instance()) controller->FollowObject(&body->transform());
}

void ObjectSelectableButton::describe(nlohmann::json& out) const {
  SelectableButton::describe(out);
  out["myObject"] = platform::jsonRef(myObject);
  if (const platform::Image* background = image.get()) out["color"] = platform::jsonValue(background->color);
}

}  // namespace accretion
