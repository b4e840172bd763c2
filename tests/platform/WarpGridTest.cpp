// Tests of the warp grid: layout, push falloff and direction, colours, settling, stability, time, lookup, memory.
#include "platform/render/WarpGrid.hpp"

#include "support/TestApp.hpp"

#include "platform/Application.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/Transform.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace platform {
namespace {

using testing::ElementsAre;
using testing_support::TestApp;

// Any ordered comparison with it is false, so a range check written the wrong way round would let
// it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// The Build object lives until the return, so position and settings are both in place before it is
// destroyed. Keep new setup steps inside this scope. The returned reference is to a component of
// the scene's object.
WarpGrid& addGrid(Scene& scene, const WarpGridSettings& settings, Vec3 position = Vec3{0.0f},
                  std::string name = "grid") {
  Scene::Build build(scene);
  SceneObject& object = scene.createObject(std::move(name));
  object.transform().setPosition(position);
  auto& grid = object.addComponent<WarpGrid>();
  grid.settings = settings;
  return grid;
}

// Positions are stored row by row, so point (20, 20) of a grid 41 columns wide is element 20 * 41
// + 20 = 840. Subtracting the rest position makes the result independent of where the grid stands.
Vec3 displacement(const WarpGrid& grid, int column, int row) {
  return grid.positions()[static_cast<size_t>(row * grid.columns() + column)] - grid.restPosition(column, row);
}

// Uses the same row-by-row index as the positions. The colour is returned by value, so a test can
// keep it while the grid moves on.
Color colorAt(const WarpGrid& grid, int column, int row) {
  return grid.colors()[static_cast<size_t>(row * grid.columns() + column)];
}

void expectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what = {}) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A 41 x 41 lattice of unit spacing around (100, 5, -50); point (20, 20) is its centre.
struct SmallGrid {
  static constexpr int kCentre = 20;
  // Away from the world origin on purpose of the checks: the lattice covers x from 80 to 120 and z
  // from -70 to -30, so a push given in local coordinates would miss it altogether.
  static constexpr Vec3 kOrigin{100.0f, 5.0f, -50.0f};

  // Must stay declared before the grid: members are initialised in declaration order, and the grid
  // is created in this app's scene.
  TestApp test;
  WarpGrid& grid;

  SmallGrid() : grid(addGrid(test.scene(), settings(), kOrigin)) {}

  // Fields not set here, such as the base colour and the clamp, keep their defaults; tests read
  // those from the grid instead of repeating values.
  static WarpGridSettings settings() {
    WarpGridSettings s;
    s.columns = 41;
    s.rows = 41;
    s.spacing = 1;
    return s;
  }
  // World position of the lattice point `dc`, `dr` away from the centre.
  static Vec3 at(float dc, float dr) { return kOrigin + Vec3{dc, 0.0f, dr}; }
};

// From rest, one sub-step h moves a point by its acceleration times h^2
// exactly (the springs have nothing to pull yet), so a strength of 1 / h^2
// shows each point's share of the push as its displacement.
constexpr float kUnitStrength = 1.0f / (WarpGrid::kMaxSubStep * WarpGrid::kMaxSubStep);

