// Creation by tool on the release of a spawn gesture: single bodies, the
// proto-system, the asteroid field and the binary stars, and what is recorded
// for undo.
#include "SimulationKit.hpp"

#include "input/InputInterface.hpp"
#include "simulation/Pencils.hpp"

#include <gmock/gmock.h>

namespace simulation_tests {
namespace {

using accretion::GravityForce;
using accretion::Pencils;

// These tests pick a tool with SetPencil, raise OnVectorUp through the event manager as the end of
// a drag would, and then read what appeared in the registry and on top of the undo stack. Handlers
// run inside the raise, so results are checked without advancing a frame. The undo stack is
// reached through a singleton, so depth is compared with a value taken just before the release. A
// followed body, where a test needs one, is made first, because it counts in the registry and its
// velocity is added to some of the spawned bodies.
class SpawningTest : public EmptyWorld {
 protected:
  // A body that the camera follows, moving at `velocity`, far from the spawn point.
  GravityForce& followMovingBody(Vec3 velocity) {
    GravityForce& followed = body(100.0f, {-2000.0f, 0.0f, -2000.0f}, velocity, "Followed");
    game.controller().FollowObject(&followed.transform());
    return followed;
  }

  // Releases a gesture that started at `start` with drag vector `drawn`.
  void release(Vec3 start, Vec3 drawn) {
    // The record lives on this stack frame and is passed by address, so it is valid only while the
    // raise runs.
    accretion::EventArgs args;
    args.sender = game.controller().gameObject();
    args.initialPosition = start;
    args.direction = drawn;
    accretion::EventManager::TriggerOnVectorUp(&args);
  }

  // Needs a stack with at least one action, so call it after a release that recorded something.
  const accretion::UserAction& lastAction() { return accretion::UndoManager::Instance().ActionsStack().top(); }

  // Keeps the order of the action, which the tests rely on: index 0 is the star, the field's
  // centre or the first of a pair. An entry whose object is gone or has no GravityForce becomes
  // nullptr.
  std::vector<GravityForce*> bodiesOf(const accretion::UserAction& action) {
    std::vector<GravityForce*> found;
    for (const auto& object : action.objectArray) found.push_back(gravityOf(object));
    return found;
  }
};

struct ToolCase {
  Pencils tool;
  float mass;
};

class SingleBodyToolTest : public SpawningTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(SingleBodyToolTest, MakesOneBodyOfTheToolMassMovingWithTheDragPlusTheFollowedBody) {
  const ToolCase c = GetParam();
  followMovingBody({2.0f, 0.0f, -1.0f});
  registry().SetPencil(c.tool);
  EXPECT_EQ(registry().startMass, c.mass);
  const size_t before = registry().objects.size();
  const size_t undoBefore = undoDepth();
  release({300.0f, 0.0f, 100.0f}, {18.0f, 0.0f, 24.0f});  // a drag 30 units long

