// A ring set: two textured quads around a body, tinted together.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Math.hpp"
#include "platform/render/Renderer.hpp"

namespace accretion {

class RingController final : public platform::Component {
  ACCRETION_COMPONENT(RingController)

 public:
  platform::Ref<platform::Renderer> ringQuad1;
  platform::Ref<platform::Renderer> ringQuad2;

  // Sets "_Color" on both quads' own materials (other ring sets keep theirs).
  void EditColor(platform::Color color);
  void describe(nlohmann::json& out) const override;
};

}  // namespace accretion
