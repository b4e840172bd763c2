// The orbit view camera (turning, distance limits, retargeting) and the
// world camera's glide towards the followed body.
#include "support/GameFixture.hpp"

#include "input/FollowObjectBehaviour.hpp"
#include "input/InputInterface.hpp"
#include "input/ViewCamera.hpp"
#include "platform/render/Camera.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using accretion::GravityForce;
using accretion::InputArgs;
using accretion::ViewCamera;
using platform::Vec3;
using testing_support::GameFixture;

// Drops the height, so that distances and angles are measured in the horizontal plane and the
// camera's raised position does not count.
Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

// Signed turn from a to b about the upward axis, in degrees.
float turnAboutUp(Vec3 a, Vec3 b) {
  // Both vectors need a horizontal part, since one pointing straight up or down has no direction
  // left to normalise.
  const Vec3 x = glm::normalize(flat(a));
  const Vec3 y = glm::normalize(flat(b));
  const Vec3 viaUp = platform::angleAxis(90.0f, platform::kUp) * x;  // where +90 about up takes a
  // The dot products act as sine and cosine, so atan2 gives a signed angle within 180 degrees
  // either way. A turn beyond that would come back with the opposite sign; the largest one tested
  // is about 98.
  return glm::degrees(std::atan2(glm::dot(y, viaUp), glm::dot(y, x)));
}

class OrbitTest : public ::testing::Test {
 protected:
  // The width of 1024 matters: at this size a rightward drag is not rescaled, and a pixel turns
  // the camera by 500 / 1024 = 0.48828125 degrees.
  OrbitTest() : game(GameFixture::Options{.screen = {1024, 768}}) {}
  ViewCamera& orbit() { return *game.controller().viewCamera; }
  // Needs a target, so tests assert lookAtThis or assign a body before calling it.
  Vec3 offset() { return orbit().transform().position() - orbit().lookAtThis->position(); }
  // Calls the drag handler directly, so neither the pointer nor gesture recognition affects the
  // size of the step.
  void drag(float dx, float dy = 0.0f) {
    InputArgs args;
    args.deltaPosition = {dx, dy, 0.0f};
    orbit().HandleOnDrag(&args);
  }

  GameFixture game;
};

