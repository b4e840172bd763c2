// The particle trail behind the followed body: carried along with the body
// each frame, wiped and restarted when the followed body changes, stopped when
// nothing is followed. The component's enabled flag is the trail's running state.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/core/Sequence.hpp"

namespace accretion {

class TrailController final : public platform::Component {
  ACCRETION_COMPONENT(TrailController)

 public:
  platform::Ref<platform::ParticleSystem> particleTrail;

  // Starts a trail behind the followed body, if there is one.
  void Enable();
  // Stops and wipes the trail (only while it runs).
  void Disable();
  void HandleOnFollowObject(bool follow);

  void describe(nlohmann::json& out) const override;

 protected:
  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  platform::Sequence StartTrail(platform::Ref<platform::Transform> body);
  void stopAndHide();
};

}  // namespace accretion