TEST(WarpGridLayoutTest, PointsLieInTheXzPlaneCentredOnTheObject) {
  TestApp test;
  WarpGridSettings settings;
  settings.columns = 3;
  settings.rows = 2;
  settings.spacing = 2;
  WarpGrid& grid = addGrid(test.scene(), settings, {10, 1, 20});
  grid.transform().setEulerAngles({0, 45, 30});  // turning the object does not turn the grid
  test.frame();
  ASSERT_EQ(grid.columns(), 3);
  ASSERT_EQ(grid.rows(), 2);
  EXPECT_EQ(grid.colors().size(), 6u);
  // Columns run fastest and both axes are centred: x is 10 plus -2, 0 or 2, and z is 20 plus -1 or
  // 1. With an even number of rows no point lies on the object itself.
  EXPECT_THAT(
      std::vector<Vec3>(grid.positions().begin(), grid.positions().end()),
      ElementsAre(Vec3{8, 1, 19}, Vec3{10, 1, 19}, Vec3{12, 1, 19}, Vec3{8, 1, 21}, Vec3{10, 1, 21}, Vec3{12, 1, 21}));

  // The lattice follows the object.
  grid.transform().setPosition({0, -3, 0});
  test.frame();
  EXPECT_EQ(grid.positions()[0], Vec3(-2, -3, -1));

  // Sizes are kept within bounds when the lattice is made.
  grid.settings.columns = 1;
  grid.settings.rows = 100000;
  grid.settings.spacing = -4;
  // The edited settings are turned into a lattice here. The bounded values are read back from the
  // grid's own accessors: one column becomes 2, and a spacing of -4 becomes 1, not 4.
  grid.rebuild();
  EXPECT_EQ(grid.columns(), 2);
  EXPECT_EQ(grid.rows(), WarpGrid::kMaxSide);
  EXPECT_EQ(grid.spacing(), 1.0f);
}

TEST(WarpGridForceTest, RadialPushFallsOffLinearlyAwayFromThePosition) {
  SmallGrid small;
  // Far above the grid: only the distance in the plane counts.
  small.grid.addRadialForce(SmallGrid::at(0, 0) + Vec3{0, 30, 0}, kUnitStrength, 10.0f, kRed, false);
  // Exactly one sub-step, as kUnitStrength requires. A longer time would bring in further
  // sub-steps, where the springs act and displacement no longer equals the share of the push.
  small.grid.simulate(WarpGrid::kMaxSubStep);
  struct Case {
    int dc, dr;
    float share;
  };
  // The share is 1 - distance / radius. Offset (-3, 4) is 5 away, giving 0.5 at radius 10; offset
  // (8, 8) is about 11.3 away and gets nothing.
  const Case cases[] = {
      {0, 0, 0.0f},                                 // no direction away from the centre itself
      {1, 0, 0.9f},  {0, -1, 0.9f}, {5, 0, 0.5f},   // linear in between
      {-3, 4, 0.5f}, {9, 0, 0.1f},  {10, 0, 0.0f},  // zero at the radius
      {0, 13, 0.0f}, {8, 8, 0.0f},                  // and beyond it
  };
  for (const Case& c : cases) {
    // At the centre this is the zero vector, so the expected move is zero whatever the share. The
    // y part is zero as well, so the 30 units of height must not push the points downwards.
    const Vec3 away = normalizedOrZero(Vec3{static_cast<float>(c.dc), 0.0f, static_cast<float>(c.dr)});
    expectNear(displacement(small.grid, SmallGrid::kCentre + c.dc, SmallGrid::kCentre + c.dr), away * c.share, 1e-4f,
               "offset " + std::to_string(c.dc) + ", " + std::to_string(c.dr));
  }
}

TEST(WarpGridForceTest, DirectionalPushMovesAlongTheForceWithTheSameFalloff) {
  SmallGrid small;
  const Vec3 force = Vec3{0.0f, -2.0f, 1.0f} * kUnitStrength;
  // Halfway between two columns, so offsets 0 and 1 are equally far away, at 0.5, and share 1 -
  // 0.5 / 5 = 0.9. Offset -2 is 2.5 away and gets 0.5, while -5 is 5.5 away and out of reach.
  small.grid.addDirectionalForce(SmallGrid::at(0.5f, 0), force, 5.0f, kRed, false);
  small.grid.simulate(WarpGrid::kMaxSubStep);
  struct Case {
    int dc;
    float share;
  };
  const Case cases[] = {{0, 0.9f}, {1, 0.9f}, {3, 0.5f}, {-2, 0.5f}, {5, 0.1f}, {6, 0.0f}, {-5, 0.0f}};
  for (const Case& c : cases) {
    expectNear(displacement(small.grid, SmallGrid::kCentre + c.dc, SmallGrid::kCentre), Vec3{0, -2, 1} * c.share, 1e-4f,
               "column offset " + std::to_string(c.dc));
  }
  // Right at the position the push is whole.
  SmallGrid centred;
  // Needs a fresh grid, since the first one is already displaced. Unlike a radial push, a
  // directional one has a direction even at zero distance, so the centre point moves by the full
  // amount.
  centred.grid.addDirectionalForce(SmallGrid::at(0, 0), force, 5.0f, kRed, false);
  centred.grid.simulate(WarpGrid::kMaxSubStep);
  expectNear(displacement(centred.grid, SmallGrid::kCentre, SmallGrid::kCentre), {0, -2, 1}, 1e-4f);
}

