// Tests of particle systems (emission, motion, playback, children, time, pool) and of the effect templates.
#include "platform/render/ParticleSystem.hpp"
#include "platform/data/ParticleTemplates.hpp"

#include "support/TestApp.hpp"

#include "platform/Application.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/Transform.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace platform {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::TestApp;

// Step length the expected values below assume for one frame of the test clock. A rate of 60
// therefore emits one particle per frame, and rounding durations to whole frames is exact for the
// times used here, e.g. 0.45 s is 27 frames. If the clock of TestApp ran at another step, counts
// and positions throughout would shift.
constexpr float kFrame = 1.0f / 60.0f;

// Frames of the test clock in `seconds`.
int framesIn(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

// A system with `settings` on a new object, created as a scene builder would.
ParticleSystem& addSystem(Scene& scene, const ParticleSettings& settings, std::string name = "fx",
                          Transform* parent = nullptr) {
  // Held until the function returns, so the settings are assigned before the build ends. Tests
  // depend on that: one reads capacity() straight after this call, and another expects playOnAwake
  // = false to be honoured.
  Scene::Build build(scene);
  auto& system = scene.createObject(std::move(name), parent).addComponent<ParticleSystem>();
  system.settings = settings;
  // The reference is good only as long as the object lives. A test that lets an effect destroy
  // itself has to watch it through a Ref instead.
  return system;
}

// One particle at the object's origin per burst, at rest, living long: the
// simplest system whose particles can be followed.
ParticleSettings still() {
  // The burst is the only source of particles once the rate is 0. Tests that want a steady rate
  // clear the bursts first, or the extra particle would upset their counts.
  ParticleSettings settings;
  settings.rateOverTime = 0;
  // Systems loop with a duration of 5 s unless told otherwise, so this burst would come again at 5
  // s. Tests that count on a single particle stay below that.
  settings.bursts = {{0.0f, 1}};
  settings.startSpeed = {0, 0};
  // Equal ends leave the random pick no room, and 100 s outlasts the tests, so no particle dies
  // unless a test shortens this.
  settings.startLifetime = {100, 100};
  return settings;
}

// Compares each axis on its own, so the distance between the points may be slightly above the
// tolerance. The label in `what` appears only on failure.
void expectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what = {}) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// ---- Emission ----

TEST(ParticleEmissionTest, CountsOverTime) {
  // `tune` is applied on top of a base with no rate and very long lifetimes, so the live count
  // after `seconds` equals the number emitted.
  struct Case {
    const char* what;
    std::function<void(ParticleSettings&)> tune;
    float seconds;
    int expected;
  };
  const Case cases[] = {
      {"rate over one second", [](ParticleSettings& s) { s.rateOverTime = 60; }, 1.0f, 60},
      {"rate over a quarter second", [](ParticleSettings& s) { s.rateOverTime = 40; }, 0.25f, 10},
      {"bursts at their times",
       [](ParticleSettings& s) {
         s.looping = false;
         s.duration = 1;
         // At 0.4 s only the burst at 0 is due, which gives 100.
         s.bursts = {{0.0f, 100}, {0.5f, 50}};
       },
       0.4f, 100},
      {"second burst once its time has come",
       [](ParticleSettings& s) {
         s.looping = false;
         s.duration = 1;
         // The same bursts seen at 0.6 s: the one at 0.5 s has been added, 100 + 50 = 150.
         s.bursts = {{0.0f, 100}, {0.5f, 50}};
       },
       0.6f, 150},
      {"bursts repeat every cycle of a looping system",
       [](ParticleSettings& s) {
         // Looping is left on, so 2 s hold four cycles of 0.5 s. The burst falls at 0.1, 0.6, 1.1
         // and 1.6 s: 4 * 10 = 40.
         s.duration = 0.5f;
         s.bursts = {{0.1f, 10}};
       },
       2.0f, 40},
      {"a non-looping system emits for its duration only",
       [](ParticleSettings& s) {
         // Emission ends at 0.5 s, so 60 per second gives 30, and the remaining 1.5 s must add
         // nothing.
         s.looping = false;
         s.duration = 0.5f;
         s.rateOverTime = 60;
       },
       2.0f, 30},
      {"nothing during the start delay",
       [](ParticleSettings& s) {
         s.startDelay = 0.5f;
         s.rateOverTime = 60;
       },
       0.45f, 0},
      {"emission after the start delay",
       [](ParticleSettings& s) {
         // The delay uses up the first half second, leaving 0.5 s at 60 per second: 30.
         s.startDelay = 0.5f;
         s.rateOverTime = 60;
       },
       1.0f, 30},
      {"the pool caps emission",
       [](ParticleSettings& s) {
         // The burst asks for 200 but the live count may not pass maxParticles. With lifetimes
         // this long no slot becomes free again.
         s.maxParticles = 50;
         s.bursts = {{0.0f, 200}};
       },
       0.1f, 50},
  };
  for (const Case& c : cases) {
    // A new application per case keeps the clock at its start and the scene free of the previous
    // case's system.
    TestApp test;
    ParticleSettings settings;
    // Cleared before `tune` runs, so a case that sets only bursts gets no stream of particles on
    // top.
    settings.rateOverTime = 0;
    settings.startLifetime = {100, 100};
    c.tune(settings);
    ParticleSystem& system = addSystem(test.scene(), settings);
    test.frames(framesIn(c.seconds));
    // The tolerance of one allows for a particle that falls due right at the last frame's edge.
    EXPECT_NEAR(system.particleCount(), c.expected, 1) << c.what;
  }
}

TEST(ParticleEmissionTest, ParticlesDieAtTheEndOfTheirLifetime) {
  TestApp test;
  ParticleSettings settings = still();
  settings.bursts = {{0.0f, 10}};
  settings.startLifetime = {0.5f, 0.5f};
  ParticleSystem& system = addSystem(test.scene(), settings);
  // 27 frames, three short of the 30-frame lifetime; the next step ends at frame 33, three past
  // it. Staying clear of frame 30 keeps rounding in the summed frame times from deciding the
  // result.
  test.frames(framesIn(0.45f));
  EXPECT_EQ(system.particleCount(), 10);
  test.frames(framesIn(0.1f));
  EXPECT_EQ(system.particleCount(), 0);
}

