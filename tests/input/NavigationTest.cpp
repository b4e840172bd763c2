// Zoom, panning, the pinch, following and selection by the interaction controller.
#include "support/GameFixture.hpp"

#include "appearance/WorldSkin.hpp"
#include "foundation/EventManager.hpp"
#include "foundation/ObjectData.hpp"
#include "input/FollowObjectBehaviour.hpp"
#include "input/InputInterface.hpp"
#include "input/InputManager.hpp"
#include "input/ViewCamera.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Slider.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "ui/ObjectDataPanel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using accretion::EventArgs;
using accretion::GravityForce;
using accretion::InputArgs;
using accretion::InputInterface;
using platform::Vec2;
using platform::Vec3;
using testing_support::GameFixture;
using Mode = InputInterface::InputMode;
using View = InputInterface::ViewMode;

// Shared base for the tests below. It owns one running game, and its accessors look objects up
// through the controller at every call, so a test sees the current state after each frame or
// handler call.
class NavigationTest : public ::testing::Test {
 protected:
  explicit NavigationTest(GameFixture::Options options = {}) : game(options) {}

  InputInterface& controller() { return game.controller(); }
  platform::Camera& world() { return *controller().mainCamera; }
  float zoom() { return world().orthographicSize; }
  accretion::ViewCamera& orbit() { return *controller().viewCamera; }
  float slider() { return controller().zoomSlider->value(); }
  platform::Input& input() { return game.app().input(); }
  // An empty reference counts as hidden, so a test may ask about a button or arrow without
  // checking first that it exists.
  bool shown(const platform::Ref<platform::SceneObject>& object) { return object && object->activeSelf(); }
  const platform::SceneObject& infoPanel() { return *accretion::ObjectDataPanel::Instance()->objectDataPanel; }
  std::string infoData() { return accretion::ObjectDataPanel::Instance()->objectData->text(); }
  // Screen point of a world point under the world camera (1280 x 720, origin lower left).
  Vec2 screenOf(Vec3 point) { return Vec2(world().worldToScreenPoint(point)); }
  // Empties the scene and makes bodies that stay put: nothing is followed, the camera rests.
  std::vector<GravityForce*> bodies(std::initializer_list<float> masses, float spacing = 60.0f) {
    game.clearBodies();
    std::vector<GravityForce*> made;
    // Centres the row on the camera: three masses at spacing 60 land at offsets -60, 0 and 60, two
    // at -30 and 30, one at 0. Every body lies on the plane y = 0.
    float x = -spacing * static_cast<float>(masses.size() - 1) / 2.0f;
    const Vec3 camera = world().transform().position();
    for (float mass : masses) {
      made.push_back(game.createBody(mass, {camera.x + x, 0.0f, camera.z}));
      x += spacing;
    }
    // Must come after the creations, because a body created in an empty scene becomes the followed
    // one and would set the camera gliding.
    controller().UnFollowObject();
    return made;
  }

  GameFixture game;
};

TEST_F(NavigationTest, ZoomStepsAreClampedAndShownOnTheSlider) {
  struct Case {
    float from;
    bool in;
    float to;
    float shown;
  };
  // A step is 20 units, limited to 10..500, and the slider shows the result divided by 500. From
  // 25, zooming in gives 5, raised to 10 and shown as 0.02; from 490, zooming out gives 510, cut
  // to 500 and shown as 1.
  for (const Case& c : {Case{25, true, 10, 0.02f}, Case{490, false, 500, 1.0f}, Case{100, true, 80, 0.16f},
                        Case{100, false, 120, 0.24f}, Case{10, true, 10, 0.02f}}) {
    world().orthographicSize = c.from;
    c.in ? controller().ZoomIn() : controller().ZoomOut();
    EXPECT_FLOAT_EQ(zoom(), c.to) << "from " << c.from;
    EXPECT_FLOAT_EQ(slider(), c.shown) << "from " << c.from;
  }
  // Direct calls obey the same limits as the steps, so callers need not clamp first.
  controller().SetZoom(7.0f);
  EXPECT_FLOAT_EQ(zoom(), 10.0f);
  controller().SetZoom(900.0f);
  EXPECT_FLOAT_EQ(zoom(), 500.0f);
  // The grid camera is read only after a frame, so the test does not demand that SetZoom updates
  // it at once.
  game.frame();
  EXPECT_FLOAT_EQ(controller().gridCamera->orthographicSize, 500.0f) << "the grid camera keeps the same zoom";
}

