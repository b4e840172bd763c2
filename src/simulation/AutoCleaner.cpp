// The three clean-up modes.
#include "simulation/AutoCleaner.hpp"

#include "foundation/EventManager.hpp"
#include "platform/physics/Physics.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SceneSettings.hpp"

namespace accretion {

// Removes one registered body when the event bus reports a full registry and the settings allow
// it. The handler is subscribed in onStart and must be unsubscribed in onDestroy, or the bus would
// go on calling a destroyed component. Clean() does not look at the enable flag, only at the mode,
// and each mode hands its chosen body to the registry for deletion.
void AutoCleaner::onStart() { EventManager::OnReachedMaxCount.add(*this, &AutoCleaner::HandleOnReachedMaxCount); }

void AutoCleaner::onDestroy() { EventManager::OnReachedMaxCount.remove(*this, &AutoCleaner::HandleOnReachedMaxCount); }

void AutoCleaner::HandleOnReachedMaxCount(const EventArgs*) {
  SceneSettings* settings = SceneSettings::Instance();
  if (settings && settings->enableAutoclean) Clean();
}

void AutoCleaner::Clean() {
  SceneSettings* settings = SceneSettings::Instance();
  if (!settings) return;
  switch (settings->autocleanMode) {
    case AutoCleanMode::Smaller: CleanSmaller(); break;
    case AutoCleanMode::First: CleanFirst(); break;
    case AutoCleanMode::Last: CleanLast(); break;
  }
}

void AutoCleaner::CleanSmaller() {
  GravityManager* registry = GravityManager::Instance();
  if (!registry) return;
  GravityForce* smallest = nullptr;
  for (const auto& entry : registry->objects) {
    GravityForce* body = entry.get();
    if (!body || !body->myRigidbody) continue;
    // The strict comparison keeps the earlier body on a tie: masses 5, 3, 3 select the second
    // entry.
    if (!smallest || body->myRigidbody->mass() < smallest->myRigidbody->mass()) smallest = body;
  }
  if (smallest) registry->DeleteObject(smallest, false);
}

void AutoCleaner::CleanFirst() {
  GravityManager* registry = GravityManager::Instance();
  if (!registry) return;
  for (const auto& entry : registry->objects) {
    if (GravityForce* body = entry.get()) {
      registry->DeleteObject(body, false);
      // Only one body goes per call, and the loop must not continue over a list the deletion may
      // have changed.
      return;
    }
  }
}

void AutoCleaner::CleanLast() {
  GravityManager* registry = GravityManager::Instance();
  if (!registry) return;
  for (auto it = registry->objects.rbegin(); it != registry->objects.rend(); ++it) {
    if (GravityForce* body = it->get()) {
      registry->DeleteObject(body, false);
      return;
    }
  }
}

}  // namespace accretion