TEST(ParticleEmissionTest, ColourAndSizeFollowTheNormalisedAge) {
  TestApp test;
  ParticleSettings settings = still();
  settings.startLifetime = {1, 1};
  settings.startSize = {2, 2};
  // Equal colours make the random blend between them a fixed red.
  settings.startColorA = settings.startColorB = {1.0f, 0.0f, 0.0f, 1.0f};
  settings.startRotation = {30, 30};
  // Green goes from 1 to 1 here while the start colour has none. The result must stay 0, which
  // shows that the gradient multiplies the start colour and does not replace it.
  settings.colorOverLifetime = Gradient::twoColor({1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 0.0f});
  // Arguments are start time, start value, end time, end value: the factor falls from 1 at birth
  // to 0 at death.
  settings.sizeOverLifetime = AnimationCurve::linear(0, 1, 1, 0);
  ParticleSystem& system = addSystem(test.scene(), settings);
  test.frames(framesIn(0.5f));
  ASSERT_EQ(system.particleCount(), 1);
  const Particle& particle = system.particles()[0];
  // Half of a one-second life has passed, so the curve gives 0.5 and the start size of 2 becomes
  // 1. Red and alpha are halved in the same way by the gradient.
  EXPECT_NEAR(particle.size, 1.0f, 1e-3f);
  EXPECT_NEAR(particle.color.r, 0.5f, 1e-3f);
  EXPECT_NEAR(particle.color.g, 0.0f, 1e-6f);
  EXPECT_NEAR(particle.color.a, 0.5f, 1e-3f);
  // Nothing here changes the rotation over time, so the start value comes back exactly.
  EXPECT_EQ(particle.rotation, 30.0f);
}

TEST(ParticleEmissionTest, StartColourIsABlendOfTheTwoColours) {
  TestApp test;
  ParticleSettings settings = still();
  settings.bursts = {{0.0f, 200}};
  settings.startColorA = {1.0f, 0.0f, 0.0f, 1.0f};
  settings.startColorB = {0.0f, 0.0f, 1.0f, 0.5f};
  ParticleSystem& system = addSystem(test.scene(), settings);
  test.frame();
  // Started at the opposite ends, so that an empty system fails the bounds below instead of
  // passing unnoticed.
  float lowest = 1.0f;
  float highest = 0.0f;
  for (const Particle& particle : system.particles()) {
    // On the line between the two colours.
    EXPECT_NEAR(particle.color.r + particle.color.b, 1.0f, 1e-5f);
    // Blue equals the blend factor, and alpha runs from 1 to 0.5 with it: a blue of 0.4 needs an
    // alpha of 0.8. This catches channels that were blended with separate random numbers.
    EXPECT_NEAR(particle.color.a, 1.0f - 0.5f * particle.color.b, 1e-5f);
    lowest = std::min(lowest, particle.color.r);
    highest = std::max(highest, particle.color.r);
  }
  // With 200 evenly spread draws, missing either outer tenth is practically impossible, so a blend
  // stuck at one colour or in a narrow band fails here.
  EXPECT_LT(lowest, 0.1f);
  EXPECT_GT(highest, 0.9f);
}

// ---- Motion and shapes ----

TEST(ParticleMotionTest, EmitsAlongTheObjectsUpAxis) {
  struct Case {
    const char* what;
    Vec3 euler;
    Vec3 expected;
  };
  // A cone of angle 0 shoots straight along +y: 6 units/s for half a second.
  const Case cases[] = {
      {"unturned", {0, 0, 0}, {0, 3, 0}},
      {"+90 about x turns the jet to +z", {90, 0, 0}, {0, 0, 3}},
      {"-90 about x turns it to -z", {-90, 0, 0}, {0, 0, -3}},
  };
  for (const Case& c : cases) {
    // The object stays at the origin, so both spaces have to give the same position. A difference
    // would mean the turn is left out, or applied twice, in one of them.
    for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
      TestApp test;
      ParticleSettings settings = still();
      // The values are kind, radius, angle in degrees and radiusThickness. Radius 0 and angle 0
      // leave a single start point and a single direction.
      settings.shape = {ParticleShapeKind::Cone, 0.0f, 0.0f, 1.0f};
      settings.startSpeed = {6, 6};
      settings.simulationSpace = space;
      ParticleSystem& system = addSystem(test.scene(), settings);
      // Set before the first frame, in which the burst is emitted, so the particle already leaves
      // along the turned axis.
      system.transform().setLocalEulerAngles(c.euler);
      test.frames(framesIn(0.5f));
      ASSERT_EQ(system.particleCount(), 1);
      expectNear(system.particles()[0].position, c.expected, 1e-3f, c.what);
    }
  }
}

