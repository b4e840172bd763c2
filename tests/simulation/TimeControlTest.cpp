// Time control (pause, normal, fast-forward, background) and the scene
// switches (grid, fixed step) of the main scene.
#include "SimulationKit.hpp"

#include "appearance/GridWarpForce.hpp"
#include "appearance/TrailController.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/WarpGrid.hpp"
#include "simulation/TimeControl.hpp"

#include <gmock/gmock.h>

namespace simulation_tests {
namespace {

using accretion::GravityForce;
using accretion::TimeControl;
using testing::ElementsAre;

// Presses the main scene's time buttons through their methods and checks what they leave behind:
// the clock's time scale, the lit marker, the fixed step and the log. The fixture reduces the
// marker list to one flag per marker and compares it with the flags expected for a single marker,
// so one comparison checks the right marker and the darkness of the others. Two derived fixtures
// add a table of fixed steps and access to the warp grid. Effects that need the scene to move on,
// such as destroying an object, are checked after running a frame.
class TimeControlTest : public EmptyWorld {
 protected:
  TimeControl& time() { return game.timeControl(); }
  float scale() { return game.app().time().timeScale(); }
  // Which markers are shown, in the order of the time buttons' list.
  std::vector<bool> shown() {
    std::vector<bool> flags;
    for (const auto& icon : time().selectedIcons) flags.push_back(icon->activeSelf());
    return flags;
  }
  // Markers are matched by identity, in the same order as shown(). A marker that is not in the
  // list gives all false, which would equal shown() with every marker dark.
  std::vector<bool> only(const platform::Ref<platform::SceneObject>& marker) {
    std::vector<bool> flags;
    for (const auto& icon : time().selectedIcons) flags.push_back(icon == marker);
    return flags;
  }
};

TEST_F(TimeControlTest, TheSceneStartsAtNormalSpeedWithTheStartMarker) {
  EXPECT_EQ(scale(), 1.0f);
  EXPECT_EQ(shown(), only(time().selectedStart));
  EXPECT_EQ(game.app().time().fixedDeltaTime(), 0.01f);
}

TEST_F(TimeControlTest, FastForwardCyclesThroughFourSpeeds) {
  std::vector<float> speeds;
  // Six presses go once through the four speeds and two further, so both the wrap from 12 to 2 and
  // the normal step after it are seen.
  for (int press = 0; press < 6; ++press) {
    time().NextFastForward();
    speeds.push_back(scale());
    EXPECT_EQ(shown(), only(time().selectedFwd));
  }
  EXPECT_THAT(speeds, ElementsAre(2.0f, 4.0f, 8.0f, 12.0f, 2.0f, 4.0f));
}

TEST_F(TimeControlTest, PauseOrNormalSpeedRestartTheFastForwardAtTwo) {
  time().NextFastForward();
  // The second press reaches 4, so a cycle that merely resumed after the pause would give 8
  // instead of the expected 2.
  time().NextFastForward();
  time().PauseTime();
  EXPECT_EQ(scale(), 0.0f);
  EXPECT_EQ(shown(), only(time().selectedPause));
  time().NextFastForward();
  EXPECT_EQ(scale(), 2.0f);
  // Leaves 2 for 4 again, so that ResetTime has to restart the cycle as well.
  time().NextFastForward();
  time().ResetTime();
  EXPECT_EQ(scale(), 1.0f);
  EXPECT_EQ(shown(), only(time().selectedNormal));
  time().NextFastForward();
  EXPECT_EQ(scale(), 2.0f);
}

TEST_F(TimeControlTest, PausingAStoppedClockChangesNothing) {
  time().NextFastForward();
  time().PauseTime();
  // Darkens the markers and sets the index by hand after the first pause. A second pause that did
  // its work again would light the pause marker, so the dark list and the kept 3 show that it
  // returned early.
  time().DeselectAll();
  time().currentFastForward = 3;
  time().PauseTime();
  EXPECT_EQ(scale(), 0.0f);
  EXPECT_EQ(shown(), std::vector<bool>(time().selectedIcons.size(), false)) << "markers untouched";
  EXPECT_EQ(time().currentFastForward, 3);
}

TEST_F(TimeControlTest, AStoppedClockRunsNoPhysicsStep) {
  GravityForce& a = body(5000.0f, {0.0f, 0.0f, 0.0f});
  // The second body gives the first something to be attracted to; without it, a zero velocity
  // would prove nothing.
  body(5000.0f, {100.0f, 0.0f, 0.0f});
  time().PauseTime();
  // Read after the pause, so that only steps run during the five frames can change it.
  const int64_t steps = game.app().time().physicsStepCount();
  game.frames(5);
  EXPECT_EQ(game.app().time().physicsStepCount(), steps);
  EXPECT_EQ(velocityOf(a), Vec3(0.0f));
}

TEST_F(TimeControlTest, TheBackgroundStopsTimeAndTheForegroundLeavesItStopped) {
  // Three presses give 2, 4, then 8: a speed that differs from both normal and stopped, so a wrong
  // restore to either would show.
  for (int press = 0; press < 3; ++press) time().NextFastForward();
  ASSERT_EQ(scale(), 8.0f);
  game.app().setPaused(true);
  EXPECT_EQ(scale(), 0.0f);
  EXPECT_EQ(shown(), only(time().selectedPause));
  game.app().setPaused(false);
  // Runs a frame after the return, so that a restart during the next update would be caught too.
  game.frame();
  EXPECT_EQ(scale(), 0.0f);
  EXPECT_EQ(shown(), only(time().selectedPause));
}

TEST_F(TimeControlTest, TheEndOfTheSceneRestoresNormalSpeed) {
  time().NextFastForward();
  ASSERT_EQ(scale(), 2.0f);
  game.scene().destroy(time().gameObject());
  // Destruction takes effect at the end of a frame. The scale is then read from the application's
  // clock, which outlives the destroyed object.
  game.frame();
  EXPECT_EQ(scale(), 1.0f);
}

// One row of the step table: the step requested, the step the clock then uses and the exact log
// text.
struct StepCase {
  float asked;
  float inForce;
  const char* logged;
};

class FixedStepTest : public TimeControlTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepTest, TheStepIsClampedAndLogged) {
  // Starting the scene has already logged a fixed step; without clearing, the count of one below
  // would fail.
  game.log().clear();
  game.settings().SetFixedTimeStep(GetParam().asked);
  EXPECT_EQ(game.app().time().fixedDeltaTime(), GetParam().inForce);
  ASSERT_EQ(game.log().entries().size(), 1u);
  EXPECT_EQ(game.log().entries()[0].level, platform::LogLevel::Info);
  EXPECT_EQ(game.log().entries()[0].text, GetParam().logged);
}

// The rows cover a step below the range (0.005 becomes 0.01), one above it (0.2 becomes 0.05), one
// inside it and the lower limit itself.
INSTANTIATE_TEST_SUITE_P(Steps, FixedStepTest,
                         ::testing::Values(StepCase{0.005f, 0.01f, "Set Fixed TimeStep 0.01"},
                                           StepCase{0.2f, 0.05f, "Set Fixed TimeStep 0.05"},
                                           StepCase{0.03f, 0.03f, "Set Fixed TimeStep 0.03"},
                                           StepCase{0.01f, 0.01f, "Set Fixed TimeStep 0.01"}));

TEST_F(TimeControlTest, StartingTheSceneSetsAStepOfOneHundredth) {
  EXPECT_EQ(game.log().count(platform::LogLevel::Info, "Set Fixed TimeStep "), 1u);
  EXPECT_TRUE(game.log().contains(platform::LogLevel::Info, "Set Fixed TimeStep 0.01"));
}

TEST_F(TimeControlTest, TheTrailSwitchStopsAndRestartsTheTrail) {
  body(500.0f, {0.0f, 0.0f, 0.0f});  // the first body: followed, with a trail
  accretion::TrailController& trail = *game.settings().trail;
  ASSERT_TRUE(trail.enabled());
  game.settings().SetEnableTrail(false);
  EXPECT_FALSE(game.settings().enableTrail);
  EXPECT_FALSE(trail.enabled());
  game.settings().SetEnableTrail(true);
  EXPECT_TRUE(game.settings().enableTrail);
  EXPECT_TRUE(trail.enabled());
}

class GridSwitchTest : public TimeControlTest {
 protected:
  platform::SceneObject& grid() { return *game.settings().warpGrid; }
};

TEST_F(GridSwitchTest, TurningTheGridOffAndOnStopsAndRestartsEveryPush) {
  GravityForce& a = body(500.0f, {0.0f, 0.0f, 0.0f});
  GravityForce& b = body(9000.0f, {300.0f, 0.0f, 0.0f});
  // Lets the new bodies run a frame before their pushes are checked; the events recorded so far
  // are then dropped, so that only the switch's own event is compared.
  game.frame();
  ASSERT_TRUE(a.gridWarpForce->enabled());
  bus.entries.clear();

  game.settings().SetEnableGrid(false);
  EXPECT_FALSE(grid().activeSelf());
  EXPECT_THAT(bus.entries, ElementsAre("GridDisabled"));
  EXPECT_FALSE(a.gridWarpForce->enabled());
  EXPECT_FALSE(b.gridWarpForce->enabled());
  // A further frame shows that the bodies' own updates do not switch the pushes on again.
  game.frame();
  EXPECT_FALSE(a.gridWarpForce->enabled());

  // Drops the stored grid by hand, so that the check after switching on passes only if the push
  // looks the grid up anew.
  a.gridWarpForce->m_WarpGrid.reset();
  bus.entries.clear();
  game.settings().SetEnableGrid(true);
  EXPECT_TRUE(grid().activeSelf());
  EXPECT_THAT(bus.entries, ElementsAre("GridEnabled"));
  EXPECT_TRUE(a.gridWarpForce->enabled());
  EXPECT_TRUE(b.gridWarpForce->enabled());
  EXPECT_EQ(a.gridWarpForce->m_WarpGrid.get(), grid().getComponent<platform::WarpGrid>()) << "found again";
  game.frame();
  EXPECT_TRUE(a.gridWarpForce->enabled());
}

TEST_F(GridSwitchTest, APushWhoseGridIsGoneSwitchesItselfOff) {
  GravityForce& a = body(500.0f, {0.0f, 0.0f, 0.0f});
  game.frame();
  ASSERT_TRUE(a.gridWarpForce->enabled());
  game.scene().destroy(grid());
  game.frame();  // the grid goes at the end of this frame
  game.frame();  // the push finds it gone
  EXPECT_FALSE(a.gridWarpForce->enabled());
}

TEST_F(GridSwitchTest, ABodyMadeWhileTheGridIsOffDoesNotPush) {
  game.settings().SetEnableGrid(false);
  GravityForce& a = body(500.0f, {0.0f, 0.0f, 0.0f});
  game.frame();
  EXPECT_FALSE(a.gridWarpForce->enabled());
  game.settings().SetEnableGrid(true);
  game.frame();
  EXPECT_TRUE(a.gridWarpForce->enabled());
  EXPECT_TRUE(a.gridWarpForce->m_WarpGrid);
}

}  // namespace
}  // namespace simulation_tests
