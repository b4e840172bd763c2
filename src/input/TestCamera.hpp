// A development rig for a camera: the arrow keys (or WASD) move the object
// `speed` units per real second whatever the time scale, the wheel narrows or
// widens the scene's main camera's field of view (kept in [1, 25] degrees),
// and keys 1 to 4 set the time scale to 0.1, 1, 4 and 10.
//
// "The scene's main camera" is the Camera on the active object named
// "mainCamera" (the main scene names it so), or else the first active camera.
#pragma once

#include "platform/ui/Button.hpp"
#include "platform/render/Camera.hpp"
#include "platform/core/Component.hpp"
#include "platform/math/Math.hpp"
#include "platform/ui/Slider.hpp"

namespace accretion {

class TestCamera final : public platform::Component {
  ACCRETION_COMPONENT(TestCamera)

 public:
  static constexpr float kMinFieldOfView = 1.0f;
  static constexpr float kMaxFieldOfView = 25.0f;
  static constexpr float kFieldOfViewStep = 0.5f;

  float speed = 1.0f;
  // The rig's on-screen controls; movement and zoom come from the keys and
  // the wheel, so nothing reads them.
  platform::Ref<platform::Button> leftButton;
  platform::Ref<platform::Button> rightButton;
  platform::Ref<platform::Slider> slider;
  platform::Vec3 movement{0.0f};

  // Kept for the rig's on-screen controls; they do nothing.
  void MoveX(int direction);
  void MoveY(int direction);
  void handleZoom();

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  platform::Camera* mainCamera();

  platform::Ref<platform::Camera> m_mainCamera;  // found once, looked up again if it goes away
};

}  // namespace accretion
