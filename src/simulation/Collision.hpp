// A body's trigger: reports every contact on the event bus (OnCollision),
// where the registry merges the two bodies.
#pragma once

#include "platform/core/Component.hpp"

namespace accretion {

class Collision final : public platform::Component {
  ACCRETION_COMPONENT(Collision)

 protected:
  void onTriggerContact(platform::Collider& other) override;
};

}  // namespace accretion