TEST(ParticleMotionTest, ShapesPlaceAndAimTheirParticles) {
  struct Case {
    const char* what;
    ParticleShape shape;
    // Checks one particle's position after one second at speed 1 (start
    // offset plus one unit along its direction).
    std::function<void(Vec3 p)> check;
  };
  // A radiusThickness of 0 keeps the start on the surface or rim, and 1 fills the shape. At speed
  // 1 for one second, the sphere of radius 2 ends at 2 + 1 = 3 and the circle of radius 3 at 3 + 1
  // = 4, provided the particles fly straight outwards.
  const Case cases[] = {
      {"point: from the origin in any direction",
       {ParticleShapeKind::Point, 0, 0, 1},
       [](Vec3 p) { EXPECT_NEAR(glm::length(p), 1.0f, 1e-3f); }},
      {"sphere surface: one radius out plus the travel",
       {ParticleShapeKind::Sphere, 2, 0, 0},
       [](Vec3 p) { EXPECT_NEAR(glm::length(p), 3.0f, 1e-3f); }},
      {"circle rim: in the xz plane, flying outwards",
       {ParticleShapeKind::Circle, 3, 0, 0},
       [](Vec3 p) {
         EXPECT_NEAR(p.y, 0.0f, 1e-5f);
         EXPECT_NEAR(glm::length(p), 4.0f, 1e-3f);
       }},
      {"cone: within its angle of +y",
       {ParticleShapeKind::Cone, 0, 30, 1},
       [](Vec3 p) {
         EXPECT_NEAR(glm::length(p), 1.0f, 1e-3f);
         // The margin of a hundredth of a degree covers rounding for particles right on the edge
         // of the cone.
         EXPECT_LE(angleBetween(p, kUp), 30.0f + 1e-2f);
       }},
  };
  for (const Case& c : cases) {
    TestApp test;
    ParticleSettings settings = still();
    // Start points and directions are random, so a hundred particles are checked instead of one
    // lucky draw.
    settings.bursts = {{0.0f, 100}};
    settings.shape = c.shape;
    settings.startSpeed = {1, 1};
    ParticleSystem& system = addSystem(test.scene(), settings);
    test.frames(framesIn(1.0f));
    ASSERT_EQ(system.particleCount(), 100) << c.what;
    // The expectations sit inside the lambdas and carry no label, so the trace is what tells which
    // shape failed.
    SCOPED_TRACE(c.what);
    for (const Particle& particle : system.particles()) c.check(particle.position);
  }
}

TEST(ParticleMotionTest, FilledShapesSpreadEvenlyOverTheirVolume) {
  struct Case {
    const char* what;
    ParticleShapeKind kind;
    float innerShare;  // of the particles, the share within half the radius
  };
  // Half the radius encloses (1/2)^3 = 1/8 of a ball's volume and (1/2)^2 = 1/4 of a disc's area.
  // Drawing the radius evenly would put half of the particles there and crowd the centre.
  const Case cases[] = {{"ball", ParticleShapeKind::Sphere, 1.0f / 8.0f}, {"disc", ParticleShapeKind::Circle, 0.25f}};
  for (const Case& c : cases) {
    TestApp test;
    ParticleSettings settings = still();
    settings.bursts = {{0.0f, 800}};
    // Thickness 1 fills the shape. The start speed is 0, so the positions after one frame are
    // still the start points.
    settings.shape = {c.kind, 2.0f, 0.0f, 1.0f};
    ParticleSystem& system = addSystem(test.scene(), settings);
    test.frame();
    int inner = 0;
    // 1 is half of the radius 2 set above.
    for (const Particle& particle : system.particles()) inner += glm::length(particle.position) < 1.0f ? 1 : 0;
    // Chance alone moves a share of 800 draws by about 0.012 for the ball and 0.015 for the disc
    // (one standard deviation), so 0.04 leaves room without accepting a crowded centre. The fixed
    // divisor needs the whole burst to fit in the pool.
    EXPECT_NEAR(static_cast<float>(inner) / 800.0f, c.innerShare, 0.04f) << c.what;
  }
}

TEST(ParticleMotionTest, ConeWidensToItsFullAngle) {
  TestApp test;
  ParticleSettings settings = still();
  settings.bursts = {{0.0f, 500}};
  // Room for exactly the whole burst.
  settings.maxParticles = 500;
  settings.shape = {ParticleShapeKind::Cone, 1.0f, 20.0f, 1.0f};
  settings.startSpeed = {1, 1};
  ParticleSystem& system = addSystem(test.scene(), settings);
  test.frame();
  float widest = 0.0f;
  for (const Particle& particle : system.particles()) {
    // Tilted outwards: the horizontal part of the travel points away from the axis.
    widest = std::max(widest, glm::length(Vec2{particle.position.x, particle.position.z}));
  }
  // A particle starting on the rim at radius 1 moves outwards by sin(20 degrees) / 60, about
  // 0.0057, in its single frame. Nothing may be farther from the axis than about 1.0057.
  EXPECT_LE(widest, 1.0f + std::sin(glm::radians(20.0f)) * kFrame + 1e-4f);
  // About a tenth of a disc's area lies beyond 0.95 of its radius, so with 500 particles some must
  // be found there. This fails if they start bunched at the centre.
  EXPECT_GT(widest, 0.95f);
}

TEST(ParticleMotionTest, WorldSpaceStaysBehindAndLocalSpaceTravelsWithTheObject) {
  for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
    TestApp test;
    ParticleSettings settings = still();
    settings.simulationSpace = space;
    ParticleSystem& system = addSystem(test.scene(), settings);
    // Emits the particle while the object is still at the origin; the move comes afterwards.
    test.frame();
    system.transform().setPosition({10, 0, 0});
    system.transform().setEulerAngles({0, 90, 0});
    test.frame();
    ASSERT_EQ(system.particleCount(), 1);
    // particles() reports world positions in both modes. A local particle at the object's origin
    // therefore reads as {10, 0, 0} after the move, and the turn does not shift it because it sits
    // on the pivot.
    const Vec3 expected = space == ParticleSpace::World ? Vec3{0, 0, 0} : Vec3{10, 0, 0};
    expectNear(system.particles()[0].position, expected, 1e-4f);
  }
}