TEST_F(NavigationTest, TheSliderSetsTheZoomInTheEditViewAndTheOrbitDistanceInTheView) {
  // The slider holds a fraction of the active limit: 0.5 * 500 gives zoom 250 here, while 0.4 *
  // 200 gives distance 80 once the orbit view is on. The zoom must still be 250 after that second
  // change.
  controller().zoomSlider->setValue(0.5f);
  EXPECT_FLOAT_EQ(zoom(), 250.0f);
  controller().ToggleViewCameraFullScreen();
  ASSERT_TRUE(orbit().lookAtThis);
  controller().zoomSlider->setValue(0.4f);
  EXPECT_FLOAT_EQ(orbit().CurrentDistance(), 80.0f);
  EXPECT_FLOAT_EQ(zoom(), 250.0f);
}

TEST_F(NavigationTest, TheWheelZoomsTheWorldInTheEditViewAndTheOrbitInTheView) {
  // The orbit camera ignores distance changes without a target, so the cases in the view would
  // prove nothing if this failed.
  ASSERT_TRUE(orbit().lookAtThis);
  struct Case {
    bool view;
    float wheel;
    float zoom;
    float distance;
  };
  // Only the sign of the wheel matters. In the edit view -0.5 still moves a whole step of 20, from
  // 100 to 120; in the view -2 moves a single step of 10, from 50 to 60.
  for (const Case& c : {Case{false, 1.0f, 80.0f, 50.0f}, Case{false, -0.5f, 120.0f, 50.0f},
                        Case{true, 1.0f, 100.0f, 40.0f}, Case{true, -2.0f, 100.0f, 60.0f}}) {
    // Toggles only when the state differs, since a second toggle for a case in the same view would
    // switch back.
    if ((controller().ViewState() == View::View) != c.view) controller().ToggleViewCameraFullScreen();
    world().orthographicSize = 100.0f;
    orbit().SetViewDistance(50.0f);
    input().addWheel(c.wheel);
    game.frame();
    SCOPED_TRACE(std::string(c.view ? "view" : "edit") + ", wheel " + std::to_string(c.wheel));
    EXPECT_FLOAT_EQ(zoom(), c.zoom);
    EXPECT_FLOAT_EQ(orbit().CurrentDistance(), c.distance);
    // The slider follows whichever quantity the wheel changed: zoom 80 shows as 80 / 500 = 0.16,
    // distance 40 as 40 / 200 = 0.2.
    EXPECT_FLOAT_EQ(slider(), c.view ? c.distance / orbit().MaxDistance() : c.zoom / 500.0f);
  }
}

class PinchTest : public NavigationTest {
 protected:
  PinchTest() : NavigationTest(GameFixture::Options{.screen = {1024, 768}}) {}
  // Feeds one finger distance straight to the controller's handler, bypassing gesture recognition,
  // so a test controls exactly which samples a gesture has.
  void pinch(float distance) {
    InputArgs args;
    args.pinchDistance = distance;
    controller().HandleOnPinch(&args);
  }
};

TEST_F(PinchTest, FingerStepsZoomByTheScaledChangeRoundedUp) {
  controller().HandleOnPinchDown(nullptr);
  pinch(100.0f);
  EXPECT_FLOAT_EQ(zoom(), 100.0f) << "the first sample never zooms";
  EXPECT_FLOAT_EQ(controller().deltaDistance, 0.0f);
  // On this screen 10 pixels give a delta of 20, positive when the fingers close. The scaled
  // change of 13.33 is rounded up to 14, so the zoom goes from 100 to 114.
  pinch(90.0f);  // 10 pixels closer
  EXPECT_FLOAT_EQ(controller().deltaDistance, 20.0f);
  EXPECT_FLOAT_EQ(zoom(), 114.0f) << "13.33 rounded up";
  EXPECT_FLOAT_EQ(slider(), 114.0f / 500.0f);
  // Rounding goes towards positive infinity, so -13.33 becomes -13 and the zoom ends at 101.
  // Closing and reopening the fingers by the same amount therefore does not return to 100.
  pinch(100.0f);  // 10 pixels apart
  EXPECT_FLOAT_EQ(controller().deltaDistance, -20.0f);
  EXPECT_FLOAT_EQ(zoom(), 101.0f) << "-13.33 rounded up";
  controller().HandleOnPinchUp(nullptr);
  // A last distance of -1 marks that no sample has been taken. The next one, 50, is only stored;
  // compared with the old 100 it would have caused a large jump.
  EXPECT_FLOAT_EQ(controller().lastDistance, -1.0f);
  pinch(50.0f);
  EXPECT_FLOAT_EQ(zoom(), 101.0f) << "a new gesture starts with a sample";
}

