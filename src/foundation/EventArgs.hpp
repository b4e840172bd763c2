// The record that travels on the event bus. Publishers make a fresh one for
// each publication; fields a publisher does not fill keep their defaults.
#pragma once

#include "platform/math/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/SceneObject.hpp"

namespace accretion {

struct EventArgs {
  platform::Ref<platform::SceneObject> sender;   // the object the event is about
  platform::Ref<platform::SceneObject> sender2;  // second party (OnCollision only)
  platform::Vec3 initialPosition{0.0f};          // world start of a spawn gesture (OnVectorUp)
  platform::Vec2 screenInitialPosition{0.0f};    // screen start of a spawn gesture (OnVectorUp)
  platform::Vec3 direction{0.0f};                // the spawn vector (OnVectorUp)
};

}  // namespace accretion