// Local scaling takes the object's own scale only; Hierarchy its world scale.
TEST(ParticleMotionTest, ScalingModeChoosesWhichScaleScalesTheEffect) {
  struct Case {
    ParticleScaling mode;
    float underScaledParent;  // a system of scale 1 under a parent of scale 10
    float scaledUnderParent;  // a system of scale 0.5 under a parent of scale 10
  };
  for (const Case& c : {Case{ParticleScaling::Local, 1.0f, 0.5f}, Case{ParticleScaling::Hierarchy, 10.0f, 5.0f}}) {
    SCOPED_TRACE(c.mode == ParticleScaling::Local ? "local" : "hierarchy");
    TestApp test;
    ParticleSettings settings = still();
    // On a rim of radius 1 and at rest, the particle's distance from the centre is the applied
    // scale itself, and so is its size, which starts at 1.
    settings.shape = {ParticleShapeKind::Circle, 1.0f, 0.0f, 0.0f};
    settings.startSize = {1, 1};
    settings.simulationSpace = ParticleSpace::Local;
    settings.scalingMode = c.mode;
    SceneObject& body = test.scene().createObject("body");
    body.transform().setLocalScale(Vec3{10.0f});
    ParticleSystem& plain = addSystem(test.scene(), settings, "under a scaled parent", &body.transform());
    ParticleSystem& scaled = addSystem(test.scene(), settings, "scaled under the parent", &body.transform());
    scaled.transform().setLocalScale(Vec3{0.5f});
    ParticleSystem& alone = addSystem(test.scene(), settings, "scaled itself");
    alone.transform().setLocalScale(Vec3{3.0f});
    test.frame();
    // Hierarchy multiplies down the tree, 10 * 1 = 10 here and 10 * 0.5 = 5 for the scaled child,
    // while Local ignores the parent and gives 1 and 0.5. Position and size are checked
    // separately, since both must take the same scale.
    EXPECT_NEAR(glm::length(plain.particles()[0].position - body.transform().position()), c.underScaledParent, 1e-4f);
    EXPECT_NEAR(plain.particles()[0].size, c.underScaledParent, 1e-5f);
    EXPECT_NEAR(scaled.particles()[0].size, c.scaledUnderParent, 1e-5f);
    // Without a parent both modes agree.
    EXPECT_NEAR(glm::length(alone.particles()[0].position), 3.0f, 1e-4f);
    EXPECT_NEAR(alone.particles()[0].size, 3.0f, 1e-5f);
  }
}

TEST(ParticleMotionTest, WorldSpaceEmissionFollowsThePathWithinAFrame) {
  TestApp test;
  ParticleSettings settings = still();
  // Without this the single burst particle would join the stream and break the count of 20.
  settings.bursts.clear();
  settings.rateOverTime = 600;  // ten per frame
  ParticleSystem& system = addSystem(test.scene(), settings);
  // Placed before its first frame: emission starts there, with no path from the origin.
  system.transform().setPosition({-50, 0, 0});
  test.frame();
  for (const Particle& particle : system.particles()) EXPECT_NEAR(particle.position.x, -50.0f, 1e-4f);
  // Removes the particles of the first frame but leaves the system playing, so the next two frames
  // add ten each.
  system.clear();
  // A frame at rest. Its ten particles stay at -50 and show that only the frame that moved spreads
  // its emission.
  test.frame();
  system.transform().setPosition({-40, 0, 0});
  test.frame();
  ASSERT_EQ(system.particleCount(), 20);
  std::vector<float> xs;
  for (const Particle& particle : system.particles()) xs.push_back(particle.position.x);
  // The order of the pool is not part of the test. Sorting puts the ten resting particles first,
  // as the moved ones all lie at larger x.
  std::sort(xs.begin(), xs.end());
  // The frame that moved laid its ten evenly along the path from -50 to -40.
  for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(xs[i], -50.0f, 1e-4f);
  // Index 10 is expected at -49 and index 19 at -40, one unit apart, so the last one reaches the
  // object's new position.
  for (size_t i = 10; i < 20; ++i) EXPECT_NEAR(xs[i], -50.0f + static_cast<float>(i - 9), 0.01f);
}

TEST(ParticleMotionTest, DragSlowsAndOrbitTurnsAboutTheUpAxis) {
  TestApp test;
  ParticleSettings dragged = still();
  dragged.shape = {ParticleShapeKind::Cone, 0.0f, 0.0f, 1.0f};
  dragged.startSpeed = {10, 10};
  dragged.drag = 1;
  ParticleSystem& slowed = addSystem(test.scene(), dragged, "dragged");

  ParticleSettings orbiting = still();
  // At rest on a rim of radius 5, so the orbit is the only thing that moves the particle and its
  // distance must stay 5.
  orbiting.shape = {ParticleShapeKind::Circle, 5.0f, 0.0f, 0.0f};
  orbiting.orbitalSpeed = 90;
  ParticleSystem& turning = addSystem(test.scene(), orbiting, "orbiting");
  // Away from the origin, so that turning about the world's axis instead of the object's own would
  // show.
  turning.transform().setPosition({100, 0, 0});

  test.frame();
  // The burst point on the rim is random, so the turn is measured from wherever the particle
  // began.
  const Vec3 start = turning.particles()[0].position - Vec3{100, 0, 0};
  test.frames(framesIn(1.0f));
  // 10 * (1 - e^-1) for continuous drag; the frame steps land a little short.
  EXPECT_NEAR(slowed.particles()[0].position.y, 6.32f, 0.1f);
  const Vec3 end = turning.particles()[0].position - Vec3{100, 0, 0};
  EXPECT_NEAR(glm::length(end), 5.0f, 1e-3f);
  // 90 degrees per second for the 60 frames after `start` was taken.
  EXPECT_NEAR(angleBetween(start, end), 90.0f, 0.1f);
  // The angle above has no sign and would be the same for a turn the other way; the sign of the
  // cross product settles the direction.
  EXPECT_GT(glm::cross(start, end).y, 0.0f);  // counter-clockwise seen from above
}

// ---- Playback ----