TEST_F(PinchTest, InTheViewThePinchMovesTheOrbitCameraAndKeepsTheInputMode) {
  controller().ToggleViewCameraFullScreen();
  ASSERT_TRUE(orbit().lookAtThis);
  orbit().SetViewDistance(60.0f);
  controller().HandleOnPinchDown(nullptr);
  // Starting a pinch in the view leaves the input mode alone, unlike the edit view, where a
  // recognised pinch switches to CameraControl.
  EXPECT_EQ(controller().inputMode(), Mode::EditControl);
  pinch(100.0f);
  pinch(90.0f);
  // The orbit distance takes the change without rounding: 60 + 20 * 10 / 60 is about 63.33. The
  // world zoom stays at 100.
  EXPECT_NEAR(orbit().CurrentDistance(), 60.0f + 20.0f * 10.0f / 60.0f, 1e-3f);
  EXPECT_NEAR(slider(), orbit().CurrentDistance() / orbit().MaxDistance(), 1e-6f);
  EXPECT_FLOAT_EQ(zoom(), 100.0f);
}

TEST_F(PinchTest, ARealPinchInEditControlSwitchesToCameraControlAndItsFirstSampleNeverZooms) {
  // Real touches go through the input manager here, so recognition takes some frames. The fingers
  // start 100 pixels apart and are 80 apart by the time the pinch is recognised.
  input().setTouch(0, {400.0f, 300.0f});
  input().setTouch(1, {500.0f, 300.0f});
  game.frame();
  input().setTouch(1, {480.0f, 300.0f});  // closer before the pinch is recognised
  while (!game.input().IsPinching()) game.frame();
  EXPECT_EQ(controller().inputMode(), Mode::CameraControl);
  EXPECT_FLOAT_EQ(zoom(), 100.0f);
  // The first sample is the distance at recognition, not at first touch, so the 20 pixels closed
  // before that do not zoom. The next step, from 80 to 70, is the first that does: 100 to 114.
  EXPECT_FLOAT_EQ(controller().lastDistance, 80.0f);
  input().setTouch(1, {470.0f, 300.0f});
  game.frame();
  EXPECT_FLOAT_EQ(zoom(), 114.0f);
  input().removeTouch(1);
  game.frame();
  EXPECT_FLOAT_EQ(controller().lastDistance, -1.0f);
  // The lookup includes inactive objects because the arrow controller is expected to be inactive;
  // the finger still down after the pinch must not bring it up.
  EXPECT_FALSE(game.scene().findObjectIncludingInactive("arrowController")->activeSelf());
  // Lifts the last finger and runs a frame so that the game handles the release before the fixture
  // is torn down.
  input().removeTouch(0);
  game.frame();
}

TEST_F(NavigationTest, NextAndPreviousWalkTheRegistryInOrderAndWrapAround) {
  // The registry keeps creation order, so the expected walk from b is c, then a by wrapping
  // forwards, then c by wrapping backwards, then b.
  const auto made = bodies({100.0f, 200.0f, 300.0f});
  GravityForce* a = made[0];
  GravityForce* b = made[1];
  GravityForce* c = made[2];
  controller().SelectNextObject();
  EXPECT_EQ(controller().FollowedObject(), nullptr) << "nothing followed: nothing to step from";
  controller().FollowObject(&b->transform());
  controller().SelectNextObject();
  EXPECT_EQ(controller().FollowedObject(), &c->transform());
  controller().SelectNextObject();
  EXPECT_EQ(controller().FollowedObject(), &a->transform());
  controller().SelectPreviousObject();
  EXPECT_EQ(controller().FollowedObject(), &c->transform());
  controller().SelectPreviousObject();
  EXPECT_EQ(controller().FollowedObject(), &b->transform());

  // This clears the scene, so a, b and c must not be used from here on. With one body, both
  // directions wrap onto that same body.
  const auto single = bodies({100.0f});
  controller().FollowObject(&single[0]->transform());
  controller().SelectNextObject();
  controller().SelectPreviousObject();
  EXPECT_EQ(controller().FollowedObject(), &single[0]->transform());
}

