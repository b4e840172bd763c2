// Glides the top-down world camera over the followed body: each frame the
// camera's horizontal position moves a fixed fraction of the way towards the
// body, keeping its height. Its target is also the reference body of spawning.
#pragma once

#include "foundation/SceneSingleton.hpp"

namespace accretion {

class FollowObjectBehaviour final : public SceneSingleton<FollowObjectBehaviour> {
  ACCRETION_COMPONENT(FollowObjectBehaviour)

 public:
  platform::Ref<platform::Transform> followedObject;
  float smoothSpeed = 0.1f;  // fraction of the remaining distance per frame, in [0, 1]

  void Init(platform::Transform* target);
  void Disable();
  platform::Transform* getFollowedObject() const { return followedObject.get(); }

  void describe(nlohmann::json& out) const override;

 protected:
  void onCreate() override;
  void onAfterUpdate() override;
};

}  // namespace accretion