TEST(ParticlePlaybackTest, PlayStopAndClear) {
  TestApp test;
  ParticleSettings settings = still();
  settings.bursts.clear();
  settings.rateOverTime = 60;
  settings.playOnAwake = false;
  ParticleSystem& system = addSystem(test.scene(), settings);
  // Frames pass without a call to play(), which shows that playOnAwake = false holds beyond the
  // first one.
  test.frames(10);
  EXPECT_FALSE(system.isPlaying());
  EXPECT_EQ(system.particleCount(), 0);

  system.play();
  test.frames(10);
  EXPECT_TRUE(system.isPlaying());
  EXPECT_TRUE(system.isEmitting());
  EXPECT_EQ(system.particleCount(), 10);

  system.stop();
  test.frames(10);
  // An explicit stop ends playing at once, even with particles alive. A non-looping system that
  // runs out by itself counts as playing until its last particle has died.
  EXPECT_FALSE(system.isPlaying());
  EXPECT_FALSE(system.isEmitting());
  EXPECT_EQ(system.particleCount(), 10);  // the emitted ones live on

  // The arguments are whether to include children and whether to remove the particles. Clearing
  // has to work on a system that is already stopped.
  system.stop(true, true);
  EXPECT_EQ(system.particleCount(), 0);

  system.play();
  test.frames(5);
  system.clear();
  EXPECT_EQ(system.particleCount(), 0);
  // clear() empties the pool without touching the playback state.
  EXPECT_TRUE(system.isPlaying());
}

TEST(ParticlePlaybackTest, NonLoopingSystemPlaysUntilItsLastParticleDies) {
  TestApp test;
  ParticleSettings settings = still();
  settings.looping = false;
  settings.duration = 0.5f;
  settings.startLifetime = {1, 1};
  ParticleSystem& system = addSystem(test.scene(), settings);
  // 0.9 s is past the duration of 0.5 s but short of the particle's one-second life, so emission
  // is over while playing is not.
  test.frames(framesIn(0.9f));
  EXPECT_FALSE(system.isEmitting());
  EXPECT_TRUE(system.isPlaying());
  // 1.1 s in total, after the only particle has died.
  test.frames(framesIn(0.2f));
  EXPECT_FALSE(system.isPlaying());

  system.play();  // a finished system plays again from the start
  test.frame();
  // The burst sits at time 0, so it can only come again if play() has set the system's own clock
  // back.
  EXPECT_EQ(system.particleCount(), 1);
}

TEST(ParticlePlaybackTest, OperationsWithChildrenReachTheWholeSubtree) {
  TestApp test;
  ParticleSettings settings = still();
  settings.bursts.clear();
  settings.rateOverTime = 60;
  ParticleSystem& root = addSystem(test.scene(), settings, "root");
  ParticleSystem& child = addSystem(test.scene(), settings, "child", &root.transform());
  ParticleSystem& grandchild = addSystem(test.scene(), settings, "grandchild", &child.transform());
  grandchild.gameObject().setActive(false);  // inactive systems are reached too
  const std::vector<ParticleSystem*> all{&root, &child, &grandchild};

  root.stop(true, true);
  // Passing false asks about this system alone. With children included, one playing descendant
  // would hide which system was not stopped.
  for (ParticleSystem* system : all) EXPECT_FALSE(system->isPlaying(false)) << system->gameObject().name();

  root.play(false);
  EXPECT_TRUE(root.isPlaying(false));
  EXPECT_FALSE(child.isPlaying(false));

  root.stop(false);
  child.play(false);
  EXPECT_TRUE(root.isPlaying(true));  // a child still plays
  EXPECT_FALSE(root.isPlaying(false));

  // Without an argument play() includes the children, so all three flags are set, the inactive
  // grandchild's too.
  root.play();
  for (ParticleSystem* system : all) EXPECT_TRUE(system->isPlaying(false)) << system->gameObject().name();
  test.frames(5);
  // One particle per frame for five frames. The inactive grandchild is left out of these counts
  // and appears only in the sum after clear().
  EXPECT_EQ(root.particleCount(), 5);
  EXPECT_EQ(child.particleCount(), 5);
  root.clear();
  EXPECT_EQ(root.particleCount() + child.particleCount() + grandchild.particleCount(), 0);
}

TEST(ParticlePlaybackTest, DestroyStopActionWaitsForTheWholeEffect) {
  TestApp test;
  ParticleSettings burst = still();
  burst.looping = false;
  burst.duration = 0.1f;
  burst.startLifetime = {0.2f, 0.2f};
  burst.stopAction = ParticleStopAction::Destroy;
  // Copied after the burst is complete, so the child shares its short duration and lives on only
  // through its longer lifetime.
  ParticleSettings lingering = burst;
  lingering.startLifetime = {1.0f, 1.0f};
  lingering.stopAction = ParticleStopAction::None;

  ParticleSystem& root = addSystem(test.scene(), burst, "one-shot");
  addSystem(test.scene(), lingering, "smoke", &root.transform());
  ParticleSystem& kept = addSystem(test.scene(), burst, "kept");
  // The action is changed after creation and still has to count, so it must not have been fixed
  // when the system was built.
  kept.settings.stopAction = ParticleStopAction::None;
  // A Ref tests false once its object is destroyed. `root` itself must not be used after that
  // point.
  const Ref<SceneObject> effect(root.gameObject());
  const Ref<SceneObject> other(kept.gameObject());

  // By 0.5 s the root's own particles, which live 0.2 s, are gone, but the child's live for 1 s.
  // Destroying the root now would cut the smoke off.
  test.frames(framesIn(0.5f));
  EXPECT_TRUE(effect) << "the smoke child still has particles";
  // 1.1 s in total, past the child's last particle.
  test.frames(framesIn(0.6f));
  EXPECT_FALSE(effect);
  EXPECT_TRUE(other);
  EXPECT_FALSE(kept.isPlaying());
}

TEST(ParticlePlaybackTest, PausedTimeFreezesParticles) {
  TestApp test;
  ParticleSettings settings = still();
  settings.bursts.clear();
  settings.rateOverTime = 60;
  settings.startSpeed = {3, 3};
  // 30 frames. The 20 frames before the pause let none die, while the 100 after it would end them
  // all if time still ran.
  settings.startLifetime = {0.5f, 0.5f};
  ParticleSystem& system = addSystem(test.scene(), settings);
  test.frames(20);
  // A copy, because particles() gives access to the live pool, which would otherwise be compared
  // with itself.
  const std::vector<Particle> before(system.particles().begin(), system.particles().end());
  test.app().time().setTimeScale(0.0f);
  test.frames(100);
  ASSERT_EQ(system.particleCount(), static_cast<int>(before.size()));
  for (size_t i = 0; i < before.size(); ++i) {
    // Compared exactly: a step of zero length must change nothing, not even by rounding.
    EXPECT_EQ(system.particles()[i].position, before[i].position);
    EXPECT_EQ(system.particles()[i].color, before[i].color);
  }
}

