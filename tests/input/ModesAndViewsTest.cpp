// The interaction controller's input mode, view mode and the commands of the
// interface buttons.
#include "support/GameFixture.hpp"
#include "support/TestApp.hpp"

#include "foundation/EventManager.hpp"
#include "input/FollowObjectBehaviour.hpp"
#include "input/InputInterface.hpp"
#include "input/ViewCamera.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "scenes/MainScene.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "ui/AnimatedPanelsManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using accretion::EventArgs;
using accretion::EventManager;
using accretion::GravityForce;
using accretion::InputInterface;
using platform::Rect;
using platform::Vec3;
using testing_support::GameFixture;
using testing_support::TestApp;
using Mode = InputInterface::InputMode;
using View = InputInterface::ViewMode;

// Writes down the bus events the controller raises.
class BusLog final : public platform::Component {
  ACCRETION_COMPONENT(BusLog)

 public:
  // Counts the calls alone, so a test can tell "the mode was applied again" (no change in the
  // count) from "the mode changed" (one more).
  int modeChanges = 0;
  // One entry per follow event, in order, true when following starts and false when it ends. Tests
  // compare the whole vector, so an extra or repeated event fails as surely as a missing one.
  std::vector<bool> follows;

  void onModeChange(const EventArgs*) { ++modeChanges; }
  void onFollow(bool follow) { follows.push_back(follow); }

 protected:
  // The events are static members of EventManager, not part of a scene, so each add here needs its
  // matching remove in onDestroy. Without that, an event raised in a later test could still reach
  // a destroyed component.
  void onCreate() override {
    EventManager::OnChangeInputMode.add(*this, &BusLog::onModeChange);
    EventManager::OnFollowObject.add(*this, &BusLog::onFollow);
  }
  void onDestroy() override {
    EventManager::OnChangeInputMode.remove(*this, &BusLog::onModeChange);
    EventManager::OnFollowObject.remove(*this, &BusLog::onFollow);
  }
};

// std::count returns a signed difference; the cast lets callers compare the result with unsigned
// literals such as 1u.
size_t countOf(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

// The controller computes its rects in floats, so exact equality would be too strict. 1e-4 of a
// 1280 pixel width is about 0.13 pixels, still far below a visible shift.
bool near(const Rect& a, const Rect& b) {
  return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.width - b.width) < 1e-4f &&
         std::abs(a.height - b.height) < 1e-4f;
}

// Rects are fractions of the screen with y growing upwards. The thumbnail below touches the upper
// right corner, hence x = 1 - 0.1875 = 0.8125 and y = 1 - 0.25 = 0.75.
const Rect kFull{0.0f, 0.0f, 1.0f, 1.0f};
// 720 x 0.25 x 4/3 / 1280 = 0.1875 of the width, a quarter of the height.
const Rect kThumbnail{0.8125f, 0.75f, 0.1875f, 0.25f};

