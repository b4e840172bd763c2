// The auxiliary camera rigs: the globe orbit (start placement, latitude
// limits, wheel steps) and the development rig (real-time movement, field of
// view limits, time-scale keys).
#include "support/TestApp.hpp"

#include "input/CameraRotateAroundGlobe.hpp"
#include "input/TestCamera.hpp"
#include "platform/render/Camera.hpp"
#include "platform/core/Input.hpp"
#include "platform/core/Scene.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace accretion {
namespace {

using platform::Vec3;
using testing_support::TestApp;

// Drives two camera components through simulated input and checks where they end up. Globe and Rig
// each build a TestApp with the component in its scene, find it there and expose it beside the
// app's input; a test then feeds pointer, wheel or keys and runs frames, since input takes effect
// only in a frame. The app has to stay the first member, because the members after it are
// initialised from it. Globe runs one frame on construction, so its camera is already placed,
// while tests with Rig run their own.
struct Globe {
  TestApp test{[](platform::Scene& scene) { scene.createObject("globeCamera").addComponent<CameraRotateAroundGlobe>(); }};
  CameraRotateAroundGlobe& orbit = *test.scene().findObjectOfType<CameraRotateAroundGlobe>();
  platform::Input& input = test.app().input();

  Globe() { test.frame(); }
  // One frame in which the pointer moves by `pixels` with the primary button held.
  void drag(platform::Vec2 pixels) {
    // The button goes down in a frame of its own, so the move falls into a frame in which it is
    // already held.
    input.pressButton(0);
    test.frame();
    input.setPointer(platform::Vec2(input.mousePosition()) + pixels);
    test.frame();
    input.releaseButton(0);
    test.frame();
  }
  void wheel(float amount) {
    input.addWheel(amount);
    test.frame();
  }
};

TEST(AuxiliaryCamerasTest, TheGlobeCameraStartsHalfwayUpLookingAtTheCentre) {
  Globe g;
  EXPECT_FLOAT_EQ(g.orbit.lat, 30.0f);
  EXPECT_FLOAT_EQ(g.orbit.lon, -70.0f);
  EXPECT_FLOAT_EQ(g.orbit.altMiles, 7500.0f);
  const platform::Transform& placed = g.orbit.transform();
  // The distance is the altitude scaled to scene units plus a globe radius of 1000: 7500 * 1000 /
  // 3954.4448 + 1000 = 2896.6.
  EXPECT_NEAR(glm::length(placed.position()), 2896.6f, 0.05f);
  const Vec3 towardsCentre = glm::normalize(-placed.position());
  EXPECT_NEAR(glm::dot(placed.forward(), towardsCentre), 1.0f, 1e-5f);
  // The yaw has the opposite sign of the longitude: lon -70 looks along yaw +70.
  EXPECT_NEAR(glm::dot(placed.forward(), platform::eulerToQuat({30.0f, 70.0f, 0.0f}) * platform::kForward), 1.0f, 1e-5f);

  g.input.setPointer({300.0f, 300.0f});
  g.test.frame();
  EXPECT_FLOAT_EQ(g.orbit.lat, 30.0f) << "the pointer turns nothing without the button";
}

TEST(AuxiliaryCamerasTest, DraggingTurnsTheGlobeCameraUpToThePoles) {
  struct Case {
    float pixelsY;
    float lat;
  };
  // A drag of 10 pixels is one unit of "Mouse Y": 50 degrees at half altitude.
  for (const Case c : {Case{2.0f, 20.0f}, Case{1000.0f, -90.0f}, Case{-1000.0f, 90.0f}}) {
    Globe g;
    // Two pixels are 0.2 units, so 10 degrees: 30 - 10 = 20. The 1000 pixel drags would turn 5000
    // degrees and stop at the poles.
    g.drag({0.0f, c.pixelsY});
    EXPECT_NEAR(g.orbit.lat, c.lat, 1e-3f) << c.pixelsY;
  }
  Globe g;
  // Four pixels are 0.4 units, so 20 degrees: -70 - 20 = -90.
  g.drag({4.0f, 0.0f});
  EXPECT_NEAR(g.orbit.lon, -90.0f, 1e-3f);
}

TEST(AuxiliaryCamerasTest, AWheelStepChangesTheAltitudeByAtMostFortyPercentInAndEightyOut) {
  struct Case {
    float startMiles;
    float wheel;
    float miles;
  };
  // About 0.913 for a frame of 1/60 s. It scales small wheel steps, so 0.1 takes about 9.1 percent
  // off: 7500 becomes about 6815.
  const float frameFactor = std::sqrt((1.0f / 60.0f) / 0.02f);
  // Wheel 100 is far beyond the step limits: 7500 * 0.6 = 4500 and 7500 * 1.8 = 13500. The last
  // two rows would reach 18000 and 90 without the altitude limits.
  const Case cases[] = {
      {7500.0f, 100.0f, 4500.0f},
      {7500.0f, -100.0f, 13500.0f},
      {7500.0f, 0.1f, 7500.0f * (1.0f - frameFactor * 0.1f)},
      {10000.0f, -100.0f, 15000.0f},  // beyond the top: held at maxAltitude
      {150.0f, 100.0f, 100.0f},       // below the floor: held at minAltitude
  };
  for (const Case& c : cases) {
    Globe g;
    g.orbit.altMiles = c.startMiles;
    g.wheel(c.wheel);
    EXPECT_NEAR(g.orbit.altMiles, c.miles, 0.01f) << c.startMiles << " " << c.wheel;
    EXPECT_NEAR(glm::length(g.orbit.transform().position()), c.miles * 1000.0f / 3954.4448f + 1000.0f, 0.05f);
  }
}

// The other camera is made first, so being the first in the scene cannot be what makes a camera
// the main one.
struct Rig {
  TestApp test{[](platform::Scene& scene) {
    scene.createObject("otherCamera").addComponent<platform::Camera>();
    scene.createObject("mainCamera").addComponent<platform::Camera>();
    scene.createObject("rig").addComponent<TestCamera>();
  }};
  TestCamera& rig = *test.scene().findObjectOfType<TestCamera>();
  platform::Camera& main = *test.scene().findObject("mainCamera")->getComponent<platform::Camera>();
  platform::Camera& other = *test.scene().findObject("otherCamera")->getComponent<platform::Camera>();
  platform::Input& input = test.app().input();
};

TEST(AuxiliaryCamerasTest, TheRigMovesSpeedUnitsPerRealSecondWhateverTheTimeScale) {
  for (const float scale : {1.0f, 4.0f, 0.0f}) {
    Rig r;
    r.test.app().time().setTimeScale(scale);
    r.input.pressKey(platform::Key::RightArrow);
    // 60 frames of 1/60 s are one real second, so x reaches 1; the 30 frames below give y 0.5. A
    // time scale of 0 must not stop the rig.
    r.test.frames(60);
    r.input.releaseKey(platform::Key::RightArrow);
    r.input.pressKey(platform::Key::UpArrow);
    r.test.frames(30);
    EXPECT_NEAR(r.rig.transform().position().x, 1.0f, 1e-4f) << scale;
    EXPECT_NEAR(r.rig.transform().position().y, 0.5f, 1e-4f) << scale;
    // The up key is still held here, so the movement is reset within the frame and does not pile
    // up.
    EXPECT_EQ(r.rig.movement, Vec3{0.0f});
  }
}

TEST(AuxiliaryCamerasTest, TheWheelZoomsTheMainCameraWithinOneToTwentyFiveDegrees) {
  Rig r;
  r.test.frame();
  EXPECT_FLOAT_EQ(r.main.fieldOfView, 25.0f) << "clamped every frame, from the first";
  EXPECT_FLOAT_EQ(r.other.fieldOfView, 60.0f) << "the camera named mainCamera is the main one";
  r.input.addWheel(-1.0f);
  r.test.frame();
  EXPECT_FLOAT_EQ(r.main.fieldOfView, 25.0f);
  // Each wheel step takes half a degree: 25 - 3 * 0.5 = 23.5.
  for (int i = 0; i < 3; ++i) {
    r.input.addWheel(1.0f);
    r.test.frame();
  }
  EXPECT_FLOAT_EQ(r.main.fieldOfView, 23.5f);
  // These steps ask for 30 degrees where only 22.5 are left, so the lower limit holds.
  for (int i = 0; i < 60; ++i) {
    r.input.addWheel(1.0f);
    r.test.frame();
  }
  EXPECT_FLOAT_EQ(r.main.fieldOfView, 1.0f);
}

TEST(AuxiliaryCamerasTest, NumberKeysSetTheTimeScale) {
  struct Case {
    platform::Key key;
    float scale;
  };
  Rig r;
  r.test.frame();
  // The key for scale 1 comes last, so it has to change the 10 set before it and cannot pass on
  // the default value.
  for (const Case c : {Case{platform::Key::Alpha1, 0.1f}, Case{platform::Key::Alpha3, 4.0f},
                       Case{platform::Key::Alpha4, 10.0f}, Case{platform::Key::Alpha2, 1.0f}}) {
    r.input.pressKey(c.key);
    r.test.frame();
    r.input.releaseKey(c.key);
    EXPECT_FLOAT_EQ(r.test.app().time().timeScale(), c.scale) << platform::keyName(c.key);
  }
}

}  // namespace
}  // namespace accretion
