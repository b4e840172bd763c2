// Random-input soak: a frantic user's scripts for a few seeds, each run to its
// end (in the sanitizer suite, under ASan and UBSan) and checked.
#include "support/Runner.hpp"
#include "support/Soak.hpp"

#include <gtest/gtest.h>

#include <cmath>

using testing_support::soakRun;

TEST(SoakTest, FranticInputLeavesASoundRunForEverySeed) {
  const std::string dir = testing_support::makeTempDir("soak");
  constexpr int64_t kFrames = 1500;
  for (uint32_t seed : {1u, 2u, 3u}) {
    const auto [problems, gameSeconds] = soakRun(seed, kFrames, dir);
    EXPECT_TRUE(problems.empty()) << "seed " << seed << ": " << problems.front();
    // Pauses, the background and the 3D view stop time; the user's picks of a
    // speed must still leave the simulation running for much of the run.
    EXPECT_GT(gameSeconds, kFrames / 60.0 / 4) << "seed " << seed;
  }
}

TEST(SoakTest, TheChecksCatchWhatASoundRunNeverHas) {
  const nlohmann::json body = {{"path", "Body"},
                               {"position", {0, 2e7, 0}},
                               {"components", {{{"type", "GravityForce"}, {"isDestroyed", false}, {"mass", 50}}}}};
  // Spawns brought 130 and a merger at the cap lost 30: the live body should weigh 100.
  const nlohmann::json ledger = {{"in", 130.0}, {"out", 0.0}, {"capped", 30.0}, {"rounding", 0.001}};
  const nlohmann::json registry = {
      {"path", "GravityManager"},
      {"position", {0, 0, 0}},
      {"components", {{{"type", "GravityManager"}, {"objects", 2}, {"massLedger", ledger}}}}};
  // Read back from a file, as a run's dump is: not-finite numbers are nulls there.
  const auto dump = nlohmann::json::parse(
      nlohmann::json({{"time", std::nan("")}, {"objects", {body, registry}}}).dump());
  const auto problems = testing_support::soakProblems(dump, "info fine\nerror broken\n");
  const std::vector<std::string> expected = {"dump.time: not finite", "log: error broken",
                                             "Body: position beyond 10^7",
                                             "the registry holds 2 bodies, the scene 1",
                                             "the bodies weigh 50.000000, spawns, deletions and clean-ups leave "
                                             "100.000000"};
  EXPECT_EQ(problems, expected);
}