TEST(WarpGridForceTest, PushesThatReachNothingChangeNothing) {
  struct Case {
    const char* what;
    Vec3 position;
    float strength;
    float radius;
  };
  // The push outside the grid is centred 20 units past the last column, so a radius of 15 falls 5
  // short. In the far case the squares of both the distance and the radius overflow a float, so
  // comparing squared values would not give a usable answer.
  const Case cases[] = {
      {"outside the grid", SmallGrid::at(40, 0), 1000.0f, 15.0f},
      {"far away", {1e30f, 0, -1e30f}, 1000.0f, 1e20f},
      {"zero radius", SmallGrid::at(0, 0), 1000.0f, 0.0f},
      {"negative radius", SmallGrid::at(0, 0), 1000.0f, -5.0f},
      {"position not a number", {kNaN, 0, 0}, 1000.0f, 5.0f},
      {"strength not a number", SmallGrid::at(0, 0), kNaN, 5.0f},
  };
  for (const Case& c : cases) {
    SmallGrid small;
    // Both kinds of push run with colouring on, so one that slips through shows up as a colour
    // change even where it moves nothing.
    small.grid.addRadialForce(c.position, c.strength, c.radius, kRed, true);
    small.grid.addDirectionalForce(c.position, Vec3{c.strength}, c.radius, kRed, true);
    small.grid.simulate(0.1f);
    // Compared exactly: the points must not have moved at all, and a NaN that got into the result
    // would fail too.
    EXPECT_EQ(small.grid.largestDisplacement(), 0.0f) << c.what;
    EXPECT_EQ(colorAt(small.grid, SmallGrid::kCentre, SmallGrid::kCentre), small.grid.settings.baseColor) << c.what;
  }
}

TEST(WarpGridForceTest, TheOuterRingStaysAnchored) {
  SmallGrid small;
  // Centred on the corner point itself. Points (5, 0) and (0, 5) lie within the radius at half
  // strength, so they stay put only because they are on the border; (1, 1) is the nearest point
  // free to move.
  small.grid.addDirectionalForce(SmallGrid::at(-20, -20), Vec3{50, 50, 50}, 10.0f, kRed, false);
  small.test.frames(30);
  EXPECT_EQ(displacement(small.grid, 0, 0), Vec3(0.0f));
  EXPECT_EQ(displacement(small.grid, 5, 0), Vec3(0.0f));
  EXPECT_EQ(displacement(small.grid, 0, 5), Vec3(0.0f));
  EXPECT_GT(glm::length(displacement(small.grid, 1, 1)), 0.0f);
}

