// One registered body as it stands between two frames: everything its future
// and its look depend on. Whatever follows from its mass (scale, band, grid
// push, whether it pulls) is worked out again when it is made from this.
#pragma once

#include "appearance/SkinLook.hpp"
#include "platform/math/Math.hpp"

#include <cstdint>
#include <string>

namespace accretion {

struct BodySnapshot {
  struct Rings {
    bool present = false;
    platform::Vec3 localScale{1.0f};
    platform::Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool tinted = false;
    platform::Color tint{0.0f};
    std::string material;  // a named body's ring material (resource path); "" for the template's
  };
  struct Clouds {
    bool present = false;
    platform::Vec3 localScale{1.0f};
    std::string material;  // resource path
  };

  std::string name;  // the display name
  float mass = 0.0f;
  platform::Vec3 position{0.0f};
  platform::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  platform::Vec3 velocity{0.0f};
  platform::Vec3 angularVelocity{0.0f};  // world axes, rad/s
  float maxAngularVelocity = 1.0f;
  // Torque added since the last physics step (a body made in this frame).
  platform::Vec3 pendingTorque{0.0f};
  int32_t tier = -1;  // index in the registry's tier list; -1: none
  SkinLook look;
  Rings rings;
  Clouds clouds;
};

}  // namespace accretion
