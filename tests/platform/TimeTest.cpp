// Physics steps per frame, game and real time, and step sequences under
// pause and fast-forward.
#include "support/Journal.hpp"
#include "support/TestApp.hpp"

#include "platform/core/Sequence.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::Sequence;
using testing::ElementsAre;
using testing_support::Journal;
using testing_support::TestApp;

TEST(TimeTest, PhysicsStepsPerFrameFollowTheScaledTime) {
  struct Case {
    float timeScale;
    float step;
    double frameSeconds;
    int frames;
    int expectedSteps;
  };
  // The steps expected are scale times frame time times frames, divided by the step: 12 / 60 is
  // 0.2 s, or 20 steps of 0.01 s. In the last row 12 / 20 makes 0.6 s, but the cap leaves 1/3 s,
  // which holds 33 whole steps.
  const Case cases[] = {
      {12.0f, 0.01f, 1.0 / 60.0, 1, 20},   // the fast-forward case: 20 steps every frame
      {12.0f, 0.01f, 1.0 / 60.0, 30, 600},
      {1.0f, 0.01f, 1.0 / 60.0, 60, 100},
      {1.0f, 0.02f, 1.0 / 60.0, 60, 50},
      {2.0f, 0.05f, 1.0 / 60.0, 60, 40},
      {0.0f, 0.01f, 1.0 / 60.0, 60, 0},    // paused: no step at all
      {12.0f, 0.01f, 1.0 / 20.0, 1, 33},   // 0.6 s owed, capped at 1/3 s
  };
  for (const Case& c : cases) {
    // A new application per row, so that time left over from one row cannot add a step to the
    // next.
    TestApp test;
    test.backend().setFrameSeconds(c.frameSeconds);
    test.app().time().setTimeScale(c.timeScale);
    test.app().time().setFixedDeltaTime(c.step);
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) {
      test.frame();
      // The profile describes the latest frame only, so the steps have to be summed after each
      // one.
      steps += test.app().lastProfile().physicsSteps;
    }
    EXPECT_EQ(steps, c.expectedSteps) << "scale " << c.timeScale << " step " << c.step;
  }
}

TEST(TimeTest, GameTimeRunsAtTheScaleAndRealTimeDoesNot) {
  TestApp test;
  test.app().time().setTimeScale(4.0f);
  // Sixty frames of 1/60 s make one real second and, at a scale of 4, four seconds of game time.
  test.frames(60);
  EXPECT_NEAR(test.app().time().time(), 4.0, 1e-9);
  EXPECT_NEAR(test.app().time().realtimeSinceStartup(), 1.0, 1e-9);
  EXPECT_NEAR(test.app().time().deltaTime(), 4.0f / 60.0f, 1e-6f);
  EXPECT_NEAR(test.app().time().unscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);
  EXPECT_EQ(test.app().time().frameCount(), 60);
  test.app().time().setTimeScale(-1.0f);
  EXPECT_EQ(test.app().time().timeScale(), 4.0f) << "negative scales are ignored";
}

namespace {

class Waiter : public platform::Component {
  ACCRETION_COMPONENT(Waiter)
 public:
  // Not owned. A test must set it before starting a sequence, because the sequences write through
  // it without a check.
  Journal* journal = nullptr;

  Sequence secondsThenFrame() {
    journal->push_back("begin");
    co_await platform::waitSeconds(0.9f);
    journal->push_back("after the wait at " + std::to_string(app().time().frameCount()));
    co_await platform::waitNextFrame();
    journal->push_back("next frame " + std::to_string(app().time().frameCount()));
  }

  // Takes a Ref and not a plain reference, since the object may be destroyed during the wait. The
  // Ref then tests false, where a reference would dangle.
  Sequence endOfFrame(platform::Ref<platform::SceneObject> watched) {
    co_await platform::waitEndOfFrame();
    journal->push_back(watched ? "watched alive" : "watched gone");
  }

  // Has no end of its own, so it shows exactly when something outside stops it. It waits before
  // its first tick, and starting it therefore writes nothing.
  Sequence forever() {
    for (;;) {
      co_await platform::waitNextFrame();
      journal->push_back("tick");
    }
  }
};

}  // namespace

