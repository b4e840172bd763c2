// The trail of the followed body: wiped and restarted on a new body at the
// end of the frame, stopped when nothing is followed.
#include "support/GameFixture.hpp"

#include "appearance/TrailController.hpp"
#include "input/InputInterface.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SceneSettings.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using accretion::GravityForce;
using accretion::TrailController;
using platform::Vec3;
using testing_support::GameFixture;

// Looks at the scene after the frame's updates, before the end of the frame.
class AfterUpdateProbe final : public platform::Component {
  ACCRETION_COMPONENT(AfterUpdateProbe)

 public:
  std::function<void()> look;

 protected:
  void onAfterUpdate() override {
    // Calling an empty std::function throws, so frames run before a test sets its probe skip the
    // call.
    if (look) look();
  }
};

class TrailTest : public ::testing::Test {
 protected:
  TrailTest() {
    // Bodies the fixture started with are cleared first, so A is the first body made here and the
    // one the controller follows.
    game.clearBodies();
    a = game.createBody(100.0f, {-40.0f, 0.0f, 0.0f});
    b = game.createBody(100.0f, {40.0f, 0.0f, 30.0f});
    trail = game.scene().findObjectOfType<TrailController>();
    // A missing controller leaves a null effect instead of crashing here; fatal assertions cannot
    // be used in a constructor, so each test checks the pointers itself.
    effect = trail ? trail->particleTrail.get() : nullptr;
    probe = &game.scene().createObject("probe").addComponent<AfterUpdateProbe>();
    game.frames(30);  // A (the first body) is followed and has left a trail
  }
  // Reads the flag of the effect's object, separate from the controller's enabled flag; effect
  // must be non-null.
  bool shown() const { return effect->gameObject().activeSelf(); }
  accretion::InputInterface& controller() { return game.controller(); }

  GameFixture game;
  // Raw pointers into the scene of the fixture: each is usable only until its object is destroyed.
  GravityForce* a = nullptr;
  GravityForce* b = nullptr;
  TrailController* trail = nullptr;
  platform::ParticleSystem* effect = nullptr;
  AfterUpdateProbe* probe = nullptr;
};

TEST_F(TrailTest, FollowingAnotherBodyWipesTheTrailAtOnceAndRestartsItThereAtTheEndOfTheFrame) {
  ASSERT_TRUE(a && b && trail && effect);
  ASSERT_EQ(controller().FollowedObject(), &a->transform());
  ASSERT_TRUE(trail->enabled());
  ASSERT_TRUE(shown());
  // Without particles here, the count of zero after the follow would prove nothing.
  ASSERT_GT(effect->particleCount(), 0);
  EXPECT_NEAR(glm::distance(effect->transform().position(), a->transform().position()), 0.0f, 1e-3f);

  // No frame runs between this call and the next two checks, so the wipe and the hiding must
  // happen inside the call.
  controller().FollowObject(&b->transform());
  EXPECT_EQ(effect->particleCount(), 0) << "the old trail goes at once";
  EXPECT_FALSE(shown());
  // Both start at values that fail, in case the probe never runs: shown is true, and the origin
  // lies 50 units from B's start at (40, 0, 30).
  bool shownDuringTheFrame = true;
  Vec3 whereDuringTheFrame{0.0f};
  probe->look = [&] {
    shownDuringTheFrame = shown();
    whereDuringTheFrame = effect->transform().position();
  };
  game.frame();
  EXPECT_FALSE(shownDuringTheFrame) << "hidden until the end of the frame";
  EXPECT_NEAR(glm::distance(whereDuringTheFrame, b->transform().position()), 0.0f, 1e-3f) << "moved while hidden";
  EXPECT_TRUE(shown());
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_NEAR(glm::distance(effect->transform().position(), b->transform().position()), 0.0f, 1e-3f);

  probe->look = {};
  // One placement at the restart would satisfy the check above; ten more frames show that the
  // effect keeps its place on B.
  game.frames(10);
  EXPECT_NEAR(glm::distance(effect->transform().position(), b->transform().position()), 0.0f, 1e-3f)
      << "carried along with B";
}

TEST_F(TrailTest, UnfollowingStopsAndWipesTheTrailAtTheNextFrame) {
  ASSERT_TRUE(trail && effect);
  controller().UnFollowObject();
  EXPECT_TRUE(shown()) << "nothing happens before the next per-frame step";
  game.frame();
  EXPECT_FALSE(trail->enabled());
  EXPECT_FALSE(shown());
  EXPECT_EQ(effect->particleCount(), 0);
  EXPECT_FALSE(effect->isPlaying());
}

TEST_F(TrailTest, ABodyGoneBeforeTheEndOfTheFrameLeavesTheTrailHidden) {
  ASSERT_TRUE(trail && effect && b);
  controller().FollowObject(&b->transform());
  // The destruction is deferred, so b must not be used after the next frame.
  game.scene().destroy(b->gameObject());  // gone at the end of this frame, still followed
  game.frame();
  EXPECT_FALSE(shown());
  game.frame();
  EXPECT_FALSE(shown());
  EXPECT_FALSE(trail->enabled()) << "nothing is followed any more";
}

TEST_F(TrailTest, DisableTwiceDoesNothingTheSecondTime) {
  ASSERT_TRUE(trail && effect);
  trail->Disable();
  EXPECT_FALSE(trail->enabled());
  EXPECT_FALSE(shown());
  // The effect is switched back on by hand while the controller stays disabled, so a second
  // Disable that repeated its work would show up as a hidden, stopped effect.
  effect->gameObject().setActive(true);
  effect->play(true);
  trail->Disable();
  EXPECT_TRUE(shown()) << "a stopped trail is not touched again";
  EXPECT_TRUE(effect->isPlaying());
}

TEST_F(TrailTest, AFollowShowsTheTrailEvenWithTheSwitchOff) {
  ASSERT_TRUE(trail && effect && b);
  game.settings().SetEnableTrail(false);
  EXPECT_FALSE(trail->enabled());
  EXPECT_FALSE(shown());
  game.frame();
  EXPECT_FALSE(shown());
  // The switch is still off here, so the follow alone has to bring the trail back.
  controller().FollowObject(&b->transform());
  game.frame();
  EXPECT_TRUE(trail->enabled());
  EXPECT_TRUE(shown());

  game.settings().SetEnableTrail(true);  // on again while running: a fresh trail at the followed body
  EXPECT_EQ(effect->particleCount(), 0);
  game.frame();
  EXPECT_TRUE(shown());
}

}  // namespace
