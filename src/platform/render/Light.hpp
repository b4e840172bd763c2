// Point lights: luminous bodies light their neighbours.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Math.hpp"

namespace platform {

class Light final : public Component {
  ACCRETION_COMPONENT(Light)

 public:
  ~Light() override;

  Color color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;        // world units; no light beyond
  bool castShadows = false;
  bool forcePerPixel = false;

  void describe(nlohmann::json& out) const override;

 protected:
  void onAttach() override;
};

}  // namespace platform