TEST(TimeTest, SequencesWaitForGameSecondsAndStandStillWhilePaused) {
  // Declared before the application, and so destroyed after it; the component's pointer stays
  // valid for as long as the component exists.
  Journal journal;
  TestApp test;
  auto& waiter = test.scene().createObject("waiter").addComponent<Waiter>();
  waiter.journal = &journal;
  waiter.startSequence(waiter.secondsThenFrame());
  EXPECT_THAT(journal, ElementsAre("begin")) << "runs at once up to the first wait";

  test.app().time().setTimeScale(0.0f);
  test.frames(300);
  EXPECT_THAT(journal, ElementsAre("begin"));

  // Fast-forward: 0.9 game seconds pass in five frames at 12x (0.2 s each).
  test.app().time().setTimeScale(12.0f);
  // Four frames give 0.8 s, still short of 0.9, so the wait ends in the fifth.
  test.frames(5);
  ASSERT_EQ(journal.size(), 2u);
  // The counter reads 304 in the fifth frame after the 300 paused ones: paused frames are counted
  // too, and the current one is not yet included.
  EXPECT_EQ(journal[1], "after the wait at 304");
  test.frame();
  EXPECT_EQ(journal.back(), "next frame 305");
}

TEST(TimeTest, EndOfFrameWaitsSeeObjectsDestroyedDuringTheFrame) {
  Journal journal;
  TestApp test;
  auto& waiter = test.scene().createObject("waiter").addComponent<Waiter>();
  waiter.journal = &journal;
  platform::SceneObject& doomed = test.scene().createObject("doomed");
  waiter.startSequence(waiter.endOfFrame(doomed));
  // Destroyed after the sequence has started but before the frame runs. By the end of that frame
  // the object must be gone.
  test.scene().destroy(doomed);
  test.frame();
  EXPECT_THAT(journal, ElementsAre("watched gone"));
}

TEST(TimeTest, SequencesStopWithTheirComponentOrWhenTheObjectIsDeactivated) {
  Journal journal;
  TestApp test;
  auto& waiter = test.scene().createObject("waiter").addComponent<Waiter>();
  waiter.journal = &journal;
  waiter.startSequence(waiter.forever());
  test.frames(2);
  EXPECT_EQ(journal.size(), 2u);
  waiter.setEnabled(false);
  test.frame();
  EXPECT_EQ(journal.size(), 3u) << "disabling the component does not stop its sequences";
  waiter.gameObject().setActive(false);
  // Activating the object again does not bring the old sequence back. It has to be started anew,
  // as is done below.
  waiter.gameObject().setActive(true);
  test.frames(2);
  EXPECT_EQ(journal.size(), 3u) << "deactivating the object does";
  waiter.startSequence(waiter.forever());
  test.frame();
  EXPECT_EQ(journal.size(), 4u);
  // Destroyed between frames: it ticks once more in the frame that removes it.
  test.scene().destroy(waiter.gameObject());
  test.frames(3);
  EXPECT_EQ(journal.size(), 5u);
  // Checks the scheduler itself, since a silent journal alone would not show that the sequence had
  // really been released.
  EXPECT_EQ(test.app().sequences().runningCount(), 0u);
}

TEST(TimeTest, InvocationsRunOnceAfterTheirDelayUnlessTheOwnerIsGone) {
  TestApp test;
  int calls = 0;
  auto& owner = test.scene().createObject("owner").addComponent<Waiter>();
  owner.invoke([&] { ++calls; }, 0.5f);
  // Half a second is 30 frames of 1/60 s, so 29 are too few. The two frames after that leave one
  // spare for rounding in the summed time.
  test.frames(29);
  EXPECT_EQ(calls, 0);
  test.frames(2);
  EXPECT_EQ(calls, 1);
  test.frames(60);
  EXPECT_EQ(calls, 1);
  owner.invoke([&] { ++calls; }, 0.1f);
  // The owner goes before the 0.1 s, about 6 frames, are over. The 30 frames below would be ample
  // for the call to run if it were still pending.
  test.scene().destroy(owner.gameObject());
  test.frames(30);
  EXPECT_EQ(calls, 1);
}
