// Bodies pushing the warp grid: the mass rule, the grid switch and the radius curve.
#include "support/GameFixture.hpp"

#include "appearance/GridWarpForce.hpp"
#include "platform/render/WarpGrid.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SceneSettings.hpp"

#include <gtest/gtest.h>

namespace {

using accretion::GravityForce;
using accretion::GridWarpForce;
using platform::Vec3;
using testing_support::GameFixture;

// Creates bodies of chosen mass in a running game and checks when their grid push is enabled, with
// what radius and strength, and whether the grid is really displaced. Each test starts with no
// bodies and a rebuilt grid, so a displacement can only come from the bodies it makes. Enabling is
// driven from two sides, the body's mass at creation and the grid switch in the settings, and the
// tests vary both.
class GridWarpTest : public ::testing::Test {
 protected:
  GridWarpTest() {
    game.clearBodies();
    if (platform::WarpGrid* warp = grid()) warp->rebuild();  // at rest, the start-up system's dents gone
  }
  static GridWarpForce& push(GravityForce* body) { return *body->gridWarpForce; }
  platform::WarpGrid* grid() {
    // Switching the grid off deactivates its object, so a search of active objects alone would
    // miss it.
    platform::SceneObject* object = game.scene().findObjectIncludingInactive("warpGrid");
    return object ? object->getComponent<platform::WarpGrid>() : nullptr;
  }

  GameFixture game;
};

TEST_F(GridWarpTest, AHeavyBodyPushesFromItsFirstFrameWithTheGridOn) {
  GravityForce* body = game.createBody(3000.0f, Vec3{0.0f});
  ASSERT_NE(body, nullptr);
  ASSERT_NE(grid(), nullptr);
  // A radius too small to reach any grid point would leave the grid flat even with a working push,
  // and the last check would fail for the wrong reason.
  ASSERT_GT(push(body).m_Radius, 10.0f) << "reaches the grid's points";
  // Creating the body must not dent the grid yet; the displacement belongs to the frame that
  // follows.
  EXPECT_FLOAT_EQ(grid()->largestDisplacement(), 0.0f);
  game.frame();
  EXPECT_TRUE(push(body).enabled());
  EXPECT_EQ(push(body).m_WarpGrid.get(), grid());
  EXPECT_FLOAT_EQ(push(body).m_ForceScale, 50.0f);
  EXPECT_GT(grid()->largestDisplacement(), 0.0f) << "dented in the first frame";
}

TEST_F(GridWarpTest, ALightBodyNeverPushesAtCreationWhateverTheSwitch) {
  GravityForce* body = game.createBody(30.0f, Vec3{0.0f});
  ASSERT_NE(body, nullptr);
  game.frames(5);
  EXPECT_FALSE(push(body).enabled());
  EXPECT_FLOAT_EQ(grid()->largestDisplacement(), 0.0f);

  // A later grid-on event switches it on, with the template's own strength and radius.
  const GridWarpForce defaults;
  game.settings().SetEnableGrid(true);
  // No frame runs between the switch and this check, so the switch must enable the push within the
  // call itself.
  EXPECT_TRUE(push(body).enabled());
  EXPECT_FLOAT_EQ(push(body).m_Radius, defaults.m_Radius);
  EXPECT_FLOAT_EQ(push(body).m_ForceScale, defaults.m_ForceScale);
}

TEST_F(GridWarpTest, ABodyMadeWithTheGridOffPushesOnlyOnceTheGridIsOn) {
  game.settings().SetEnableGrid(false);
  GravityForce* body = game.createBody(3000.0f, Vec3{0.0f});
  ASSERT_NE(body, nullptr);
  game.frames(3);
  EXPECT_FALSE(push(body).enabled());

  game.settings().SetEnableGrid(true);
  EXPECT_TRUE(push(body).enabled());
  EXPECT_EQ(push(body).m_WarpGrid.get(), grid()) << "found the grid once it is shown";
  game.frame();
  EXPECT_GT(grid()->largestDisplacement(), 0.0f);
}

TEST_F(GridWarpTest, TheSwitchStopsAndRestartsEveryPush) {
  GravityForce* first = game.createBody(100.0f, {-50.0f, 0.0f, 0.0f});
  GravityForce* second = game.createBody(2000.0f, {50.0f, 0.0f, 0.0f});
  ASSERT_TRUE(first && second);
  game.frame();
  game.settings().SetEnableGrid(false);
  EXPECT_FALSE(push(first).enabled());
  EXPECT_FALSE(push(second).enabled());
  EXPECT_FALSE(game.scene().findObjectIncludingInactive("warpGrid")->activeSelf());
  // Frames pass with the grid hidden, so the restart is tested from a settled state and not
  // straight after the stop.
  game.frames(2);
  game.settings().SetEnableGrid(true);
  EXPECT_TRUE(push(first).enabled());
  EXPECT_TRUE(push(second).enabled());
  EXPECT_EQ(push(second).m_WarpGrid.get(), grid());
}

TEST_F(GridWarpTest, TheRadiusFollowsTheCurveAtMassOverSixtyThousand) {
  const platform::AnimationCurve& curve = game.registry().massToGridForceRadiusCurve;
  struct Case {
    float mass;
    float curveAt;
  };
  // Masses above 80000 count as 80000: 95000 is expected at the same curve position, 80000 / 60000
  // or about 1.33. Below that the mass is simply divided, so 6000 samples the curve at 0.1.
  for (const Case& c : {Case{30000.0f, 0.5f}, Case{80000.0f, 80000.0f / 60000.0f}, Case{95000.0f, 80000.0f / 60000.0f},
                        Case{50.0f, 50.0f / 60000.0f}, Case{6000.0f, 0.1f}}) {
    GravityForce* body = game.createBody(c.mass, Vec3{0.0f});
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(push(body).m_Radius, curve.evaluate(c.curveAt)) << "mass " << c.mass;
    // Every case puts its body at the origin, so the previous one has to go first.
    game.clearBodies();
  }
  EXPECT_GT(curve.evaluate(80000.0f / 60000.0f), curve.evaluate(0.5f)) << "the curve goes on beyond 1";
}

TEST_F(GridWarpTest, APushWhoseGridIsGoneSwitchesItselfOff) {
  GravityForce* body = game.createBody(100.0f, Vec3{0.0f});
  ASSERT_NE(body, nullptr);
  game.frame();
  // The push must be on before the grid is destroyed, or finding it off at the end would show
  // nothing.
  ASSERT_TRUE(push(body).enabled());
  game.scene().destroy(*game.scene().findObjectIncludingInactive("warpGrid"));
  game.frame();
  game.frame();
  EXPECT_FALSE(push(body).enabled());
}

}  // namespace
