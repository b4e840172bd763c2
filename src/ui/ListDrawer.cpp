// Opening and closing the list of bodies.
#include "ui/ListDrawer.hpp"

#include "platform/core/Describe.hpp"
#include "platform/core/SceneObject.hpp"
#include "simulation/GravityForce.hpp"
#include "ui/ObjectsScrollList.hpp"

namespace accretion {

void ListDrawer::SetCollapsible(bool collapsible) {
  if (collapsible == m_collapsible) return;
  m_collapsible = collapsible;
  if (platform::Button* button = toggle.get()) button->gameObject().setActive(collapsible);
  show(!collapsible);
}

void ListDrawer::Toggle() {
  if (m_collapsible) show(!IsOpen());
}

bool ListDrawer::IsOpen() const {
  const platform::SceneObject* shown = panel.get();
  return shown && shown->activeSelf();
}

void ListDrawer::show(bool open) {
  if (platform::SceneObject* shown = panel.get()) shown->setActive(open);
  if (platform::Text* text = caption.get()) text->setText(std::string(open ? kHideCaption : kShowCaption));
  // Hiding the list clears its marker; shown again, it marks the followed body at once.
  if (ObjectsScrollList* bodies = list.get(); bodies && open) bodies->HandleOnFollow(true);
}

void ListDrawer::describe(nlohmann::json& out) const {
  out["collapsible"] = m_collapsible;
  out["open"] = IsOpen();
}

}  // namespace accretion