TEST(WarpGridColorTest, PushesBlendColoursByTheFalloffAndColoursRelaxBack) {
  SmallGrid small;
  const Color base = small.grid.settings.baseColor;
  small.grid.addRadialForce(SmallGrid::at(0, 0), 10.0f, 10.0f, kRed, true);
  // Colours change during the push itself, before any step. The centre takes the full colour
  // although a radial push has no direction to move it in.
  EXPECT_EQ(colorAt(small.grid, SmallGrid::kCentre, SmallGrid::kCentre), kRed);
  const Color half = colorAt(small.grid, SmallGrid::kCentre + 5, SmallGrid::kCentre);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(half[i], 0.5f * (base[i] + kRed[i]), 1e-5f) << "channel " << i;
  EXPECT_EQ(colorAt(small.grid, SmallGrid::kCentre + 10, SmallGrid::kCentre), base);

  // Fifteen columns from the centre, beyond the first push's radius of 10, so the point still has
  // its base colour and any tint could come only from this push.
  small.grid.addDirectionalForce(SmallGrid::at(-15, 0), Vec3{1, 0, 0}, 3.0f, kRed, false);
  EXPECT_EQ(colorAt(small.grid, SmallGrid::kCentre - 15, SmallGrid::kCentre), base) << "a push without colour";

  // The remaining difference falls by exp(-rate * t).
  small.grid.settings.colorRelaxRate = 2.0f;
  // The rate of 2 over 0.5 seconds gives an exponent of -1, so about 37 % of the difference to the
  // base colour remains. The whole time counts, even though it is longer than one sub-step.
  small.grid.simulate(0.5f);
  const float left = std::exp(-1.0f);
  const Color relaxed = colorAt(small.grid, SmallGrid::kCentre, SmallGrid::kCentre);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(relaxed[i], base[i] + (kRed[i] - base[i]) * left, 1e-5f) << "channel " << i;
  // Twenty more seconds leave a factor of exp(-40), far below float precision, so the colour must
  // arrive at the base and not stop short of it.
  small.grid.simulate(20.0f);
  const Color settled = colorAt(small.grid, SmallGrid::kCentre, SmallGrid::kCentre);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(settled[i], base[i], 1e-6f) << "channel " << i;
}

TEST(WarpGridMotionTest, HeavyBodyDentsVisiblyAndTheGridSettlesWithoutRinging) {
  TestApp test;
  WarpGrid& grid = addGrid(test.scene(), WarpGridSettings{});
  const float spacing = grid.settings.spacing;
  // The watched point is two columns to the +x side of the body. The point under the body gets no
  // radial push, whereas this one is driven along +x, so its dent is a positive x.
  const int column = grid.columns() / 2 + 2;
  const int row = grid.rows() / 2;
  const Vec3 body = grid.restPosition(column - 2, row);
  for (int frame = 0; frame < 120; ++frame) {
    // Renewed every frame, because the dent is held only while the body keeps pushing; the second
    // loop leaves this out to let the springs take over.
    grid.addRadialForce(body, 50.0f, 40.0f, kRed, true);
    test.frame();
  }
  const float dent = displacement(grid, column, row).x;
  EXPECT_GT(dent, 0.5f * spacing);
  // Staying under the clamp shows that the springs balance the body by themselves, without the
  // limit holding the points.
  EXPECT_LT(grid.largestDisplacement(), grid.settings.maxDisplacement);

  // Starts at the dent and keeps the smallest x seen on the way back. A grid that rings would
  // swing past zero, and more than 5 % of the dent on the far side fails.
  float lowest = dent;
  for (int frame = 0; frame < 180; ++frame) {
    test.frame();
    lowest = std::min(lowest, displacement(grid, column, row).x);
  }
  EXPECT_GT(lowest, -0.05f * dent) << "overshoots the rest position";
  EXPECT_LT(grid.largestDisplacement(), 0.01f);
}

