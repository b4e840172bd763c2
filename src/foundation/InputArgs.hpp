// The record that travels on the input manager's pointer events; a fresh one
// for every event, which a subscriber may keep.
#pragma once

#include "platform/math/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/SceneObject.hpp"

namespace accretion {

struct InputArgs {
  platform::Ref<platform::SceneObject> sender;  // object under the pointer on the touchable layers
  platform::Vec3 hitPoint{0.0f};                // world point of that hit; zero when nothing is hit
  float pinchDistance = 0.0f;                   // OnPinch only: pixels between the first two touches
  platform::Vec3 deltaPosition{0.0f};           // OnDrag only: pointer movement, pixels
};

}  // namespace accretion
