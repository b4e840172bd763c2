// The launched body's path against the bodies' stored future: its contacts
// are the ones the world's sphere-sphere rule finds, step by step, including
// a body fast enough to cross the path between two stored positions.
#include "platform/physics/PhysicsWorld.hpp"
#include "simulation/PathPredictor.hpp"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

using accretion::PathPredictor;
using platform::PhysicsWorld;
using platform::Vec3;

constexpr float kDt = 0.01f;
constexpr size_t kHorizon = 1000;

// The first step (1-based) during which the launched body meets a body, by
// the world's rule applied to the stored rows and the path; 0 when none.
struct Meeting {
  size_t step = 0;
  size_t body = 0;
};

Meeting firstMeeting(const PathPredictor& predictor, const PathPredictor::Path& path, float radius,
                     std::span<const PathPredictor::Body> bodies) {
  for (size_t k = 1; k < path.points.size(); ++k) {
    const Vec3 motion = path.points[k] - path.points[k - 1];
    for (size_t i = 0; i < bodies.size(); ++i) {
      const Vec3 end = predictor.bodyPosition(i, static_cast<int64_t>(k));
      const Vec3 otherMotion = end - predictor.bodyPosition(i, static_cast<int64_t>(k) - 1);
      if (PhysicsWorld::spheresMeetDuring(path.points[k], motion, radius, end, otherMotion, bodies[i].radius)) {
        return {k, i};
      }
    }
  }
  return {};
}

TEST(PathPredictorTest, ContactsAreTheWorldsRuleAppliedToEveryStoredStep) {
  struct Case {
    const char* what;
    std::vector<PathPredictor::Body> bodies;  // none pulls: every path is a straight line
    bool meets;
  };
  // The launch rests at the origin with a radius of 0.5.
  const auto crossing = [](float offset, float speed) {
    return PathPredictor::Body{{-30.0f, 0.0f, offset}, {speed, 0.0f, 0.0f}, 10.0f, 0.5f, false};
  };
  const Case cases[] = {
      // 4 units a step: 2 short of the origin, then 2 past it.
      {"a fast body crossing within one step", {crossing(0.2f, 400.0f)}, true},
      {"the same, passing just wide", {crossing(1.05f, 400.0f)}, false},
      {"a slow body closing head on", {{{10.0f, 0.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}, 10.0f, 0.5f, false}}, true},
      {"the first met of two: a slow one listed before a fast one",
       {{{10.0f, 0.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}, 10.0f, 0.5f, false}, crossing(-0.3f, 400.0f)},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PathPredictor predictor;
    predictor.begin(c.bodies, 0, kDt, kHorizon);
    ASSERT_TRUE(predictor.extend(0, kHorizon));
    PathPredictor::Launch launch;
    launch.mass = 1.0f;
    launch.radius = 0.5f;
    const PathPredictor::Path& path = predictor.predict(launch, 0, predictor.bodyCount());
    const Meeting expected = firstMeeting(predictor, path, launch.radius, c.bodies);
    ASSERT_EQ(expected.step > 0, c.meets) << "the case is what it says";
    if (c.meets) {
      EXPECT_EQ(path.ending, PathPredictor::Ending::Merger);
      EXPECT_EQ(path.points.size(), expected.step + 1) << "stops at the meeting step";
      EXPECT_EQ(path.hitBody, expected.body);
    } else {
      EXPECT_EQ(path.ending, PathPredictor::Ending::Horizon);
      EXPECT_EQ(path.points.size(), kHorizon + 1);
    }
  }
}

}  // namespace