TEST(ParticlePlaybackTest, SameSeedReplaysTheSameParticles) {
  const auto run = [] {
    TestApp test;  // seeds the application's Random with the same value each time
    ParticleSettings settings;
    settings.shape = {ParticleShapeKind::Sphere, 2.0f, 0.0f, 1.0f};
    settings.startSpeed = {1, 5};
    settings.startSize = {0.5f, 2};
    ParticleSystem& system = addSystem(test.scene(), settings);
    test.frames(30);
    // Copied out because the application, and the system with it, is gone when the lambda returns.
    return std::vector<Particle>(system.particles().begin(), system.particles().end());
  };
  const std::vector<Particle> first = run();
  const std::vector<Particle> second = run();
  ASSERT_EQ(first.size(), second.size());
  // Two empty runs would match trivially, so there must be something to compare.
  ASSERT_FALSE(first.empty());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, second[i].position);
    EXPECT_EQ(first[i].size, second[i].size);
  }
}

TEST(ParticlePlaybackTest, SimulatingNeverGrowsThePool) {
  TestApp test;
  ParticleSettings settings;
  // 200 per second with a mean life of 0.85 s would need about 170 slots, and the bursts ask for
  // more. The pool of 150 is therefore pressed against its limit.
  settings.rateOverTime = 200;
  settings.startLifetime = {0.2f, 1.5f};
  settings.maxParticles = 150;
  settings.bursts = {{0.5f, 100}};
  settings.duration = 1;
  ParticleSystem& system = addSystem(test.scene(), settings);
  // The full capacity is there before the first frame, so simulation has no reason to allocate.
  EXPECT_EQ(system.capacity(), 150);
  test.frame();
  // A reallocation would normally move the storage, so an unchanged address shows that the pool
  // was not replaced.
  const Particle* pool = system.particles().data();
  for (int i = 0; i < 600; ++i) {
    // Moving each frame also runs the emission along the path. The 600 frames cover ten cycles of
    // one second, with a burst in each.
    system.transform().setPosition({static_cast<float>(i), 0, 0});
    test.frame();
    ASSERT_EQ(system.particles().data(), pool) << "frame " << i;
    ASSERT_LE(system.particleCount(), 150);
  }
  EXPECT_EQ(system.capacity(), 150);
}

TEST(ParticlePlaybackTest, RegistersForDrawingAndDescribesItself) {
  TestApp test;
  ParticleSystem& system = addSystem(test.scene(), still());
  // Listed as soon as it is built, before any frame has run.
  const auto& listed = test.app().renderWorld().particleSystems.items();
  EXPECT_THAT(listed, ElementsAre(&system));
  test.frame();

  nlohmann::json out;
  system.describe(out);
  EXPECT_EQ(out["isPlaying"], true);
  EXPECT_EQ(out["particleCount"], 1);
  EXPECT_EQ(out["looping"], true);
  EXPECT_EQ(out["duration"], 5.0);
  EXPECT_EQ(out["simulationSpace"], "world");

  test.scene().destroy(system.gameObject());
  // The frame lets the destruction take effect; after it the list must not hold the dead system.
  test.frame();
  EXPECT_TRUE(test.app().renderWorld().particleSystems.items().empty());
}

// ---- Templates ----

TEST(ParticleTemplatesTest, ShippedEffectsLoadAndFitTheirRoles) {
  ParticleTemplates templates;
  const DataErrors errors = templates.loadDirectory(ParticleTemplates::defaultDirectory());
  EXPECT_TRUE(errors.empty()) << errors.joined();
  // The match is sensitive to order, so names() has to return the names sorted and the directory
  // may hold no other effect.
  EXPECT_THAT(templates.names(), ElementsAre("explosion", "fireJet", "fireMist", "fireSwirl", "trail"));

  struct Role {
    const char* name;
    bool looping;
    ParticleSpace space;
  };
  const Role roles[] = {
      {"trail", true, ParticleSpace::World},    {"explosion", false, ParticleSpace::Local},
      {"fireJet", true, ParticleSpace::Local},  {"fireSwirl", true, ParticleSpace::Local},
      {"fireMist", true, ParticleSpace::Local},
  };
  for (const Role& role : roles) {
    const ParticleNode* node = templates.find(role.name);
    ASSERT_NE(node, nullptr) << role.name;
    // A node may have no system, as a bare pivot does, so this is checked before it is
    // dereferenced.
    ASSERT_TRUE(node->system) << role.name;
    EXPECT_EQ(node->system->looping, role.looping) << role.name;
    EXPECT_EQ(node->system->simulationSpace, role.space) << role.name;
    // No effect destroys itself at its root; its lifetime is left to whoever created it.
    EXPECT_EQ(node->system->stopAction, ParticleStopAction::None) << role.name;
  }

  // The trail's dots fade out over 4 to 6 seconds.
  const ParticleSettings& trail = *templates.find("trail")->system;
  // Checks that the range lies inside 4 to 6 s, so the data may be tuned within it.
  EXPECT_GE(trail.startLifetime.min, 4.0f);
  EXPECT_LE(trail.startLifetime.max, 6.0f);
  EXPECT_EQ(trail.colorOverLifetime.evaluate(1.0f).a, 0.0f);
  // With no start speed, in world space, the dots stay where the moving object laid them.
  EXPECT_EQ(trail.startSpeed.max, 0.0f);
}

