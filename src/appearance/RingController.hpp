// A ring set: two textured quads around a body, tinted together.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Math.hpp"
#include "platform/render/Renderer.hpp"

#include <string>

namespace accretion {

class RingController final : public platform::Component {
  ACCRETION_COMPONENT(RingController)

 public:
  platform::Ref<platform::Renderer> ringQuad1;
  platform::Ref<platform::Renderer> ringQuad2;
  // What was done to the set, so that it can be made again as it is: the last
  // tint, and a named body's material (resource path) that replaced it.
  bool tinted = false;
  platform::Color tint{0.0f};
  std::string materialPath;

  // Sets "_Color" on both quads' own materials (other ring sets keep theirs).
  void EditColor(platform::Color color);
  void describe(nlohmann::json& out) const override;
};

}  // namespace accretion