class ModesTest : public ::testing::Test {
 protected:
  // The log joins a scene that is already built, and the analytics are emptied last, so the tests
  // count only what they cause themselves. ModesStartTest looks at the start-up itself and
  // therefore does not use this fixture.
  explicit ModesTest(GameFixture::Options options = {}) : game(options) {
    bus = &game.scene().createObject("busLog").addComponent<BusLog>();
    game.analytics().clear();
  }
  InputInterface& controller() { return game.controller(); }
  platform::Camera& worldCamera() { return *controller().mainCamera; }
  platform::Camera& gridCamera() { return *controller().gridCamera; }
  platform::Camera& orbitCamera() { return *controller().viewCamera->myCamera; }
  // True only when the panel exists, is active with all its parents and has its animator's Open
  // flag set. False does not say which of these failed, so tests that care about the flag itself
  // read the animator directly.
  bool open(const char* panel) {
    platform::SceneObject* object = game.scene().findObjectIncludingInactive(panel);
    return object && object->activeInHierarchy() && object->getComponent<platform::Animator>()->getBool("Open");
  }
  size_t reported(const std::string& name) { return countOf(game.analytics().names(), name); }
  // The world and grid cameras share the full screen, the grid one depth step below the world (-6
  // under -5), while the orbit thumbnail at 10 ranks above both.
  void expectEditLayout() {
    EXPECT_TRUE(near(worldCamera().rect, kFull));
    EXPECT_TRUE(near(gridCamera().rect, kFull));
    EXPECT_TRUE(near(orbitCamera().rect, kThumbnail));
    EXPECT_FLOAT_EQ(orbitCamera().depth, 10.0f);
    EXPECT_FLOAT_EQ(worldCamera().depth, -5.0f);
    EXPECT_FLOAT_EQ(gridCamera().depth, -6.0f);
  }
  // The mirror image of the edit layout: the orbit camera fills the screen at the lowest depth,
  // and the world and grid cameras share the thumbnail, the grid still below the world (-2 under
  // 0).
  void expectViewLayout() {
    EXPECT_TRUE(near(orbitCamera().rect, kFull));
    EXPECT_TRUE(near(worldCamera().rect, kThumbnail));
    EXPECT_TRUE(near(gridCamera().rect, kThumbnail));
    EXPECT_FLOAT_EQ(worldCamera().depth, 0.0f);
    EXPECT_FLOAT_EQ(gridCamera().depth, -2.0f);
    EXPECT_FLOAT_EQ(orbitCamera().depth, -5.0f);
  }

  GameFixture game;
  // Not owned: the component belongs to an object in the game's scene.
  BusLog* bus = nullptr;
};

TEST(ModesStartTest, TheSceneStartsInTheEditViewWithEditControl) {
  { GameFixture loadsTheAssets; }
  // Filled in by the scene builder below, which captures it by reference, so it is declared before
  // the application that runs the builder.
  BusLog* early = nullptr;
  TestApp test(std::vector<platform::SceneEntry>{{"main",
                                                  [&early](platform::Scene& scene) {
                                                    // Made first, so it hears the controller's creation.
                                                    early = &scene.createObject("early").addComponent<BusLog>();
                                                    accretion::buildMainScene(scene, GameFixture::assets());
                                                  }}},
               0);
  test.frame();
  auto* controller = test.scene().findObjectOfType<InputInterface>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->inputMode(), Mode::EditControl);
  EXPECT_EQ(controller->ViewState(), View::Edit);
  // The listener was there before the main scene was built, so zero means that entering the first
  // mode raises no change event.
  EXPECT_EQ(early->modeChanges, 0);
  EXPECT_TRUE(near(controller->mainCamera->rect, kFull));
  EXPECT_TRUE(near(controller->viewCamera->myCamera->rect, kThumbnail));
  EXPECT_FLOAT_EQ(controller->viewCamera->myCamera->depth, 10.0f);
  EXPECT_EQ(controller->gridCamera->backgroundColor, controller->editModeBackgroundColor);
  EXPECT_TRUE(test.scene().findObject("pencilsPanel")->getComponent<platform::Animator>()->getBool("Open"));
  EXPECT_FALSE(test.scene().findObjectIncludingInactive("cameraPanel")->getComponent<platform::Animator>()->getBool("Open"));
  EXPECT_EQ(countOf(test.analytics().names(), "Enable Editor Mode"), 1u);
  EXPECT_EQ(countOf(test.analytics().names(), "Enable 3D View Mode"), 0u);
  // The log line rounds to two decimals: 0.8125 appears as 0.81 and 0.1875 as 0.19.
  EXPECT_TRUE(test.log().contains(platform::LogLevel::Info, "(x:0.81, y:0.75, width:0.19, height:0.25)"));
  EXPECT_FALSE(test.scene().findObjectIncludingInactive("arrowController")->activeSelf());
}

TEST_F(ModesTest, EditControlAgainReappliesItsPanelAndColourWithoutAModeChange) {
  // A colour that belongs to neither mode. Without it the background would already match and the
  // check could not tell whether the call had set it again.
  gridCamera().backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};
  controller().SetInputModeAsEdit();
  EXPECT_EQ(gridCamera().backgroundColor, controller().editModeBackgroundColor);
  EXPECT_TRUE(open("pencilsPanel"));
  EXPECT_EQ(bus->modeChanges, 0);
  EXPECT_EQ(reported("SetInputModeAsEdit"), 1u);
}

