// Base of the refraction image effects: the effect's material, and the check
// made when it starts. Where the platform has no full-screen effects, or the
// effect has no material to draw with, the effect disables itself, so the
// backend skips it and shows the camera's image as drawn.
#pragma once

#include "platform/render/ImageEffect.hpp"
#include "platform/render/Material.hpp"

namespace accretion {

class RefractionEffectBase : public platform::ImageEffect {
 public:
  platform::MaterialPtr material;

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
};

}  // namespace accretion