TEST(ParticleTemplatesTest, ExplosionFlashesRingsAndIsGoneWellWithinFiveSeconds) {
  ParticleTemplates templates;
  ASSERT_TRUE(templates.loadDirectory(ParticleTemplates::defaultDirectory()).empty());
  TestApp test;
  SceneObject& explosion = test.scene().instantiate(*templates.get("explosion"), {20, 0, 0}, Quat{1, 0, 0, 0});
  const std::vector<ParticleSystem*> systems = explosion.getComponentsInChildren<ParticleSystem>();
  ASSERT_EQ(systems.size(), 4u);
  // Reads the systems anew on each call, so the same lambda gives the count at several moments.
  const auto total = [&] {
    int count = 0;
    for (ParticleSystem* system : systems) count += system->particleCount();
    return count;
  };
  const ParticleSystem& flash = *explosion.transform().find("Flash")->gameObject().getComponent<ParticleSystem>();
  const ParticleSystem& shock = *explosion.transform().find("Shock")->gameObject().getComponent<ParticleSystem>();
  EXPECT_EQ(shock.settings.facing, ParticleFacing::OrbitalPlane);
  EXPECT_EQ(shock.settings.sprite, ParticleSprite::Ring);
  test.frames(1);
  ASSERT_EQ(flash.particleCount(), 1);
  // Taken after the first frame as the baseline that the later fade and spread are measured
  // against.
  const float flashStart = flash.particles()[0].color.a;
  const float ringStart = shock.particles()[0].size;
  test.frames(framesIn(0.1f));
  // Sparks and smoke, but a few dozen quads rather than hundreds: bursts are
  // big additive quads, and what they cost is how much of the screen they cover.
  EXPECT_GE(total(), 50);
  EXPECT_LE(total(), 120);
  for (ParticleSystem* system : systems) EXPECT_EQ(system->material->kind(), MaterialKind::Particle);
  ASSERT_EQ(flash.particleCount(), 1);
  EXPECT_LT(flash.particles()[0].color.a, flashStart) << "the flash fades";
  EXPECT_GT(shock.particles()[0].size, 2.0f * ringStart) << "the shock front spreads";
  test.frames(framesIn(0.3f));
  EXPECT_EQ(flash.particleCount(), 0) << "within a fraction of a second";
  // 0.1 + 0.3 + 3.6 s make 4 s plus one frame, a second inside the limit in the test's name.
  test.frames(framesIn(3.6f));
  EXPECT_EQ(total(), 0);
  EXPECT_FALSE(systems[0]->isPlaying());
}

TEST(ParticleTemplatesTest, BuildsTheTreeWithEveryFieldRead) {
  ParticleTemplates templates;
  // The top node has neither name nor system, so the root must take the template's name and stay
  // bare. Many values differ from the defaults seen in other tests, such as duration 2 against 5,
  // looping off and local space, so a field that is skipped shows up.
  const DataErrors errors = templates.add("custom", R"({
    "children": [{
      "name": "Jet", "position": [0, 1, 2], "rotation": [90, 0, 0],
      "system": {
        "duration": 2, "looping": false, "startDelay": 0.5, "rateOverTime": 7, "drag": 0.5, "orbitalSpeed": -30,
        "startLifetime": [1, 2], "startSpeed": 3, "startSize": [0.5, 0.75], "startRotation": [0, 90],
        "startColor": ["#FF0000", [0, 0, 1, 0.5]],
        "bursts": [{"time": 1.5, "count": 4}],
        "shape": {"type": "cone", "radius": 0.5, "angle": 12, "radiusThickness": 0.25},
        "simulationSpace": "local", "scalingMode": "hierarchy", "stopAction": "destroy", "playOnAwake": false,
        "maxParticles": 40, "facing": "orbitalPlane", "sprite": "ring",
        "colorOverLifetime": ["#FFFFFF", "#FFFFFF00"], "sizeOverLifetime": {"linear": [0, 1, 1, 2]}
      },
      "children": [{"name": "Spark", "system": {"startColor": "#00FF00"}}]
    }]
  })",
                                          "custom.json");
  ASSERT_TRUE(errors.empty()) << errors.joined();

  TestApp test;
  SceneObject& root = test.scene().instantiate(*templates.get("custom"));
  EXPECT_EQ(root.name(), "custom");
  EXPECT_EQ(root.getComponent<ParticleSystem>(), nullptr);  // a bare pivot
  ASSERT_EQ(root.transform().childCount(), 1);
  SceneObject& jet = root.transform().child(0)->gameObject();
  EXPECT_EQ(jet.path(), "custom/Jet");
  expectNear(jet.transform().localPosition(), {0, 1, 2}, 1e-6f);
  // 90 degrees about x turns the up axis from +y to +z, which proves that the rotation is read in
  // degrees.
  expectNear(jet.transform().up(), {0, 0, 1}, 1e-6f);

  const ParticleSystem* system = jet.getComponent<ParticleSystem>();
  ASSERT_NE(system, nullptr);
  const ParticleSettings& s = system->settings;
  EXPECT_EQ(s.duration, 2.0f);
  EXPECT_FALSE(s.looping);
  EXPECT_EQ(s.startDelay, 0.5f);
  EXPECT_EQ(s.rateOverTime, 7.0f);
  EXPECT_EQ(s.drag, 0.5f);
  EXPECT_EQ(s.orbitalSpeed, -30.0f);
  EXPECT_EQ(s.startLifetime.min, 1.0f);
  EXPECT_EQ(s.startLifetime.max, 2.0f);
  // A single number in place of [min, max] sets both ends.
  EXPECT_EQ(s.startSpeed.min, 3.0f);
  EXPECT_EQ(s.startSpeed.max, 3.0f);
  EXPECT_EQ(s.startSize.max, 0.75f);
  EXPECT_EQ(s.startRotation.max, 90.0f);
  // A hex colour without alpha digits is opaque; the second colour comes from an array of four
  // numbers.
  EXPECT_EQ(s.startColorA, Color(1, 0, 0, 1));
  EXPECT_EQ(s.startColorB, Color(0, 0, 1, 0.5f));
  ASSERT_EQ(s.bursts.size(), 1u);
  EXPECT_EQ(s.bursts[0].time, 1.5f);
  EXPECT_EQ(s.bursts[0].count, 4);
  EXPECT_EQ(s.shape.kind, ParticleShapeKind::Cone);
  EXPECT_EQ(s.shape.radius, 0.5f);
  EXPECT_EQ(s.shape.angle, 12.0f);
  EXPECT_EQ(s.shape.radiusThickness, 0.25f);
  EXPECT_EQ(s.simulationSpace, ParticleSpace::Local);
  EXPECT_EQ(s.scalingMode, ParticleScaling::Hierarchy);
  EXPECT_EQ(s.stopAction, ParticleStopAction::Destroy);
  EXPECT_FALSE(s.playOnAwake);
  EXPECT_EQ(s.maxParticles, 40);
  // The pool is sized from the template's value, so the settings must be in place before it is
  // allocated.
  EXPECT_EQ(system->capacity(), 40);
  EXPECT_EQ(s.facing, ParticleFacing::OrbitalPlane);
  EXPECT_EQ(s.sprite, ParticleSprite::Ring);
  // The last two digits of #FFFFFF00 are the alpha, here 0.
  EXPECT_EQ(s.colorOverLifetime.evaluate(1.0f).a, 0.0f);
  // The four numbers are time and value of the start, then of the end, so the curve reaches 2 at
  // age 1.
  EXPECT_EQ(s.sizeOverLifetime.evaluate(1.0f), 2.0f);
  // Asks about this system alone, because Spark does not turn playOnAwake off and could be
  // playing.
  EXPECT_FALSE(system->isPlaying(false));

  const ParticleSystem* spark = jet.transform().find("Spark")->gameObject().getComponent<ParticleSystem>();
  ASSERT_NE(spark, nullptr);
  // One colour in place of a pair fills both ends, so the blend has no effect.
  EXPECT_EQ(spark->settings.startColorA, Color(0, 1, 0, 1));
  EXPECT_EQ(spark->settings.startColorB, Color(0, 1, 0, 1));
  // Both systems share one material although their facing and sprite differ, so those two must not
  // be stored in it.
  EXPECT_EQ(spark->material, system->material);
  EXPECT_EQ(spark->settings.facing, ParticleFacing::Camera);
  EXPECT_EQ(spark->settings.sprite, ParticleSprite::Texture);
}

