// The ring of recent snapshots: what it covers, that a warm capture allocates
// nothing, and that scrubbing keeps the later moments only until the sandbox
// leaves the viewed one.
#include "simulation/SandboxHistory.hpp"

#include "SimulationKit.hpp"

#include "support/AllocationCounter.hpp"

namespace simulation_tests {
namespace {

using accretion::SandboxHistory;

class SandboxHistoryTest : public ::testing::Test {
 protected:
  testing_support::GameFixture game;

  SandboxHistory& history() { return *game.scene().findObjectOfType<SandboxHistory>(); }
  void runUntil(double seconds) {
    while (game.app().time().time() < seconds) game.frame();
  }
};

TEST_F(SandboxHistoryTest, KeepsASnapshotEveryHalfSecondOfTheLastMinute) {
  runUntil(10.0);
  EXPECT_EQ(history().size(), 21u) << "0, 0.5, ... 10 s";
  // Fast forward takes bigger frames; the captures still fall on each half second.
  game.app().time().setTimeScale(12.0f);
  runUntil(90.0);
  ASSERT_EQ(history().size(), SandboxHistory::kCapacity);
  const double span = history().at(history().size() - 1).time - history().at(0).time;
  EXPECT_GE(span, SandboxHistory::kSpan - SandboxHistory::kInterval);
  EXPECT_LE(span, SandboxHistory::kSpan + SandboxHistory::kInterval);
  for (size_t i = 1; i < history().size(); ++i) {
    EXPECT_GT(history().at(i).time, history().at(i - 1).time);
  }
  // A stopped clock records nothing.
  game.app().time().setTimeScale(0.0f);
  const double newest = history().at(history().size() - 1).time;
  game.frames(60);
  EXPECT_EQ(history().at(history().size() - 1).time, newest);
}

TEST_F(SandboxHistoryTest, ACaptureOf250BodiesAllocatesNothingAndStaysWithinItsMemory) {
  game.clearBodies();
  game.registry().ChangeMaxObjects(250);
  for (int i = 0; i < 250; ++i) {
    game.createBody(50.0f + static_cast<float>(i % 5) * 50.0f,
                    {500.0f * static_cast<float>(i % 16 - 8), 0.0f, 500.0f * static_cast<float>(i / 16 - 8)});
  }
  game.frame();
  testing_support::AllocationCounter counter;
  for (size_t i = 0; i < SandboxHistory::kCapacity + 10; ++i) history().captureNow();
  EXPECT_EQ(counter.stop(), 0);
  EXPECT_EQ(history().at(0).bodies.size(), 250u);
  EXPECT_LE(history().memoryBytes(), size_t{32} << 20);
}

TEST_F(SandboxHistoryTest, ScrubbingBackKeepsTheLaterMomentsUntilTimeRunsOnFromThere) {
  runUntil(20.0);
  const size_t recorded = history().size();
  const double latest = history().at(recorded - 1).time;
  history().viewAt(10);
  EXPECT_EQ(game.app().time().time(), history().at(10).time);
  EXPECT_EQ(game.registry().objects.size(), history().at(10).bodies.size());
  // Paused at the viewed moment nothing is lost: the user can scrub forwards.
  game.app().time().setTimeScale(0.0f);
  game.frames(30);
  ASSERT_EQ(history().size(), recorded);
  history().viewAt(recorded - 1);
  EXPECT_EQ(game.app().time().time(), latest);
  history().viewAt(10);
  // Running on from there drops what came after it.
  game.app().time().setTimeScale(1.0f);
  game.frame();
  EXPECT_EQ(history().size(), 11u);
  EXPECT_FALSE(history().viewing());
  runUntil(history().at(10).time + 2.0);
  EXPECT_EQ(history().size(), 15u) << "recording goes on from the viewed moment";
}

TEST_F(SandboxHistoryTest, AnEditAtTheViewedMomentDropsTheLaterOnes) {
  runUntil(5.0);
  history().viewAt(3);
  game.app().time().setTimeScale(0.0f);
  game.registry().DeleteObject(game.registry().objects.front().get(), false);
  EXPECT_EQ(history().size(), 4u);
  EXPECT_FALSE(history().viewing());
}

}  // namespace
}  // namespace simulation_tests
