// Count and maximum.
#include "ui/ObjectsCounter.hpp"

#include "foundation/EventManager.hpp"
#include "simulation/GravityManager.hpp"

#include <string>

namespace accretion {

// Writes the registry's object count and maximum into a label each time OnUpdateCounter fires,
// from onStart until onDestroy unsubscribes; nothing is written at start.
void ObjectsCounter::onStart() { EventManager::OnUpdateCounter.add(*this, &ObjectsCounter::HandleOnUpdateObjects); }

void ObjectsCounter::onDestroy() {
  EventManager::OnUpdateCounter.remove(*this, &ObjectsCounter::HandleOnUpdateObjects);
}

void ObjectsCounter::HandleOnUpdateObjects(const EventArgs*) { Refresh(); }

void ObjectsCounter::Refresh() {
  GravityManager* registry = GravityManager::Instance();
  platform::Text* label = text.get();
  // Without a registry or a label, the last text stays as it was.
  if (!registry || !label) return;
  label->setText(std::to_string(registry->objects.size()) + "/" + std::to_string(registry->maxObjects));
}

}  // namespace accretion
