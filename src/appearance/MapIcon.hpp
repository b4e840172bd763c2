// Shows a body's map icon only while the body is too small on the world
// camera's screen to read as itself, at a size that stays legible: zoomed in,
// the top-down view shows the lit bodies; zoomed out, a map of markers.
#pragma once

#include "platform/render/Camera.hpp"
#include "platform/core/Component.hpp"
#include "platform/render/Renderer.hpp"

namespace accretion {

class MapIcon final : public platform::Component {
  ACCRETION_COMPONENT(MapIcon)

 public:
  platform::Ref<platform::Camera> worldCamera;
  platform::Ref<platform::Transform> body;
  platform::Ref<platform::Renderer> icon;
  float showBelowPixels = 14.0f;  // the body's diameter on screen under which the icon shows
  float minimumPixels = 9.0f;     // the icon is never drawn smaller than this

 protected:
  void onAfterUpdate() override;
};

}  // namespace accretion
