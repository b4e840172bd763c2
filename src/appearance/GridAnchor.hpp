// Keeps the warp grid under the world camera: the grid object follows the
// camera in whole cells, so its lines stay put on screen between steps and
// the grid never runs out however far the camera travels.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Transform.hpp"

namespace accretion {

class GridAnchor final : public platform::Component {
  ACCRETION_COMPONENT(GridAnchor)

 public:
  platform::Ref<platform::Transform> followed;  // the world camera
  float cell = 10.0f;                           // the grid's spacing

 protected:
  void onUpdate() override;
};

}  // namespace accretion
