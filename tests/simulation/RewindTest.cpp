// A snapshot restored into the running scene goes on exactly as the run it was
// taken from: a busy seeded sandbox (proto-systems merging, an asteroid field
// with its shaped rocks, Earth with its clouds, Saturn with its rings) is
// rewound 30 s and run again, and the dump of every body and the complete
// snapshot match bit for bit at three later times.
#include "SnapshotKit.hpp"

#include "simulation/Pencils.hpp"
#include "simulation/UndoManager.hpp"

namespace simulation_tests {
namespace {

using accretion::SandboxSnapshot;

class RewindTest : public ::testing::Test {
 protected:
  testing_support::GameFixture game;
  accretion::SnapshotScratch scratch;

  SandboxSnapshot capture() {
    SandboxSnapshot snapshot;
    accretion::captureSandbox(game.registry(), snapshot, scratch);
    return snapshot;
  }
  // Runs frames until game time reaches `seconds`.
  void runUntil(double seconds) {
    while (game.app().time().time() < seconds) game.frame();
  }
  void spawn(accretion::Pencils tool, Vec3 at, Vec3 velocity) { spawnWithTool(game, tool, at, velocity); }
};

TEST_F(RewindTest, RunningOnFromARestoredSnapshotRepeatsTheRunBitForBit) {
  using accretion::Pencils;
  spawn(Pencils::RandomSystem, {300.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 6.0f});
  spawn(Pencils::AsteroidField, {-250.0f, 0.0f, 80.0f}, {4.0f, 0.0f, 0.0f});
  spawn(Pencils::Earth, {0.0f, 0.0f, -300.0f}, {8.0f, 0.0f, 0.0f});
  spawn(Pencils::Saturn, {-300.0f, 0.0f, -300.0f}, {0.0f, 0.0f, 5.0f});
  runUntil(12.0);
  spawn(Pencils::BinarySystem1, {0.0f, 0.0f, 400.0f}, {-3.0f, 0.0f, 0.0f});
  game.registry().SetPencil(Pencils::Gas);
  spawn(Pencils::Gas, {200.0f, 0.0f, -200.0f}, {0.0f, 0.0f, 10.0f});
  runUntil(30.0);

  const SandboxSnapshot rewindPoint = capture();
  ASSERT_GT(rewindPoint.bodies.size(), 40u);
  const int64_t start = game.app().time().frameCount();
  const std::vector<int64_t> checks{start + 600, start + 1200, start + 1800};  // 10, 20 and 30 s later
  std::vector<SandboxSnapshot> first;
  std::vector<nlohmann::ordered_json> firstDumps;
  for (int64_t frame : checks) {
    while (game.app().time().frameCount() < frame) game.frame();
    first.push_back(capture());
    firstDumps.push_back(bodyDump(game.app()));
  }
  ASSERT_LT(first.back().bodies.size(), rewindPoint.bodies.size()) << "bodies merged after the rewind point";

  accretion::restoreSandbox(game.registry(), rewindPoint);
  EXPECT_EQ(differences(capture(), rewindPoint), "") << "the restored state reads back as it was recorded";
  const int64_t restart = game.app().time().frameCount();
  for (size_t i = 0; i < checks.size(); ++i) {
    while (game.app().time().frameCount() < restart + (checks[i] - start)) game.frame();
    SCOPED_TRACE("check " + std::to_string(i));
    EXPECT_EQ(differences(capture(), first[i]), "");
    EXPECT_EQ(firstDifference(bodyDump(game.app()), firstDumps[i]), "");
  }
}

TEST_F(RewindTest, TheUndoStackOfTheRestoredMomentRefersToTheRestoredBodies) {
  using accretion::Pencils;
  game.clearBodies();
  auto& undo = accretion::UndoManager::Instance();
  undo.ReplaceActions({});
  game.registry().SetPencil(Pencils::Rocky);
  spawn(Pencils::Rocky, {100.0f, 0.0f, 0.0f}, {});
  const SandboxSnapshot oneAction = capture();
  spawn(Pencils::Rocky, {-100.0f, 0.0f, 0.0f}, {});
  ASSERT_EQ(undo.Actions().size(), 2u);

  accretion::restoreSandbox(game.registry(), oneAction);
  game.frame();
  ASSERT_EQ(undo.Actions().size(), 1u) << "the action made after the moment is gone";
  ASSERT_EQ(game.registry().objects.size(), 1u);
  undo.UndoLastAction();
  game.frame();
  EXPECT_TRUE(game.registry().objects.empty()) << "undo removes the restored body of that action";
}

}  // namespace
}  // namespace simulation_tests
