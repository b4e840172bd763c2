// A snapshot restored into the running scene goes on exactly as the run it was
// taken from: a busy seeded sandbox (proto-systems merging, an asteroid field
// with its shaped rocks, Earth with its clouds, Saturn with its rings) is
// rewound 30 s and run again, and the dump of every body and the complete
// snapshot match bit for bit at three later times.
#include "simulation/SandboxSnapshot.hpp"

#include "SimulationKit.hpp"

#include "platform/Dump.hpp"
#include "simulation/Pencils.hpp"
#include "simulation/UndoManager.hpp"

#include <nlohmann/json.hpp>

#include <cstring>

namespace simulation_tests {
namespace {

using accretion::BodySnapshot;
using accretion::SandboxSnapshot;

// The dump entries of the scene's bodies, in scene order.
nlohmann::ordered_json bodyDump(const platform::Application& app) {
  nlohmann::ordered_json bodies = nlohmann::ordered_json::array();
  const nlohmann::ordered_json dump = platform::dumpState(app);
  for (const auto& object : dump.at("objects")) {
    for (const auto& component : object.at("components")) {
      if (component.at("type") == "GravityForce" && !component.at("isDestroyed").get<bool>()) {
        bodies.push_back(object);
        break;
      }
    }
  }
  return bodies;
}

template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Differences between two snapshots, field by field, bit for bit.
std::string differences(const SandboxSnapshot& a, const SandboxSnapshot& b) {
  std::string out;
  const auto note = [&out](bool same, const std::string& what) {
    if (!same) out += what + "\n";
  };
  note(sameBits(a.time, b.time), "time");
  note(sameBits(a.physicsAccumulator, b.physicsAccumulator), "physicsAccumulator");
  note(a.bodies.size() == b.bodies.size(), "body count");
  for (size_t i = 0; i < std::min(a.bodies.size(), b.bodies.size()); ++i) {
    const BodySnapshot& x = a.bodies[i];
    const BodySnapshot& y = b.bodies[i];
    const std::string at = "body " + std::to_string(i) + " (" + x.name + ") ";
    note(x.name == y.name, at + "name");
    note(sameBits(x.mass, y.mass), at + "mass");
    note(sameBits(x.position, y.position), at + "position");
    note(sameBits(x.rotation, y.rotation), at + "rotation");
    note(sameBits(x.velocity, y.velocity), at + "velocity");
    note(sameBits(x.angularVelocity, y.angularVelocity), at + "angular velocity");
    note(x.tier == y.tier && x.look.terrainTexture == y.look.terrainTexture && x.look.mesh == y.look.mesh &&
             x.look.surfaceMaterial == y.look.surfaceMaterial,
         at + "look");
    note(x.rings.present == y.rings.present && x.rings.material == y.rings.material &&
             sameBits(x.rings.tint, y.rings.tint),
         at + "rings");
    note(x.clouds.present == y.clouds.present && x.clouds.material == y.clouds.material, at + "clouds");
  }
  note(a.followed == b.followed, "followed");
  note(a.lastSpawn == b.lastSpawn, "lastSpawn");
  note(a.undoSizes == b.undoSizes && a.undoMembers == b.undoMembers, "undo stack");
  // Two generators in the same state draw the same: compare a few draws.
  platform::Random ra = a.random;
  platform::Random rb = b.random;
  bool sameDraws = true;
  for (int i = 0; i < 8; ++i) sameDraws = sameDraws && ra.nextU32() == rb.nextU32();
  note(sameDraws, "random generator");
  return out;
}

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
  void spawn(accretion::Pencils tool, Vec3 at, Vec3 velocity) {
    game.registry().SetPencil(tool);
    accretion::EventArgs args;
    args.initialPosition = at;
    args.direction = velocity;
    game.registry().HandleOnVectorUp(&args);
  }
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
    EXPECT_EQ(bodyDump(game.app()), firstDumps[i]);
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
