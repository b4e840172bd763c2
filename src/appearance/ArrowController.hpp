// The velocity arrow drawn while the user drags out a new body's start
// velocity: a head and a stretchable body under one root, turned along the
// drag, lengthened and thickened by it, tinted by an authored gradient of the
// squared drag length.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Gradient.hpp"
#include "platform/math/Math.hpp"
#include "platform/render/Renderer.hpp"

#include <vector>

namespace accretion {

class ArrowController final : public platform::Component {
  ACCRETION_COMPONENT(ArrowController)

 public:
  platform::Vec3 origin{0.0f};
  platform::Vec3 end{0.0f};
  platform::Vec3 direction{0.0f};
  platform::Ref<platform::Transform> arrowHead;
  platform::Ref<platform::Transform> arrowBody;
  platform::Gradient colors;
  std::vector<platform::Ref<platform::SpriteRenderer>> sprites;

  // Both points in the interface camera's world space.
  void SetVector(platform::Vec3 from, platform::Vec3 to);
  // Signed angle in degrees of v from `reference`, about the forward axis.
  static float FullAngle(platform::Vec3 v, platform::Vec3 reference);
  void CalculateColor(float squaredLength);

  void describe(nlohmann::json& out) const override;

 protected:
  void onAfterUpdate() override;
};

}  // namespace accretion
