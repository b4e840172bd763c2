// Full-screen refraction: draws every pass of its material, in order, into
// the destination, each reading the camera's image as _MainTex.
#pragma once

#include "ui/RefractionEffectBase.hpp"

namespace accretion {

class ImageRefractionEffect final : public RefractionEffectBase {
  ACCRETION_COMPONENT(ImageRefractionEffect)

 public:
  // Without a material it only selects the destination and draws nothing.
  void onRenderImage(platform::ImageEffectContext& context) override;
};

}  // namespace accretion
