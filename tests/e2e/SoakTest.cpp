// Random-input soak: a frantic user's scripts for a few seeds, each run to its
// end (in the sanitizer suite, under ASan and UBSan) and checked.
#include "support/Runner.hpp"
#include "support/Soak.hpp"

#include <gtest/gtest.h>

#include <cmath>

using testing_support::soakRun;

TEST(SoakTest, FranticInputLeavesASoundRunForEverySeed) {
  const std::string dir = testing_support::makeTempDir("soak");
  for (uint32_t seed : {1u, 2u, 3u}) {
    const auto problems = soakRun(seed, 1500, dir);
    EXPECT_TRUE(problems.empty()) << "seed " << seed << ": " << problems.front();
  }
}

TEST(SoakTest, TheChecksCatchWhatASoundRunNeverHas) {
  const nlohmann::json body = {{"path", "Body"},
                               {"position", {0, 2e7, 0}},
                               {"components", {{{"type", "GravityForce"}, {"isDestroyed", false}}}}};
  const nlohmann::json registry = {{"path", "GravityManager"},
                                   {"position", {0, 0, 0}},
                                   {"components", {{{"type", "GravityManager"}, {"objects", 2}}}}};
  // Read back from a file, as a run's dump is: not-finite numbers are nulls there.
  const auto dump = nlohmann::json::parse(
      nlohmann::json({{"time", std::nan("")}, {"objects", {body, registry}}}).dump());
  const auto problems = testing_support::soakProblems(dump, "info fine\nerror broken\n");
  const std::vector<std::string> expected = {"dump.time: not finite", "log: error broken",
                                             "Body: position beyond 10^7",
                                             "the registry holds 2 bodies, the scene 1"};
  EXPECT_EQ(problems, expected);
}
