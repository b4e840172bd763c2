// Keeps a body's map icon at one world orientation while the body spins.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Math.hpp"

namespace accretion {

class SchemeRender final : public platform::Component {
  ACCRETION_COMPONENT(SchemeRender)

 public:
  platform::Vec3 eulerRotation{90.0f, 0.0f, 0.0f};  // degrees
  platform::Quat fixedRotation{1.0f, 0.0f, 0.0f, 0.0f};

 protected:
  void onStart() override;
  void onAfterUpdate() override;
};

}  // namespace accretion
