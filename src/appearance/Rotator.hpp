// Spins its object steadily about its own vertical axis, in game time.
#pragma once

#include "platform/core/Component.hpp"

namespace accretion {

class Rotator final : public platform::Component {
  ACCRETION_COMPONENT(Rotator)

 public:
  float speed = 1.0f;  // degrees per second of game time

 protected:
  void onUpdate() override;
};

}  // namespace accretion