TEST(WarpGridMotionTest, HugePushesStayWithinTheClampAndSettle) {
  TestApp test;
  test.backend().setFrameSeconds(1.0 / 3.0);  // long frames: the most time per sub-step
  WarpGrid& grid = addGrid(test.scene(), WarpGridSettings{});
  const Vec3 centre = grid.restPosition(grid.columns() / 2, grid.rows() / 2);
  for (int frame = 0; frame < 6; ++frame) {
    grid.addRadialForce(centre, 1e9f, 60.0f, kRed, true);
    // Centred 30 units to the side of the radial push and within its reach, so many points receive
    // both at once, with the radial part driving some of them against this one.
    grid.addDirectionalForce(centre + Vec3{30, 0, 0}, Vec3{-1e9f, 1e9f, 0}, 60.0f, kRed, true);
    test.frame();
    // One NaN or infinity among the coordinates makes the sum non-finite, so a single check covers
    // all three.
    for (const Vec3& p : grid.positions()) ASSERT_TRUE(std::isfinite(p.x + p.y + p.z));
    // Checked after each frame, not just at the end, since a brief escape could be pulled back
    // later. The factor leaves room only for rounding.
    ASSERT_LE(grid.largestDisplacement(), grid.settings.maxDisplacement * (1.0f + 1e-5f));
  }
  test.frames(75);  // 5 s of springs: four sub-steps per long frame
  EXPECT_LT(grid.largestDisplacement(), 0.05f);
}

TEST(WarpGridMotionTest, PausedTimeFreezesTheGridAndDropsItsPushes) {
  TestApp test;
  WarpGrid& grid = addGrid(test.scene(), WarpGridSettings{});
  const Vec3 centre = grid.restPosition(grid.columns() / 2, grid.rows() / 2);
  for (int frame = 0; frame < 20; ++frame) {
    grid.addRadialForce(centre, 50.0f, 40.0f, kRed, true);
    test.frame();
  }
  // Copies, not views: the grid's arrays are updated in place, so a view would compare the later
  // state with itself.
  const std::vector<Vec3> positions(grid.positions().begin(), grid.positions().end());
  const std::vector<Color> colors(grid.colors().begin(), grid.colors().end());

  test.app().time().setTimeScale(0.0f);
  for (int frame = 0; frame < 60; ++frame) {
    // Straight up and without colour. Everything pushed so far lies in the plane, so any height
    // found later can come only from these pushes.
    grid.addDirectionalForce(centre, Vec3{0, 500, 0}, 80.0f, kRed, false);
    test.frame();
  }
  // Exact equality, as paused frames must not step the grid at all. Colours are held to the same
  // rule and may not relax either.
  EXPECT_TRUE(std::equal(positions.begin(), positions.end(), grid.positions().begin()));
  EXPECT_TRUE(std::equal(colors.begin(), colors.end(), grid.colors().begin()));

  // The pushes given while paused left nothing behind: the grid carries on as before.
  test.app().time().setTimeScale(1.0f);
  // One running frame is enough: a push kept from the pause would be applied in this step and
  // raise points near the centre.
  test.frame();
  float lift = 0.0f;
  for (int row = 0; row < grid.rows(); ++row) {
    for (int column = 0; column < grid.columns(); ++column) lift = std::max(lift, displacement(grid, column, row).y);
  }
  EXPECT_EQ(lift, 0.0f);
}

// A step skips the points at rest; a disturbance must still reach one
// neighbour further along the row and across the rows each sub-step.
TEST(WarpGridMotionTest, ADisturbanceSpreadsOnePointPerSubStep) {
  SmallGrid small;
  const int c = SmallGrid::kCentre;
  // A radius of half the spacing reaches only the centre point, so every other movement seen later
  // has come through the springs.
  small.grid.addDirectionalForce(SmallGrid::at(0, 0), Vec3{kUnitStrength, 0, 0}, 0.5f, kRed, false);
  const auto moved = [&](int dc, int dr) { return displacement(small.grid, c + dc, c + dr).x != 0.0f; };
  // After frame n the points up to n - 1 links away have moved, counting along rows and columns.
  // Point (1, 1) is two links away, so it moves in frame 3 and not together with (1, 0). The table
  // holds only while a default frame makes one sub-step.
  const struct {
    int frame;
    std::vector<std::pair<int, int>> movedNow, stillAtRest;
  } cases[] = {
      {1, {{0, 0}}, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}},
      {2, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}, {{1, 1}, {-1, -1}, {2, 0}, {0, -2}}},
      {3, {{1, 1}, {-1, -1}, {2, 0}, {0, -2}}, {{3, 0}, {0, 3}, {2, 1}, {-1, 2}}},
  };
  for (const auto& step : cases) {
    small.test.frame();
    for (auto [dc, dr] : step.movedNow) EXPECT_TRUE(moved(dc, dr)) << dc << "," << dr << " after frame " << step.frame;
    for (auto [dc, dr] : step.stillAtRest) EXPECT_FALSE(moved(dc, dr)) << dc << "," << dr << " after frame " << step.frame;
  }
}