TEST_F(NavigationTest, ARightClickPicksTheBodyOrClearsTheFollowingOnTheSurface) {
  const auto made = bodies({1000.0f});
  GravityForce* body = made[0];
  const Vec2 onBody = screenOf(body->transform().position());
  // Press and release each get their own frame, so the game sees both changes of the button.
  auto rightClick = [&](Vec2 at) {
    input().setPointer(at);
    input().pressButton(1);
    game.frame();
    input().releaseButton(1);
    game.frame();
  };
  rightClick(onBody);
  EXPECT_EQ(controller().FollowedObject(), &body->transform());
  EXPECT_TRUE(infoPanel().activeSelf());
  EXPECT_TRUE(shown(controller().deleteSelectedButton));

  rightClick(onBody + Vec2{200.0f, 150.0f});
  EXPECT_EQ(controller().FollowedObject(), nullptr);
  EXPECT_TRUE(infoPanel().activeSelf()) << "the panel keeps the last body";
  EXPECT_FALSE(shown(controller().deleteSelectedButton));

  controller().FollowObject(&body->transform());
  // Default arguments carry no object under the pointer. That differs from a click on the surface,
  // which does clear the following, so all three handlers must leave the selection as it is.
  const InputArgs nothing;
  controller().HandleOnRightTapDown(&nothing);
  controller().HandleOnRightTap(&nothing);
  controller().HandleOnRightTapUp(&nothing);
  EXPECT_EQ(controller().FollowedObject(), &body->transform()) << "nothing under the pointer: ignored";
}

TEST_F(NavigationTest, ARightButtonPanKeepsTheSelectionWhileHeldAndPicksAtTheRelease) {
  const auto made = bodies({1000.0f});
  GravityForce* body = made[0];
  controller().FollowObject(&body->transform());
  game.frame();
  auto* follower = accretion::FollowObjectBehaviour::Instance();
  ASSERT_TRUE(follower->enabled());
  const Vec2 onBody = screenOf(body->transform().position());
  input().setPointer(onBody);
  input().pressButton(1);
  // This frame handles the press with the pointer at rest, so the position stored next is where
  // the pan begins.
  game.frame();
  const Vec3 before = world().transform().position();
  for (int step = 1; step <= 4; ++step) {
    input().setPointer(onBody + Vec2{5.0f * static_cast<float>(step), 0.0f});
    game.frame();
    EXPECT_EQ(controller().CameraState(), InputInterface::CameraMode::FreeCamera);
    EXPECT_FALSE(follower->enabled());
    EXPECT_EQ(controller().FollowedObject(), &body->transform()) << "the selection stays while held";
  }
  const Vec3 after = world().transform().position();
  // Four steps of 5 pixels make 20. Each pixel moves the camera by zoom * field of view / 20000 =
  // 100 * 60 / 20000 = 0.3 units, so the shift is 6.
  EXPECT_NEAR(after.x - before.x, 20.0f * 100.0f * 60.0f / 20000.0f, 1e-3f);
  EXPECT_NEAR(after.z - before.z, 0.0f, 1e-4f);
  // The pointer leaves the body before the button is released, because the pick uses the position
  // at the release. Released on the body, this would not test the clearing.
  input().setPointer(onBody + Vec2{300.0f, 0.0f});
  input().releaseButton(1);
  game.frame();
  EXPECT_EQ(controller().FollowedObject(), nullptr) << "released over the surface";
}