TEST_F(OrbitTest, HorizontalDragsInTheViewTurnTheCameraAboutTheBodyAndPauseTime) {
  game.controller().ToggleViewCameraFullScreen();
  ASSERT_TRUE(orbit().lookAtThis);
  game.frame();
  struct Case {
    float dx, dy;
    float turn;  // degrees about up
  };
  // Only the horizontal part turns the camera: 10 pixels give 4.88 degrees, 200 give 97.66
  // whatever the vertical part, and 25 vertical pixels give none. Steps of 0.1 fall below the
  // threshold of 1/6 pixel.
  for (const Case& c : {Case{10, 0, 4.8828125f}, Case{-10, 0, -4.8828125f}, Case{0, 0, 0}, Case{0, 25, 0},
                        Case{0.1f, 0, 0}, Case{-0.1f, 0, 0}, Case{200, -30, 97.65625f}}) {
    // The drag of the previous case left time paused. Without this reset the check of the time
    // scale below would pass even if the new drag paused nothing.
    game.app().time().setTimeScale(1.0f);
    game.frame();
    const Vec3 before = offset();
    const Vec3 direction = orbit().normalizedVectorToObject;
    drag(c.dx, c.dy);
    SCOPED_TRACE("drag " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
    EXPECT_EQ(game.app().time().timeScale(), 0.0f) << "every drag in the view pauses";
    const Vec3 after = offset();
    EXPECT_NEAR(turnAboutUp(before, after), c.turn, 1e-3f);
    EXPECT_NEAR(glm::length(flat(after)), glm::length(flat(before)), 1e-3f) << "same distance";
    if (c.turn == 0.0f) {
      EXPECT_EQ(orbit().normalizedVectorToObject, direction);
    } else {
      // After a turn the stored direction is the horizontal unit vector plus 0.2 upwards.
      // Multiplied by the distance it also sets the height, so a distance of 50 puts the camera 10
      // above the target.
      EXPECT_NEAR(glm::distance(orbit().normalizedVectorToObject,
                                platform::normalizedOrZero(flat(after)) + Vec3{0.0f, 0.2f, 0.0f}),
                  0.0f, 1e-5f);
    }
  }
}

TEST(WideOrbitTest, OnlyRightwardDragsAreRescaledToATenTwentyFourPixelScreen) {
  // Builds its own game because the fixture above fixes the screen at 1024 pixels, where the
  // rescaling has no effect.
  GameFixture game(GameFixture::Options{.screen = {2048, 768}});
  ViewCamera& orbit = *game.controller().viewCamera;
  game.controller().ToggleViewCameraFullScreen();
  ASSERT_TRUE(orbit.lookAtThis);
  game.frame();
  struct Case {
    float dx;
    float turn;
  };
  // The threshold is ten times the frame time (1/6 pixel): a rightward step
  // counts at half its size on a screen twice as wide, a leftward one in full.
  for (const Case& c : {Case{0.3f, 0.0f}, Case{-0.3f, -0.3f * 500.0f / 2048.0f}, Case{0.4f, 0.4f * 500.0f / 2048.0f}}) {
    game.frame();
    const Vec3 before = orbit.transform().position() - orbit.lookAtThis->position();
    InputArgs args;
    args.deltaPosition = {c.dx, 0.0f, 0.0f};
    orbit.HandleOnDrag(&args);
    const Vec3 after = orbit.transform().position() - orbit.lookAtThis->position();
    // Rightward 0.3 counts as 0.15, under the threshold of about 0.167, so nothing turns; 0.4
    // counts as 0.2 and passes. Leftward 0.3 is compared in full and passes. The turn itself is
    // 500 degrees per screen width: about 0.098 for 0.4 and -0.073 for -0.3.
    EXPECT_NEAR(turnAboutUp(before, after), c.turn, 1e-4f) << "drag " << c.dx;
  }
}

TEST_F(OrbitTest, DragsInTheEditViewNeverTurnTheThumbnail) {
  ASSERT_TRUE(orbit().lookAtThis);
  game.frame();
  const Vec3 before = orbit().transform().position();
  // In the view this drag would turn the camera by about 19.5 degrees and pause time; here it must
  // do neither.
  drag(40.0f);
  EXPECT_EQ(orbit().transform().position(), before);
  EXPECT_EQ(game.app().time().timeScale(), 1.0f);
}

TEST_F(OrbitTest, TheDistanceStaysBetweenFiveRadiiAndTheMaximum) {
  game.clearBodies();
  GravityForce* body = game.createBody(100.0f, Vec3{0.0f});
  ASSERT_NE(body, nullptr);
  body->transform().setLocalScale(Vec3{2.0f});  // collider radius 0.5
  // Set to zero so that assigning the target has to raise the distance to the minimum: 5 * 0.5 * 2
  // = 5.
  orbit().currentDistance = 0.0f;
  orbit().AssignTarget(&body->transform());
  EXPECT_FLOAT_EQ(orbit().MinDistance(), 5.0f);
  EXPECT_FLOAT_EQ(orbit().CurrentDistance(), 5.0f) << "a first target starts at its minimum";
  orbit().SetViewDistance(7.0f);
  // 7 - 10 would be -3 and is raised to 5; adding 1000 next is cut to 200.
  orbit().AddViewDistance(-10.0f);
  EXPECT_FLOAT_EQ(orbit().CurrentDistance(), 5.0f);
  orbit().AddViewDistance(1000.0f);
  EXPECT_FLOAT_EQ(orbit().CurrentDistance(), orbit().MaxDistance());
  EXPECT_FLOAT_EQ(orbit().MaxDistance(), 200.0f);

  body->transform().setLocalScale(Vec3{100.0f});  // larger than the maximum allows
  // Assigned again after the change of scale, which gives a minimum of 5 * 0.5 * 100 = 250. That
  // lies above the maximum of 200, and the minimum wins.
  orbit().AssignTarget(&body->transform());
  EXPECT_FLOAT_EQ(orbit().MinDistance(), 250.0f);
  EXPECT_FLOAT_EQ(orbit().CurrentDistance(), 250.0f);

  // Without a target both setters are ignored and the camera stops where it is, even as frames go
  // on.
  orbit().UnAssignTarget();
  orbit().SetViewDistance(60.0f);
  orbit().AddViewDistance(10.0f);
  EXPECT_FLOAT_EQ(orbit().CurrentDistance(), 250.0f) << "ignored without a target";
  const Vec3 frozen = orbit().transform().position();
  game.frames(3);
  EXPECT_EQ(orbit().transform().position(), frozen);
}

TEST_F(OrbitTest, TheCameraCirclesAboveTheBodyAndAimsJustAboveItsCentre) {
  ASSERT_TRUE(orbit().lookAtThis);
  orbit().SetViewDistance(50.0f);
  game.frame();
  const platform::Transform& target = *orbit().lookAtThis;
  const Vec3 relative = orbit().transform().position() - target.position();
  EXPECT_NEAR(glm::length(flat(relative)), 50.0f, 1e-3f);
  EXPECT_NEAR(relative.y, 10.0f, 1e-3f) << "0.2 of the distance above";
  // The aim point lies 0.3 of the target's vertical scale above its centre, so it rises with the
  // size of the body.
  const Vec3 aim = target.position() + Vec3{0.0f, 0.3f * target.lossyScale().y, 0.0f};
  const Vec3 forward = orbit().transform().forward();
  EXPECT_NEAR(glm::distance(forward, glm::normalize(aim - orbit().transform().position())), 0.0f, 1e-4f);
}

TEST_F(OrbitTest, ANewTargetKeepsTheBearingAndTheDistanceWithinItsLimits) {
  game.clearBodies();
  game.app().time().setTimeScale(0.0f);  // the bodies stay where they are
  GravityForce* first = game.createBody(100.0f, {0.0f, 0.0f, 0.0f});
  ASSERT_NE(first, nullptr);
  const Vec3 bearing = glm::normalize(Vec3{1.0f, 0.0f, 2.0f});
  // The camera is placed before the target is assigned because the bearing comes from where it
  // stands relative to the body.
  orbit().transform().setPosition(first->transform().position() + bearing * 40.0f);
  orbit().AssignTarget(&first->transform());
  orbit().SetViewDistance(40.0f);
  game.frame();
  // The second body lies behind the first, seen from the camera.
  GravityForce* second = game.createBody(100.0f, -bearing * 90.0f);
  ASSERT_NE(second, nullptr);
  // Following through the controller also retargets the orbit camera. It stands on the same side
  // of the second body, so the bearing stays the same and the distance must return to 40.
  game.controller().FollowObject(&second->transform());
  game.frame();
  const Vec3 relative = orbit().transform().position() - second->transform().position();
  EXPECT_NEAR(glm::distance(glm::normalize(flat(relative)), bearing), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(flat(relative)), 40.0f, 1e-3f);

  // A body whose minimum is farther: the distance grows to it.
  GravityForce* big = game.createBody(100.0f, -bearing * 300.0f);
  ASSERT_NE(big, nullptr);
  // The scale is set before following, since the minimum is worked out when the target is
  // assigned: 5 * 0.5 * 20 = 50, which lifts the distance from 40.
  big->transform().setLocalScale(Vec3{20.0f});  // minimum 50
  game.controller().FollowObject(&big->transform());
  EXPECT_FLOAT_EQ(orbit().CurrentDistance(), 50.0f);
  // The distance changes as soon as the target does, but the camera takes its new position in the
  // next frame.
  game.frame();
  EXPECT_NEAR(glm::length(flat(orbit().transform().position() - big->transform().position())), 50.0f, 1e-3f);
}

TEST(FollowGlideTest, TheWorldCameraCoversATenthOfTheWayEachFrame) {
  GameFixture game;
  game.clearBodies();
  auto* follower = accretion::FollowObjectBehaviour::Instance();
  ASSERT_NE(follower, nullptr);
  EXPECT_FALSE(follower->enabled());
  EXPECT_FLOAT_EQ(follower->smoothSpeed, 0.1f);
  platform::Transform& camera = follower->transform();
  const Vec3 start = camera.position();
  // Subtracting the camera's height puts the body on the plane y = 0, exactly 100 units away
  // horizontally.
  GravityForce* body = game.createBody(100.0f, start + Vec3{100.0f, -start.y, 0.0f});  // the only body: followed
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(follower->getFollowedObject(), &body->transform());
  auto remaining = [&] { return glm::length(flat(body->transform().position() - camera.position())); };
  // Each frame leaves 0.9 of the way: 100 * 0.9^21 is about 10.94 and one more frame gives about
  // 9.85. The limit of 10 falls between the two, so a frame too many or too few is noticed.
  game.frames(21);
  EXPECT_GT(remaining(), 10.0f);
  EXPECT_NEAR(remaining(), 100.0f * std::pow(0.9f, 21.0f), 1e-2f);
  game.frame();
  EXPECT_LT(remaining(), 10.0f);
  EXPECT_FLOAT_EQ(camera.position().y, start.y) << "the height is kept";

  // Disabling also drops the target, and the camera stays short of the body instead of finishing
  // the glide.
  follower->Disable();
  EXPECT_FALSE(follower->enabled());
  EXPECT_EQ(follower->getFollowedObject(), nullptr);
  const Vec3 stopped = camera.position();
  game.frames(5);
  EXPECT_EQ(camera.position(), stopped);
}

}  // namespace