TEST_F(ModesTest, CameraControlOpensTheCameraPanelAndTogglingReturns) {
  controller().SetInputModeAsCamera();
  EXPECT_EQ(controller().inputMode(), Mode::CameraControl);
  EXPECT_EQ(gridCamera().backgroundColor, controller().camModeBackgroundColor);
  EXPECT_TRUE(open("cameraPanel"));
  EXPECT_FALSE(game.scene().findObjectIncludingInactive("pencilsPanel")->getComponent<platform::Animator>()->getBool("Open"));
  EXPECT_EQ(bus->modeChanges, 1);
  EXPECT_EQ(reported("SetInputModeAsFreeCamera"), 1u);

  // A repeated call is still reported to the analytics, while the bus event is raised only on a
  // real change.
  controller().SetInputModeAsCamera();
  EXPECT_EQ(bus->modeChanges, 1) << "no change, no event";
  EXPECT_EQ(reported("SetInputModeAsFreeCamera"), 2u);

  game.analytics().clear();
  controller().ToggleInputModes();
  EXPECT_EQ(controller().inputMode(), Mode::EditControl);
  EXPECT_EQ(gridCamera().backgroundColor, controller().editModeBackgroundColor);
  EXPECT_EQ(bus->modeChanges, 2);
  controller().ToggleInputModes();
  EXPECT_EQ(controller().inputMode(), Mode::CameraControl);
  EXPECT_EQ(bus->modeChanges, 3);
  EXPECT_TRUE(game.analytics().names().empty()) << "toggling reports nothing";
}

TEST_F(ModesTest, TheViewModeWithoutBodiesSwapsTheCamerasAndFollowsNothing) {
  game.clearBodies();
  // Removing the bodies may itself raise follow events; emptying the list leaves only those of the
  // view change.
  bus->follows.clear();
  game.log().clear();
  controller().ToggleViewCameraFullScreen();
  EXPECT_EQ(controller().ViewState(), View::View);
  expectViewLayout();
  EXPECT_EQ(controller().FollowedObject(), nullptr);
  EXPECT_TRUE(bus->follows.empty());
  EXPECT_EQ(game.log().count(platform::LogLevel::Error, ""), 0u);
  EXPECT_FALSE(open("pencilsPanel"));
  EXPECT_FALSE(open("cameraPanel"));
  EXPECT_EQ(reported("Enable 3D View Mode"), 1u);
}

TEST_F(ModesTest, TheViewModeFollowsTheLargestBodyWhenNothingIsFollowed) {
  game.clearBodies();
  game.createBody(300.0f, {-60.0f, 0.0f, 0.0f});
  // The largest body is neither the first nor the last created, so picking by position instead of
  // size would fail.
  GravityForce* largest = game.createBody(4000.0f, {60.0f, 0.0f, 0.0f});
  game.createBody(800.0f, {0.0f, 0.0f, 60.0f});
  // The view mode picks a body only when none is followed, so any following left from the set-up
  // has to end first. The list is cleared after it to drop that event.
  controller().UnFollowObject();
  bus->follows.clear();
  controller().ToggleViewCameraFullScreen();
  EXPECT_EQ(controller().FollowedObject(), &largest->transform());
  EXPECT_EQ(bus->follows, std::vector<bool>{true});
  EXPECT_EQ(controller().viewCamera->lookAtThis.get(), &largest->transform());

  // With a body followed, the view keeps it.
  GravityForce* small = game.registry().objects.front().get();
  // Leave the view mode, follow another body, then enter again: the choice of a body is tested at
  // the moment of entering.
  controller().ToggleViewCameraFullScreen();
  controller().FollowObject(&small->transform());
  controller().ToggleViewCameraFullScreen();
  EXPECT_EQ(controller().FollowedObject(), &small->transform());
}