TEST_F(NavigationTest, PanningMovesTheCameraWithThePointerScaledByZoomAndFieldOfView) {
  struct Case {
    Vec2 move;
    float zoom;
    Vec3 shift;
  };
  // Screen x moves the camera along world x and screen y along world z. At zoom 100 a pixel is 0.3
  // units, so -20 pixels give -6; at zoom 50 it is 0.15, so 10 pixels give 1.5.
  for (const Case& c : {Case{{10, 0}, 100, {3, 0, 0}}, Case{{0, -20}, 100, {0, 0, -6}}, Case{{10, 10}, 50, {1.5f, 0, 1.5f}}}) {
    world().orthographicSize = c.zoom;
    input().setPointer({600.0f, 400.0f});
    // Marks the pointer position that DragCamera measures from, so it has to run before the
    // pointer moves. No frame runs in between, which leaves these two calls as the only cause of
    // the shift.
    controller().StartDraggingCamera();
    const Vec3 before = world().transform().position();
    input().setPointer(Vec2{600.0f, 400.0f} + c.move);
    controller().DragCamera();
    const Vec3 moved = world().transform().position() - before;
    EXPECT_NEAR(glm::distance(moved, c.shift), 0.0f, 1e-4f) << "move " << c.move.x << ", " << c.move.y;
    // deltaMov keeps the raw pointer movement in pixels, before the scaling by zoom and field of
    // view.
    EXPECT_EQ(controller().deltaMov, (Vec3{c.move.x, c.move.y, 0.0f}));
  }
  EXPECT_EQ(controller().CameraState(), InputInterface::CameraMode::FreeCamera);
}

TEST_F(NavigationTest, TheDeleteKeyUndoesTheLastCreationInTheEditViewOnly) {
  game.clearBodies();
  controller().SelectPencil(accretion::Pencils::Rocky);
  // Creates a body by raising the event that ends a drawing gesture, with the controller as
  // sender, so creation takes the event path instead of the fixture's createBody.
  auto spawn = [&](Vec3 at) {
    EventArgs gesture;
    gesture.sender = controller().gameObject();
    gesture.initialPosition = at;
    accretion::EventManager::TriggerOnVectorUp(&gesture);
  };
  spawn({0.0f, 0.0f, 0.0f});
  spawn({80.0f, 0.0f, 0.0f});
  ASSERT_EQ(game.registry().objects.size(), 2u);
  // Kept only to compare addresses later. The body is destroyed by the second key press, so this
  // pointer must not be dereferenced after it.
  GravityForce* last = game.registry().objects.back().get();

  controller().ToggleViewCameraFullScreen();
  input().pressKey(platform::Key::Delete);
  game.frame();
  // The key has to be released and a frame run, so that the later press counts as a new one.
  input().releaseKey(platform::Key::Delete);
  game.frame();
  EXPECT_EQ(game.registry().objects.size(), 2u) << "ignored in the view";

  controller().ToggleViewCameraFullScreen();
  // Clears the reports of the setup, since the last check compares the whole list and allows only
  // the one from this key press.
  game.analytics().clear();
  input().pressKey(platform::Key::Delete);
  game.frame();
  input().releaseKey(platform::Key::Delete);
  EXPECT_EQ(game.registry().objects.size(), 1u);
  EXPECT_TRUE(std::none_of(game.registry().objects.begin(), game.registry().objects.end(),
                           [&](const auto& body) { return body.get() == last; }));
  EXPECT_EQ(game.analytics().names(), std::vector<std::string>{"DestroyLast"});
}