  ASSERT_EQ(registry().objects.size(), before + 1);
  // The newest body is expected at the end of the list, after the followed one.
  GravityForce& made = *registry().objects.back();
  EXPECT_EQ(massOf(made), c.mass);
  EXPECT_EQ(made.transform().position(), Vec3(300.0f, 0.0f, 100.0f));
  // The drag counts as a velocity at full length, neither normalised nor scaled: (18, 0, 24) + (2,
  // 0, -1) = (20, 0, 23). Whole numbers this small are exact in float, so plain equality works.
  EXPECT_EQ(velocityOf(made), Vec3(20.0f, 0.0f, 23.0f));
  ASSERT_EQ(undoDepth(), undoBefore + 1);
  ASSERT_EQ(lastAction().objectArray.size(), 1u);
  // Compares addresses: the undo action must refer to the very body in the registry.
  EXPECT_EQ(gravityOf(lastAction().objectArray[0]), &made);
  // The creation tilt is a random angle of at most 20 degrees about x (bands with a fixed axis).
  if (c.tool != Pencils::Asteroid) {
    // A tilt the other way fails whether it reads as a negative angle or wraps round to just under
    // 360. The small excess over 20 allows for rounding in the rotation.
    const float tilt = made.transform().localEulerAngles().x;
    EXPECT_GE(tilt, 0.0f);
    EXPECT_LE(tilt, 20.0001f);
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, SingleBodyToolTest,
                         ::testing::Values(ToolCase{Pencils::Asteroid, 40.0f}, ToolCase{Pencils::Dwarf, 60.0f},
                                           ToolCase{Pencils::Rocky, 250.0f}, ToolCase{Pencils::Gas, 2500.0f},
                                           ToolCase{Pencils::Brown, 5000.0f}, ToolCase{Pencils::Red, 7500.0f},
                                           ToolCase{Pencils::Yellow, 9000.0f}, ToolCase{Pencils::Blue, 30000.0f},
                                           ToolCase{Pencils::Black, 50000.0f}));

TEST_F(SpawningTest, ToolsWithoutABodyOfTheirOwnKeepTheLastToolMass) {
  // Gas sets startMass to 2500 once. The loop never resets it, so a tool that changed it would
  // fail its own pass.
  registry().SetPencil(Pencils::Gas);
  for (Pencils other : {Pencils::RandomSystem, Pencils::AsteroidField, Pencils::BinarySystem2, Pencils::Saturn,
                        Pencils::Iapetus, Pencils::None}) {
    registry().SetPencil(other);
    EXPECT_EQ(registry().currentPencil, other);
    EXPECT_EQ(registry().startMass, 2500.0f) << accretion::pencilName(other);
  }
}

TEST_F(SpawningTest, TheProtoSystemIsAStarAndThirtyFiveMembersCirclingAtTwenty) {
  GravityForce& followed = followMovingBody({0.0f, 0.0f, 5.0f});
  // Choosing Gas first leaves startMass at 2500, so a star of 9000 shows that the proto-system
  // does not use the last tool's mass.
  registry().SetPencil(Pencils::Gas);
  registry().SetPencil(Pencils::RandomSystem);
  const size_t undoBefore = undoDepth();
  const Vec3 centre{500.0f, 0.0f, 500.0f};
  const Vec3 drawn{3.0f, 0.0f, -4.0f};
  release(centre, drawn);

  ASSERT_EQ(undoDepth(), undoBefore + 1);
  const std::vector<GravityForce*> made = bodiesOf(lastAction());
  ASSERT_EQ(made.size(), 36u);
  // The 36 made here plus the followed body.
  EXPECT_EQ(registry().objects.size(), 37u);
  ASSERT_NE(made[0], nullptr);
  EXPECT_EQ(massOf(*made[0]), 9000.0f);
  EXPECT_EQ(made[0]->transform().position(), centre);
  EXPECT_EQ(velocityOf(*made[0]), drawn + velocityOf(followed)) << "only the star moves with the followed body";
  for (size_t i = 1; i < made.size(); ++i) {
    ASSERT_NE(made[i], nullptr);
    GravityForce& member = *made[i];
    EXPECT_GE(massOf(member), 50.0f);
    EXPECT_LE(massOf(member), 300.0f);
    const Vec3 offset = member.transform().position() - centre;
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_LE(glm::length(offset), 100.0001f);
    // Members take the drag but not the followed velocity, so removing the drag alone leaves the
    // orbital part. The star moves at (3, 0, -4) + (0, 0, 5) = (3, 0, 1).
    const Vec3 orbital = velocityOf(member) - drawn;
    EXPECT_NEAR(glm::length(orbital), 20.0f, 1e-4f) << "member " << i;
    // The offset turned a quarter about y gives the one allowed direction, so every member circles
    // the same way. A member at offset (100, 0, 0) must have the orbital velocity (0, 0, 20).
    const Vec3 across = glm::normalize(Vec3{-offset.z, 0.0f, offset.x});
    EXPECT_NEAR(glm::distance(orbital, across * 20.0f), 0.0f, 1e-3f) << "member " << i;
  }
}

TEST_F(SpawningTest, AProtoSystemStopsAtTheLimitAndRecordsWhatWasMade) {
  // Ten columns and nine rows, 150 apart: body 37 stands at (1050, 0, 450). The later release at
  // (5000, 0, 5000) is well clear of them.
  for (int i = 0; i < 90; ++i) body(60.0f, {150.0f * static_cast<float>(i % 10), 0.0f, 150.0f * static_cast<float>(i / 10)});
  registry().maxObjects = 100;
  game.settings().enableAutoclean = false;
  registry().SetPencil(Pencils::RandomSystem);
  const size_t undoBefore = undoDepth();
  release({5000.0f, 0.0f, 5000.0f}, Vec3{0.0f});
  EXPECT_EQ(registry().objects.size(), 100u);
  ASSERT_EQ(undoDepth(), undoBefore + 1);
  const std::vector<GravityForce*> made = bodiesOf(lastAction());
  // Room for 100 - 90 = 10, filled by the star first and then nine of its 35 members.
  ASSERT_EQ(made.size(), 10u);
  EXPECT_EQ(massOf(*made[0]), 9000.0f);
  // Members that were not made must leave no null entries in the action.
  for (GravityForce* member : made) EXPECT_NE(member, nullptr);
}

TEST_F(SpawningTest, TheAsteroidFieldIsACentreAndThirtySlowLightAsteroids) {
  followMovingBody({6.0f, 0.0f, 0.0f});
  registry().SetPencil(Pencils::AsteroidField);
  const Vec3 centre{-300.0f, 0.0f, 800.0f};
  release(centre, Vec3{0.0f});
  const std::vector<GravityForce*> made = bodiesOf(lastAction());
  ASSERT_EQ(made.size(), 31u);
  EXPECT_EQ(massOf(*made[0]), 100.0f);
  const Vec3 centreVelocity = velocityOf(*made[0]);
  EXPECT_EQ(centreVelocity, Vec3(6.0f, 0.0f, 0.0f));
  for (size_t i = 1; i < made.size(); ++i) {
    GravityForce& asteroid = *made[i];
    EXPECT_EQ(massOf(asteroid), 20.0f);
    EXPECT_FALSE(asteroid.enabled()) << "too light to pull";
    // Measured against the centre, which already has the followed body's (6, 0, 0). Unlike the
    // members of a proto-system, the asteroids share that velocity, and a drift of at most 1 is
    // added to it.
    const Vec3 relative = velocityOf(asteroid) - centreVelocity;
    EXPECT_EQ(relative.y, 0.0f);
    EXPECT_LE(glm::length(relative), 1.0f + 1e-6f);
    const Vec3 offset = asteroid.transform().position() - centre;
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_LE(glm::length(offset), 50.0001f);
  }
}

class BinaryPresetTest : public SpawningTest, public ::testing::WithParamInterface<int> {};

TEST_P(BinaryPresetTest, TheCompanionCirclesAtThePresetDistanceAndSpeed) {
  const int preset = GetParam();
  // Expected values come from the scene's own preset, so the test still holds when those numbers
  // are changed. A missing preset throws here.
  const accretion::BinarySystemData data = registry().binarySystems.at(static_cast<size_t>(preset));
  GravityForce& followed = followMovingBody({0.0f, 0.0f, -7.0f});
  // The preset index is added to the first binary tool, so the three enumerators must be
  // consecutive and in the order of binarySystems.
  registry().SetPencil(static_cast<Pencils>(static_cast<int>(Pencils::BinarySystem1) + preset));
  game.log().clear();
  const Vec3 start{0.0f, 0.0f, 0.0f};
  const Vec3 drawn{10.0f, 0.0f, 0.0f};
  release(start, drawn);

  EXPECT_TRUE(game.log().contains(platform::LogLevel::Info, "Spawning preconf: " + data.PreConfName));
  const std::vector<GravityForce*> made = bodiesOf(lastAction());
  ASSERT_EQ(made.size(), 2u);
  GravityForce& first = *made[0];
  GravityForce& companion = *made[1];
  EXPECT_EQ(massOf(first), data.centralMass);
  EXPECT_EQ(massOf(companion), data.orbitalMass);
  EXPECT_EQ(velocityOf(first), drawn + velocityOf(followed));
  const Vec3 line = companion.transform().position() - first.transform().position();
  EXPECT_EQ(line.y, 0.0f);
  // The tolerance grows with the preset: a distance of 200 may be off by 0.0002.
  EXPECT_NEAR(glm::length(line), data.distance, data.distance * 1e-6f);
  // Only the first star gets the followed velocity, so the drag alone is subtracted from the
  // companion's.
  const Vec3 across = velocityOf(companion) - drawn;
  EXPECT_EQ(velocityOf(companion).y, 0.0f);
  EXPECT_NEAR(glm::length(across), data.relativeVelocity, data.relativeVelocity * 1e-5f);
  // The dot product of two unit vectors is the cosine of their angle, so near zero means a right
  // angle. Either sense of circling passes.
  EXPECT_NEAR(glm::dot(glm::normalize(across), glm::normalize(line)), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Presets, BinaryPresetTest, ::testing::Values(0, 1, 2));

TEST_F(SpawningTest, ABinaryPresetWithTheRecordDefaults) {
  registry().binarySystems = {accretion::BinarySystemData{}};
  registry().SetPencil(Pencils::BinarySystem1);
  release({0.0f, 0.0f, 0.0f}, Vec3{0.0f});
  const std::vector<GravityForce*> made = bodiesOf(lastAction());
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(massOf(*made[0]), 8000.0f);
  EXPECT_EQ(massOf(*made[1]), 7000.0f);
  EXPECT_NEAR(glm::distance(made[0]->transform().position(), made[1]->transform().position()), 200.0f, 1e-3f);
  // The drag is zero, so the companion's whole velocity is its orbital one.
  EXPECT_NEAR(glm::length(velocityOf(*made[1])), 50.0f, 1e-4f);
}

TEST_F(SpawningTest, MissingBinaryPresetsMakeNothingAndSaySo) {
  // Only index 0 stays, so the second and third tools, at indices 1 and 2, have no preset.
  registry().binarySystems.resize(1);
  for (Pencils tool : {Pencils::BinarySystem2, Pencils::BinarySystem3}) {
    registry().SetPencil(tool);
    // Cleared on each pass, so the count of one below belongs to this release alone.
    game.log().clear();
    const size_t undoBefore = undoDepth();
    release({0.0f, 0.0f, 0.0f}, Vec3{0.0f});
    EXPECT_TRUE(registry().objects.empty());
    EXPECT_EQ(undoDepth(), undoBefore);
    EXPECT_EQ(game.log().count(platform::LogLevel::Error, "NO BINARY SYSTEMS DEFINED"), 1u);
  }
  // With an empty list even the first tool has no preset.
  registry().binarySystems.clear();
  registry().SetPencil(Pencils::BinarySystem1);
  game.log().clear();
  release({0.0f, 0.0f, 0.0f}, Vec3{0.0f});
  EXPECT_TRUE(registry().objects.empty());
  EXPECT_EQ(game.log().count(platform::LogLevel::Error, "NO BINARY SYSTEMS DEFINED"), 1u);
}

class NoToolTest : public SpawningTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoToolTest, AReleaseWithoutACreationToolMakesAndRecordsNothing) {
  // A working tool comes first and leaves its mass in startMass. The release must go by the
  // current tool and not make a body from that leftover.
  registry().SetPencil(Pencils::Rocky);
  registry().SetPencil(static_cast<Pencils>(GetParam()));
  const size_t undoBefore = undoDepth();
  // Cleared after the tool changes, so only events raised by the release count. The journal does
  // not subscribe to OnVectorUp, so the gesture itself adds no entry.
  bus.entries.clear();
  release({0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f});
  EXPECT_TRUE(registry().objects.empty());
  EXPECT_EQ(undoDepth(), undoBefore);
  EXPECT_TRUE(bus.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(Values, NoToolTest, ::testing::Values(-1, 35, 36, 1000, -2));

}  // namespace
}  // namespace simulation_tests
