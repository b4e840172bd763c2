// Keeps the camera that draws the warp grid at the main camera's zoom.
#pragma once

#include "platform/render/Camera.hpp"
#include "platform/core/Component.hpp"

namespace accretion {

class GridCamera final : public platform::Component {
  ACCRETION_COMPONENT(GridCamera)

 public:
  platform::Ref<platform::Camera> mainCamera;
  platform::Ref<platform::Camera> thisCamera;

 protected:
  void onUpdate() override;
};

}  // namespace accretion
