// The world camera's glide towards the followed body.
#include "input/FollowObjectBehaviour.hpp"

#include "platform/core/Describe.hpp"
#include "platform/core/Transform.hpp"

namespace accretion {

// Moves the camera towards a target while enabled: Init stores the target and enables the
// component, Disable clears both, and onCreate starts it in that idle state.
void FollowObjectBehaviour::onCreate() {
  followedObject.reset();
  setEnabled(false);
}

void FollowObjectBehaviour::Init(platform::Transform* target) {
  followedObject = target;
  setEnabled(true);
}

void FollowObjectBehaviour::Disable() {
  followedObject.reset();
  setEnabled(false);
}

void FollowObjectBehaviour::onAfterUpdate() {
  platform::Transform* target = followedObject.get();
  if (!target) return;
  platform::Transform& camera = transform();
  const platform::Vec3 here = camera.position();
  const platform::Vec3 goal{target->position().x, here.y, target->position().z};
  // With smoothSpeed at 0.1, a gap of 100 units shrinks to 90, then 81, so the glide slows as it
  // nears the body.
  camera.setPosition(glm::mix(here, goal, smoothSpeed));
}

void FollowObjectBehaviour::describe(nlohmann::json& out) const {
  out["followedObject"] = platform::jsonRef(followedObject);
  out["smoothSpeed"] = platform::jsonValue(smoothSpeed);
}

}  // namespace accretion