// Work done on points at rest changes nothing: two pushes far apart in the
// same rows give, point for point and bit for bit, what each gives alone.
TEST(WarpGridMotionTest, DistantPushesAddUpExactlyToEachAlone) {
  TestApp test;
  WarpGrid& both = addGrid(test.scene(), WarpGridSettings{}, Vec3{0.0f}, "both");
  WarpGrid& left = addGrid(test.scene(), WarpGridSettings{}, Vec3{0.0f}, "left");
  WarpGrid& right = addGrid(test.scene(), WarpGridSettings{}, Vec3{0.0f}, "right");
  // Receives no push but takes the same frames, which makes it the reference for which points the
  // others have disturbed.
  WarpGrid& quiet = addGrid(test.scene(), WarpGridSettings{}, Vec3{0.0f}, "quiet");
  const Vec3 west = both.restPosition(20, 30);
  // Off the lattice points, so the falloff gives uneven shares whose low bits would reveal a
  // different order of arithmetic.
  const Vec3 east = both.restPosition(75, 34) + Vec3{1.3f, 0.0f, -2.1f};
  for (int frame = 0; frame < 24; ++frame) {
    // Pushes for 12 frames, then 12 without, so the exact match also covers the grid springing
    // back and its colours relaxing.
    if (frame < 12) {
      for (WarpGrid* grid : {&both, &left}) grid->addRadialForce(west, 50.0f, 30.0f, kRed, true);
      for (WarpGrid* grid : {&both, &right}) {
        grid->addDirectionalForce(east, Vec3{20.0f, 35.0f, -10.0f}, 25.0f, Color{0, 1, 0, 1}, true);
      }
    }
    test.frame();
  }
  int reached = 0;
  for (size_t i = 0; i < both.positions().size(); ++i) {
    const bool byLeft = left.positions()[i] != quiet.positions()[i] || left.colors()[i] != quiet.colors()[i];
    const bool byRight = right.positions()[i] != quiet.positions()[i] || right.colors()[i] != quiet.colors()[i];
    // If both pushes reached one point, neither single grid could predict the combined result, so
    // the comparison below would mean nothing.
    ASSERT_FALSE(byLeft && byRight) << "the pushes were meant to stay apart; point " << i;
    // Points that neither push reached fall to the right grid, which equals the quiet one there,
    // so the untouched part of the lattice is compared as well.
    const WarpGrid& alone = byLeft ? left : right;
    reached += byLeft || byRight ? 1 : 0;
    ASSERT_EQ(both.positions()[i], alone.positions()[i]) << "point " << i;
    ASSERT_EQ(both.colors()[i], alone.colors()[i]) << "point " << i;
  }
  // Guards against an empty success: if the pushes had no effect, all four grids would agree and
  // every check above would pass.
  EXPECT_GT(reached, 50);
}