TEST_F(NavigationTest, DeletingTheFollowedBodyEndsTheFollowing) {
  // The two counts cover both sides of the arrow rule: from three bodies two remain and the arrows
  // stay, from two only one remains and they disappear.
  for (const size_t count : {3u, 2u}) {
    std::vector<GravityForce*> made = count == 3 ? bodies({100.0f, 200.0f, 300.0f}) : bodies({100.0f, 200.0f});
    controller().FollowObject(&made[1]->transform());
    // Shows the arrows beforehand, so that finding them hidden in the case of two bodies is the
    // work of the deletion.
    controller().SetActiveArrows(true);
    ASSERT_TRUE(shown(controller().deleteSelectedButton));
    game.analytics().clear();
    controller().DestroyFollowed();
    SCOPED_TRACE(std::to_string(count) + " bodies");
    EXPECT_EQ(controller().FollowedObject(), nullptr);
    EXPECT_FALSE(shown(controller().deleteSelectedButton));
    EXPECT_EQ(shown(controller().leftArrow), count - 1 > 1);
    EXPECT_EQ(shown(controller().rightArrow), count - 1 > 1);
    EXPECT_FALSE(infoPanel().activeSelf());
    EXPECT_EQ(game.registry().objects.size(), count - 1);
    EXPECT_EQ(game.analytics().names(), std::vector<std::string>{"Destroy Selected Object"});
  }
  // One body is left from the last round and nothing is followed, so the call must remove nothing
  // yet still send its report.
  const size_t left = game.registry().objects.size();
  controller().DestroyFollowed();
  EXPECT_EQ(game.registry().objects.size(), left) << "nothing followed: only the report";
  EXPECT_EQ(game.analytics().names().back(), "Destroy Selected Object");
}

TEST_F(NavigationTest, AMergerRefreshesTheInfoOfTheFollowedSurvivor) {
  // Whichever of the two was followed, the following must end on the heavy body: it either stays
  // there or passes over from the absorbed one.
  for (const bool followHeavy : {true, false}) {
    SCOPED_TRACE(followHeavy ? "the survivor was followed" : "the absorbed body was followed");
    game.clearBodies();
    GravityForce* heavy = game.createBody(1000.0f, {0.0f, 0.0f, 0.0f});
    // Too light to pull: the heavy body stays put and they still touch after the first step.
    GravityForce* light = game.createBody(30.0f, {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(heavy && light);
    controller().FollowObject(followHeavy ? &heavy->transform() : &light->transform());
    game.frames(3);
    ASSERT_EQ(game.registry().objects.size(), 1u) << "they touched and merged";
    EXPECT_EQ(controller().FollowedObject(), &heavy->transform());
    EXPECT_TRUE(infoPanel().activeSelf());
    EXPECT_EQ(infoData(), InputInterface::infoText(heavy->gameObject()));
    // The panel must show the sum 1000 + 30, so text written before the merger would fail here.
    EXPECT_NE(infoData().find("Mass: 1030E+26 Kg"), std::string::npos) << infoData();
  }
}

TEST_F(NavigationTest, TheInfoTextGivesCategoryMassAndDiameter) {
  game.clearBodies();
  GravityForce* body = game.createBody(2.5f, Vec3{0.0f}, Vec3{0.0f}, "Pebble");
  ASSERT_NE(body, nullptr);
  // Fixes the diameter the text reports: a scale of 0.6 reads as 12000 Km, which is 20000 Km per
  // unit of scale.
  body->transform().setLocalScale(Vec3{0.6f});
  const std::string tier = body->skin->getTierName();
  ASSERT_FALSE(tier.empty());
  const std::string expected = "Category: " + tier + "\nMass: 2.5E+26 Kg\nDiameter: 12000 Km";
  EXPECT_EQ(InputInterface::infoText(body->gameObject()), expected);
  // Following must put the same text in the panel as infoText builds, while the name goes to a
  // separate field.
  controller().FollowObject(&body->transform());
  EXPECT_EQ(infoData(), expected);
  EXPECT_EQ(accretion::ObjectDataPanel::Instance()->objectName->text(), "Pebble");
}

TEST_F(NavigationTest, FollowingNothingIsLoggedAndClearsThePanel) {
  // Emptied first so that the error found below can only come from this call.
  game.log().clear();
  controller().FollowObject(nullptr);
  EXPECT_TRUE(game.log().contains(platform::LogLevel::Error, "following object null"));
  EXPECT_EQ(controller().CameraState(), InputInterface::CameraMode::FollowingObject);
  EXPECT_FALSE(infoPanel().activeSelf());
  EXPECT_TRUE(shown(controller().deleteSelectedButton));
  // The null target reaches the orbit camera and the follower as well, so neither keeps pointing
  // at an earlier body.
  EXPECT_FALSE(orbit().lookAtThis);
  EXPECT_EQ(accretion::FollowObjectBehaviour::Instance()->getFollowedObject(), nullptr);
}

}  // namespace
