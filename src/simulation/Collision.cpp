// Contact reports.
#include "simulation/Collision.hpp"

#include "foundation/EventManager.hpp"
#include "platform/physics/Physics.hpp"

namespace accretion {

// Reports both objects of a contact; the arguments live on the stack, so listeners must not keep
// the pointer.
void Collision::onTriggerContact(platform::Collider& other) {
  EventArgs args;
  args.sender = gameObject();
  args.sender2 = other.gameObject();
  EventManager::TriggerOnCollision(&args);
}

}  // namespace accretion