TEST(WarpGridMotionTest, SteppingKeepsEveryArrayInPlace) {
  TestApp test;
  WarpGrid& grid = addGrid(test.scene(), WarpGridSettings{});
  // One frame runs first, so the addresses are taken from a grid that has already been stepped.
  test.frame();
  const Vec3* positions = grid.positions().data();
  const Color* colors = grid.colors().data();
  for (int frame = 0; frame < 300; ++frame) {
    // Over 300 frames the angle reaches about 15 radians, more than two laps of a circle of radius
    // 100, so the disturbed area keeps moving over new points.
    const float angle = static_cast<float>(frame) * 0.05f;
    grid.addRadialForce({100.0f * std::cos(angle), 0.0f, 100.0f * std::sin(angle)}, 50.0f, 30.0f, kRed, true);
    test.frame();
    // Swapping between two buffers would fail here just as a reallocation would; the pointer has
    // to stay the same after every step.
    ASSERT_EQ(grid.positions().data(), positions);
    ASSERT_EQ(grid.colors().data(), colors);
  }
}

TEST(WarpGridLookupTest, FindsTheFirstActiveEnabledGridOfTheScene) {
  TestApp test;
  EXPECT_EQ(WarpGrid::findInstance(test.scene()), nullptr);
  EXPECT_EQ(WarpGrid::findInstance(), nullptr);

  SceneObject& backdrop = test.scene().createObject("backdrop");
  WarpGrid& first = addGrid(test.scene(), WarpGridSettings{}, Vec3{0.0f}, "first");
  WarpGrid& second = addGrid(test.scene(), WarpGridSettings{}, Vec3{0.0f}, "second");
  // Being moved under another object must not cost the first grid its place ahead of the second.
  first.transform().setParent(&backdrop.transform());
  EXPECT_EQ(WarpGrid::findInstance(test.scene()), &first);
  EXPECT_EQ(WarpGrid::findInstance(), &first);

  backdrop.setActive(false);  // hidden through its parent
  EXPECT_EQ(WarpGrid::findInstance(test.scene()), &second);
  backdrop.setActive(true);
  // The parent is active again here, so the component's own switch is the only thing that hides
  // the first grid.
  first.setEnabled(false);
  EXPECT_EQ(WarpGrid::findInstance(test.scene()), &second);
  second.gameObject().setActive(false);
  EXPECT_EQ(WarpGrid::findInstance(test.scene()), nullptr);

  // A hidden grid takes no pushes either.
  second.addRadialForce(second.restPosition(40, 30), 5000.0f, 50.0f, kRed, true);
  // Shown again only after the push, so the frame that follows would reveal one that had been
  // stored instead of dropped.
  second.gameObject().setActive(true);
  test.frame();
  EXPECT_EQ(second.largestDisplacement(), 0.0f);
  EXPECT_EQ(colorAt(second, 40, 30), second.settings.baseColor);

  // The reference to the second grid must not be used from here on. The first is still disabled,
  // so the lookup finds nothing.
  test.scene().destroy(second.gameObject());
  test.frame();
  EXPECT_EQ(WarpGrid::findInstance(test.scene()), nullptr);
  // The render list still holds the disabled first grid: only the destroyed one has left it, so
  // being listed does not mean being enabled.
  EXPECT_THAT(test.app().renderWorld().warpGrids.items(), ElementsAre(&first));
}

TEST(WarpGridLookupTest, DescribesItself) {
  SmallGrid small;
  // The centre point takes the whole push and rises by 1 in one sub-step. Its neighbours get 1 - 1
  // / 5 = 0.8, so the largest displacement reported is the centre's.
  small.grid.addDirectionalForce(SmallGrid::at(0, 0), {0, kUnitStrength, 0}, 5.0f, kRed, false);
  small.grid.simulate(WarpGrid::kMaxSubStep);
  nlohmann::json out;
  small.grid.describe(out);
  EXPECT_EQ(out["columns"], 41);
  EXPECT_EQ(out["rows"], 41);
  EXPECT_EQ(out["spacing"], 1.0);
  EXPECT_NEAR(out["largestDisplacement"].get<double>(), 1.0, 1e-4);
}

}  // namespace
}  // namespace platform