TEST_F(ModesTest, BackInTheEditViewTheCurrentModesPanelReopens) {
  controller().SetInputModeAsCamera();
  controller().ToggleViewCameraFullScreen();
  EXPECT_FALSE(open("cameraPanel"));
  controller().ToggleViewCameraFullScreen();
  EXPECT_EQ(controller().ViewState(), View::Edit);
  expectEditLayout();
  // The view mode closed both panels but left the input mode alone, so the camera panel comes back
  // and not the pencils panel.
  EXPECT_TRUE(open("cameraPanel"));
  EXPECT_FALSE(game.scene().findObjectIncludingInactive("pencilsPanel")->getComponent<platform::Animator>()->getBool("Open"));
  EXPECT_EQ(controller().inputMode(), Mode::CameraControl);
  EXPECT_EQ(reported("Enable Editor Mode"), 1u);
  EXPECT_EQ(reported("Enable 3D View Mode"), 1u);
}

class FullHdModesTest : public ModesTest {
 protected:
  // Also 16:9, so the thumbnail's fractions stay those of 1280 x 720 and only its pixel size
  // changes.
  FullHdModesTest() : ModesTest(GameFixture::Options{.screen = {1920, 1080}}) {}
};

TEST_F(FullHdModesTest, TheThumbnailIsAQuarterOfTheHeightAtFourToThreeInTheUpperRightCorner) {
  const Rect thumbnail = controller().getThumbnailCameraSize(0.25f, 1.3333334f);
  EXPECT_NEAR(thumbnail.width, 0.1875f, 1e-6f);
  EXPECT_NEAR(thumbnail.x + thumbnail.width, 1.0f, 1e-6f);
  EXPECT_NEAR(thumbnail.y + thumbnail.height, 1.0f, 1e-6f);
  controller().ToggleViewCameraFullScreen();
  // In the view mode the world camera is the thumbnail: 1080 / 4 = 270 high, 270 x 4/3 = 360 wide,
  // starting at 1920 - 360 = 1560 and 1080 - 270 = 810.
  const Rect pixels = worldCamera().pixelRect();
  EXPECT_NEAR(pixels.width, 360.0f, 1e-2f);
  EXPECT_NEAR(pixels.height, 270.0f, 1e-2f);
  EXPECT_NEAR(pixels.x, 1560.0f, 1e-2f);
  EXPECT_NEAR(pixels.y, 810.0f, 1e-2f);
  EXPECT_TRUE(game.log().contains(platform::LogLevel::Info, "(x:0.81, y:0.75, width:0.19, height:0.25)"));
}

// Upright, a quarter of the height would span most of the width; turning
// the phone re-places the thumbnail for the new screen, in either view.
TEST(UprightPhoneThumbnailTest, TheThumbnailTakesUnderHalfTheWidthAndFollowsTheScreenWhenThePhoneTurns) {
  GameFixture game(GameFixture::Options{.screen = {390, 844}});
  InputInterface& controller = game.controller();
  platform::Camera& orbit = *controller.viewCamera->myCamera;
  struct Expected {
    glm::ivec2 screen;
    float width;  // pixels, at 4:3 in the upper right corner
  };
  // Upright, a quarter of 844 at 4:3 would be 281 of 390 pixels wide, so the width is held to 45
  // %, 175.5 pixels. On its side, 390 / 4 x 4/3 gives 130 pixels. The third step returns to the
  // first size to show that nothing of the turned layout remains.
  for (const Expected& step : {Expected{{390, 844}, 0.45f * 390.0f}, Expected{{844, 390}, 0.25f * 390.0f * 4.0f / 3.0f},
                               Expected{{390, 844}, 0.45f * 390.0f}}) {
    SCOPED_TRACE(step.screen.x);
    game.backend().setScreenSize(step.screen);
    // The controller gets a frame to notice the new screen size before the rects are read.
    game.frame();
    // The thumbnail is the orbit camera in the edit view and the world camera in the view mode.
    // The second pass toggles back at its end, so each step starts in the edit view.
    for (const bool view : {false, true}) {
      if (view) controller.ToggleViewCameraFullScreen();
      const Rect pixels = (view ? *controller.mainCamera : orbit).pixelRect();
      EXPECT_NEAR(pixels.width, step.width, 0.01f);
      EXPECT_NEAR(pixels.height, step.width * 0.75f, 0.01f);
      EXPECT_NEAR(pixels.x + pixels.width, static_cast<float>(step.screen.x), 0.01f);
      EXPECT_NEAR(pixels.y + pixels.height, static_cast<float>(step.screen.y), 0.01f);
      if (view) controller.ToggleViewCameraFullScreen();
    }
  }
}