TEST(ParticleTemplatesTest, ProblemsNameTheFileAndTheField) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each message gives the file, then the path to the field, with an index inside arrays as in
  // system.bursts[0].time. Limits are tested on the boundary: a burst at time 1 in a duration of 1
  // is already too late. The last text is cut off, so only the file and line are expected, not the
  // parser's wording.
  const Case cases[] = {
      {R"([1, 2])", "fx.json: expected an object"},
      {R"({"sistem": {}})", "fx.json: sistem: unknown field"},
      {R"({"system": {"children": []}})", "fx.json: system.children: unknown field"},
      {R"({"system": {"startSize": [2, 1]}})", "fx.json: system.startSize: min must not exceed max"},
      {R"({"system": {"startSize": [1, 2, 3]}})", "fx.json: system.startSize: expected a number or [min, max]"},
      {R"({"system": {"startSpeed": "fast"}})", "fx.json: system.startSpeed: expected a number, found a string"},
      {R"({"system": {"startLifetime": 0}})",
       "fx.json: system.startLifetime: must be between 0.001 and 10000, found 0"},
      {R"({"system": {"shape": {"type": "torus"}}})",
       R"(fx.json: system.shape.type: expected one of point, sphere, cone, circle, found "torus")"},
      {R"({"system": {"shape": {"radius": 2}}})", "fx.json: system.shape.type: missing field"},
      {R"({"system": {"simulationSpace": "galactic"}})",
       R"(fx.json: system.simulationSpace: expected one of world, local, found "galactic")"},
      {R"({"system": {"scalingMode": "world"}})",
       R"(fx.json: system.scalingMode: expected one of local, hierarchy, found "world")"},
      {R"({"system": {"duration": 1, "bursts": [{"time": 1, "count": 5}]}})",
       "fx.json: system.bursts[0].time: must be less than the duration"},
      {R"({"system": {"bursts": [{"time": 0}]}})", "fx.json: system.bursts[0].count: missing field"},
      {R"({"system": {"maxParticles": 0}})", "fx.json: system.maxParticles: must be between 1 and 10000, found 0"},
      {R"({"children": [{"system": {}}]})", "fx.json: children[0].name: missing field"},
      {R"({"children": [{"name": "a", "rotation": [1, 2]}]})",
       "fx.json: children[0].rotation: expected an array of 3 numbers"},
      {R"({"system": {"looping": 1}})", "fx.json: system.looping: expected a boolean"},
      {R"({"system": {"facing": "up"}})",
       R"(fx.json: system.facing: expected one of camera, orbitalPlane, found "up")"},
      {R"({"system": {"sprite": 2}})", "fx.json: system.sprite: expected a string"},
      {R"({"system": )", "fx.json:1:"},
  };
  for (const Case& c : cases) {
    ParticleTemplates templates;
    const DataErrors errors = templates.add("fx", c.text, "fx.json");
    EXPECT_THAT(errors.joined(), HasSubstr(c.message)) << c.text;
    // A template with an error must not be registered, not even with its good fields.
    EXPECT_EQ(templates.find("fx"), nullptr) << c.text;
  }
}

TEST(ParticleTemplatesTest, UnreadableDirectoryIsReported) {
  ParticleTemplates templates;
  const DataErrors errors = templates.loadDirectory("/nonexistent/particles");
  // The failure comes back as an error, not an exception, and the whole text is compared, so
  // nothing else may be reported with it.
  EXPECT_EQ(errors.joined(), "/nonexistent/particles: cannot read directory");
  EXPECT_TRUE(templates.names().empty());
}

}  // namespace
}  // namespace platform
