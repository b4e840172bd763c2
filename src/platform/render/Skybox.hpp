// The sky behind what a camera sees: a panorama of the whole sky or, without
// one, a field of stars with the faint band of a galaxy. Put it on a
// perspective camera's object. It is fixed to the world's axes, so it turns
// as the camera turns, and it shows only where nothing opaque is drawn.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/render/Texture.hpp"

namespace platform {

class Skybox final : public Component {
  ACCRETION_COMPONENT(Skybox)

 public:
  ~Skybox() override;

  // An equirectangular map: u runs once around the world's +y axis, v from
  // straight down (0) to straight up (1). nullptr: the drawn star field.
  TexturePtr panorama;
  float brightness = 1.0f;  // scales the sky's colour

  void describe(nlohmann::json& out) const override;

 protected:
  void onAttach() override;
};

}  // namespace platform