TEST_F(ModesTest, ClearingAllStopsTheTrackingAndEndsTheFollowing) {
  // The scene must start with a body followed, or there would be nothing for ClearAll to end.
  ASSERT_NE(controller().FollowedObject(), nullptr);
  auto* follower = accretion::FollowObjectBehaviour::Instance();
  ASSERT_TRUE(follower && follower->enabled());
  bus->follows.clear();
  controller().ClearAll();
  EXPECT_EQ(controller().CameraState(), InputInterface::CameraMode::FreeCamera);
  EXPECT_FALSE(follower->enabled());
  EXPECT_EQ(follower->getFollowedObject(), nullptr);
  EXPECT_EQ(controller().FollowedObject(), nullptr);
  // Exactly one event, although both the follower and the controller let go of the body.
  EXPECT_EQ(bus->follows, std::vector<bool>{false});
  EXPECT_TRUE(game.registry().objects.empty());
  EXPECT_EQ(reported("ClearAll"), 1u);
  // Taken after ClearAll, so the frames that follow show whether anything still moves the camera.
  const Vec3 camera = worldCamera().transform().position();
  game.frames(5);
  EXPECT_EQ(worldCamera().transform().position(), camera) << "the world camera stays where it is";
}

TEST_F(ModesTest, TheAboutPopupTogglesAndReports) {
  platform::SceneObject* about = controller().aboutPopUp.get();
  ASSERT_NE(about, nullptr) << "the controller knows the about popup";
  ASSERT_FALSE(about->activeSelf());
  controller().ToggleAboutPopup();
  // This popup switches its object on and off at once, unlike the settings popup, which stays
  // active until its closing animation has ended.
  EXPECT_TRUE(about->activeSelf());
  controller().ToggleAboutPopup();
  EXPECT_FALSE(about->activeSelf());
  EXPECT_EQ(game.analytics().names(), (std::vector<std::string>{"ToggleAboutPopup", "ToggleAboutPopup"}));
}

TEST_F(ModesTest, TheSettingsPopupOpensAndClosesThroughItsManager) {
  platform::SceneObject* settings = controller().settingsPopUp.get();
  ASSERT_NE(settings, nullptr);
  ASSERT_FALSE(settings->activeSelf());
  controller().ToggleSettingsPopup();
  EXPECT_TRUE(settings->activeSelf());
  EXPECT_TRUE(settings->getComponent<platform::Animator>()->getBool("Open"));
  // Gives the opening animation time to play before the popup is closed.
  game.frames(30);
  controller().ToggleSettingsPopup();
  // The flag drops at once; the object itself is checked only after more frames, when the
  // animation has had time to finish.
  EXPECT_FALSE(settings->getComponent<platform::Animator>()->getBool("Open"));
  game.frames(60);
  EXPECT_FALSE(settings->activeSelf()) << "deactivated once its animation has ended";
  EXPECT_EQ(game.analytics().names(), (std::vector<std::string>{"ToggleSettingsPopup", "ToggleSettingsPopup"}));
}

TEST_F(ModesTest, TheLinkOpensTheInformationAddress) {
  controller().GoToInfoUrl();
  // The test backend records the addresses it is asked to open, so the whole list can be compared:
  // one call, one address.
  EXPECT_EQ(game.backend().openedUrls(), std::vector<std::string>{controller().infoVideoUrl});
  EXPECT_EQ(game.analytics().names(), std::vector<std::string>{"GoToInfoUrl"});
}

}  // namespace
