// Tests of the physics world: handles, integration, inertia, contact begins, ray casts, allocation.
#include "platform/physics/PhysicsWorld.hpp"
#include "support/AllocationCounter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

using testing_support::AllocationCounter;

// Default slack for computed floats. Values that are merely stored and read back are compared
// exactly with EXPECT_EQ instead, and poses built up over hundreds of steps pass a looser 1e-3.
constexpr float kTolerance = 1e-5f;

// Compares component by component, so the tolerance bounds each axis and not the length of the
// difference. EXPECT_NEAR is non-fatal, so one call can report all three axes. A failure is
// reported at a line in here, which is why the table-driven tests add SCOPED_TRACE to name the
// case.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- Handles ----

TEST(PhysicsWorldHandleTest, NoneHandlesAreNeverValid) {
  PhysicsWorld world;
  // Asked while the world is still empty, so a default handle must be refused without any slot to
  // compare it with.
  EXPECT_FALSE(world.isValid(BodyId{}));
  EXPECT_FALSE(world.isValid(ColliderId{}));
  const BodyId body = world.createBody();
  const ColliderId collider = world.createSphere(1.0f, true, 0, 7);
  // A live handle has to pass two checks: its own conversion to bool, which needs no world, and
  // the world's lookup.
  EXPECT_TRUE(body);
  EXPECT_TRUE(collider);
  EXPECT_TRUE(world.isValid(body));
  EXPECT_TRUE(world.isValid(collider));
}

// The live body gets position (1, 2, 3) and mass 4, while every write through the stale handle
// uses nines. A write that slipped through to the reused slot would therefore show up in the reads
// at the end.
TEST(PhysicsWorldHandleTest, StaleBodyHandleDoesNotReachTheBodyReusingItsSlot) {
  PhysicsWorld world;
  const BodyId stale = world.createBody();
  world.destroyBody(stale);
  const BodyId live = world.createBody();
  world.setPosition(live, {1.0f, 2.0f, 3.0f});
  world.setMass(live, 4.0f);

  EXPECT_NE(stale, live);
  EXPECT_FALSE(world.isValid(stale));
  // Each of these calls must be a no-op on a stale handle. The last one matters most: a second
  // destroyBody that looked at the slot alone would remove the live body.
  world.setPosition(stale, {9.0f, 9.0f, 9.0f});
  world.setVelocity(stale, {9.0f, 9.0f, 9.0f});
  world.setMass(stale, 9.0f);
  world.addForce(stale, {9.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
  world.addTorque(stale, {9.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
  world.destroyBody(stale);

  ASSERT_TRUE(world.isValid(live));
  EXPECT_EQ(world.position(live), Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(world.velocity(live), Vec3(0.0f));
  EXPECT_EQ(world.angularVelocity(live), Vec3(0.0f));
  EXPECT_EQ(world.mass(live), 4.0f);
  // Reads through a stale handle give fixed fallbacks and do not fail. The fallback mass is 0,
  // which differs from the 1 a new body starts with, and the dense index is kNoIndex, which must
  // be checked before it is used to index a bulk view.
  EXPECT_EQ(world.position(stale), Vec3(0.0f));
  EXPECT_EQ(world.mass(stale), 0.0f);
  EXPECT_EQ(world.denseIndex(stale), PhysicsWorld::kNoIndex);
}

// The collider counterpart of the body test. The stale and live spheres differ in layer, trigger
// flag and owner key, and the stale writes use yet other values, so a mix-up in any one field is
// visible.
TEST(PhysicsWorldHandleTest, StaleColliderHandleDoesNotReachTheColliderReusingItsSlot) {
  PhysicsWorld world;
  const ColliderId stale = world.createSphere(1.0f, true, 2, 11);
  world.destroyCollider(stale);
  const ColliderId live = world.createSphere(1.0f, false, 3, 22);

  EXPECT_NE(stale, live);
  world.setColliderLayer(stale, 9);
  world.setColliderTrigger(stale, true);
  world.setColliderEnabled(stale, false);
  world.destroyCollider(stale);

  ASSERT_TRUE(world.isValid(live));
  EXPECT_EQ(world.ownerKey(live), 22u);
  EXPECT_EQ(world.layer(live), 3);
  EXPECT_FALSE(world.isTrigger(live));
  EXPECT_TRUE(world.isEnabled(live));
  // The fallback layer is -1, which lies outside the 0..31 range of real layers, so it cannot be
  // mistaken for one. The fallback owner key of 0 is less distinct, since many colliders here are
  // created with key 0.
  EXPECT_EQ(world.ownerKey(stale), 0u);
  EXPECT_EQ(world.layer(stale), -1);
}

// Create and destroy alternate with no other body alive, which invites reuse of the same slot each
// time. 5000 rounds is more than 4096, so a per-slot counter of 12 bits or fewer would wrap inside
// the loop and could hand out the first handle again.
TEST(PhysicsWorldHandleTest, SlotReusedPastItsGenerationsNeverRevivesAnOldHandle) {
  PhysicsWorld world;
  const BodyId first = world.createBody();
  world.destroyBody(first);
  for (int i = 0; i < 5000; ++i) {
    const BodyId body = world.createBody();
    // Fatal on purpose: once a handle repeats, the remaining rounds add nothing, and the message
    // tells how many reuses it took.
    ASSERT_NE(body, first) << "after " << i << " reuses";
    world.destroyBody(body);
  }
  EXPECT_FALSE(world.isValid(first));
}

TEST(PhysicsWorldHandleTest, DestroyingABodyDetachesItsColliders) {
  PhysicsWorld world;
  const BodyId body = world.createBody();
  const ColliderId collider = world.createSphere(1.0f, true, 0, 0);
  world.attachToBody(collider, body);
  EXPECT_EQ(world.attachedBody(collider), body);
  world.destroyBody(body);
  world.createBody();  // takes the freed slot
  // The new body in the freed slot makes this check meaningful: an attachment remembered by slot
  // alone would now report that body instead of none.
  EXPECT_EQ(world.attachedBody(collider), BodyId{});
}

// ---- Body state ----

TEST(PhysicsWorldBodyTest, NewBodyStartsAtRestWithUnitMass) {
  PhysicsWorld world;
  const BodyId body = world.createBody();
  EXPECT_EQ(world.position(body), Vec3(0.0f));
  // The constructor takes w first, so this is the identity rotation.
  EXPECT_EQ(world.rotation(body), Quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(world.velocity(body), Vec3(0.0f));
  EXPECT_EQ(world.angularVelocity(body), Vec3(0.0f));
  EXPECT_EQ(world.mass(body), 1.0f);
  EXPECT_EQ(world.maxAngularVelocity(body), 7.0f);
}

TEST(PhysicsWorldBodyTest, InvalidValuesAreIgnoredOrClamped) {
  PhysicsWorld world;
  const BodyId body = world.createBody();
  world.setMass(body, 3.0f);
  // Negative, NaN and infinite masses are dropped and the previous 3 stays. Zero is a legal mass,
  // as the next check shows, and the force and torque tables rely on it for their massless cases.
  for (float bad : {-1.0f, NAN, INFINITY}) world.setMass(body, bad);
  EXPECT_EQ(world.mass(body), 3.0f);
  world.setMass(body, 0.0f);
  EXPECT_EQ(world.mass(body), 0.0f);

  // The two kinds of bad limit are treated differently: NaN leaves the old limit of 7 in place,
  // while a negative limit is clamped to 0, which stops the body from turning at all.
  world.setMaxAngularVelocity(body, NAN);
  EXPECT_EQ(world.maxAngularVelocity(body), 7.0f);
  world.setMaxAngularVelocity(body, -2.0f);
  EXPECT_EQ(world.maxAngularVelocity(body), 0.0f);

  // A zero quaternion has no direction and cannot be normalised, so the body must stay at identity
  // and not end up with NaN components.
  world.setRotation(body, Quat(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(world.rotation(body), Quat(1.0f, 0.0f, 0.0f, 0.0f));
  // The input has length 2 along y, and reading back y = 1 shows that rotations are normalised
  // when set.
  world.setRotation(body, Quat(0.0f, 0.0f, 2.0f, 0.0f));
  EXPECT_NEAR(world.rotation(body).y, 1.0f, kTolerance);
}

// One row of the force table. The two expected velocities separate the modes that act inside
// addForce from those that wait in an accumulator for the next integrate.
struct ForceCase {
  std::string name;
  ForceMode mode;
  float mass;
  Vec3 velocityAtOnce;     // right after addForce
  Vec3 velocityAfterStep;  // after integrate(0.5)
};

// With force x = 4, mass 2 and a step of 0.5: Force gives 4 / 2 * 0.5 = 1, Acceleration gives 4 *
// 0.5 = 2, Impulse gives 4 / 2 = 2 at once, and VelocityChange gives 4 at once. At mass 0 the two
// modes that divide by mass have no effect, and the other two act as before.
TEST(PhysicsWorldBodyTest, ForceModesChangeVelocityAsDocumented) {
  const Vec3 force{4.0f, 0.0f, -2.0f};
  const float dt = 0.5f;
  const std::vector<ForceCase> cases = {
      {"force", ForceMode::Force, 2.0f, {0, 0, 0}, {1, 0, -0.5f}},
      {"acceleration", ForceMode::Acceleration, 2.0f, {0, 0, 0}, {2, 0, -1}},
      {"impulse", ForceMode::Impulse, 2.0f, {2, 0, -1}, {2, 0, -1}},
      {"velocity change", ForceMode::VelocityChange, 2.0f, {4, 0, -2}, {4, 0, -2}},
      {"force, massless", ForceMode::Force, 0.0f, {0, 0, 0}, {0, 0, 0}},
      {"acceleration, massless", ForceMode::Acceleration, 0.0f, {0, 0, 0}, {2, 0, -1}},
      {"impulse, massless", ForceMode::Impulse, 0.0f, {0, 0, 0}, {0, 0, 0}},
      {"velocity change, massless", ForceMode::VelocityChange, 0.0f, {4, 0, -2}, {4, 0, -2}},
  };
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per row, so no velocity or accumulated force leaks from one mode into the next.
    PhysicsWorld world;
    const BodyId body = world.createBody();
    world.setMass(body, c.mass);
    world.addForce(body, force, c.mode);
    // Checked before any integrate call, so Force and Acceleration must still show zero here.
    expectNear(world.velocity(body), c.velocityAtOnce);

    // For the Force row the velocity becomes 1 and the position 1 * 0.5 = 0.5. Integrating the
    // position with the old velocity would leave it at 0.
    world.integrate(dt);
    expectNear(world.velocity(body), c.velocityAfterStep);
    // Semi-implicit: the position moves with the new velocity.
    expectNear(world.position(body), c.velocityAfterStep * dt);

    // The accumulators were consumed: the next step only coasts.
    world.integrate(dt);
    expectNear(world.velocity(body), c.velocityAfterStep);
    // Two steps at constant velocity: in the Force row x goes from 0.5 to 1.0. Had the force
    // stayed in its accumulator, the velocity would have reached 2 and this check would fail as
    // well.
    expectNear(world.position(body), c.velocityAfterStep * (2.0f * dt));
  }
}

// A step of zero or negative length must not run time backwards, yet it still counts as the step
// that uses up pending forces.
TEST(PhysicsWorldBodyTest, NonPositiveStepMovesNothingButClearsAccumulators) {
  PhysicsWorld world;
  const BodyId body = world.createBody();
  world.setVelocity(body, {1.0f, 0.0f, 0.0f});
  world.addForce(body, {5.0f, 0.0f, 0.0f});
  // The velocity of 1 makes the position check useful: a negative step taken literally would move
  // the body to x = -1.
  world.integrate(0.0f);
  world.integrate(-1.0f);
  EXPECT_EQ(world.position(body), Vec3(0.0f));
  // Had the force of 5 survived the two empty steps, mass 1 and a one-second step would bring the
  // velocity to 6 instead of 1.
  world.integrate(1.0f);
  expectNear(world.velocity(body), {1.0f, 0.0f, 0.0f});
}

// Bodies are stored densely, so destroying one moves another into the gap. Three bodies are needed
// to see it: a is removed, c is moved, and b stays where it was.
TEST(PhysicsWorldBodyTest, BulkViewsFollowDenseIndicesThroughDestroy) {
  PhysicsWorld world;
  const BodyId a = world.createBody();
  const BodyId b = world.createBody();
  const BodyId c = world.createBody();
  // Every property of c gets a value that differs from a new body's, so a field left behind during
  // the move would read back wrong.
  world.setPosition(c, {3.0f, 0.0f, 0.0f});
  world.setRotation(c, angleAxis(90.0f, kUp));
  world.setMass(c, 5.0f);
  world.setVelocity(c, {0.0f, 1.0f, 0.0f});
  world.setAngularVelocity(c, {0.0f, 0.0f, 1.0f});
  world.setMaxAngularVelocity(c, 2.0f);

  world.destroyBody(a);  // c moves into a's dense index
  ASSERT_EQ(world.bodyCount(), 2u);
  // bodyAt and denseIndex must remain inverses of each other after the move.
  for (size_t i = 0; i < world.bodyCount(); ++i) EXPECT_EQ(world.denseIndex(world.bodyAt(i)), i);
  // Index 2 was valid before the destroy and is now one past the end, so it gives the none handle.
  EXPECT_EQ(world.bodyAt(2), BodyId{});
  // Looked up after the destroy, because a dense index is only good until storage changes. The
  // handle c itself stays valid throughout.
  const size_t ci = world.denseIndex(c);
  ASSERT_NE(ci, PhysicsWorld::kNoIndex);
  EXPECT_EQ(world.positions()[ci], Vec3(3.0f, 0.0f, 0.0f));
  EXPECT_EQ(world.masses()[ci], 5.0f);
  EXPECT_EQ(world.velocity(c), Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(world.angularVelocity(c), Vec3(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(world.maxAngularVelocity(c), 2.0f);
  // The rotation is judged by what it does to an axis and not by its components, since q and -q
  // stand for the same rotation.
  expectNear(world.rotation(c) * kForward, kRight);

  // Writing through the span feeds the next step like addForce in Acceleration mode: velocity 1 +
  // 2 * 1 = 3 along y. That b stays at rest shows the write reached the entry that belongs to c.
  world.accelerations()[ci] = {0.0f, 2.0f, 0.0f};
  world.integrate(1.0f);
  expectNear(world.velocity(c), {0.0f, 3.0f, 0.0f});
  EXPECT_EQ(world.velocity(b), Vec3(0.0f));
}

// ---- Rotation ----

struct TorqueCase {
  // Shown by SCOPED_TRACE when a row fails.
  std::string name;
  ForceMode mode;
  float mass;
  float sphereRadius;  // attached sphere, or < 0 for none
  float torque;        // about z
  float spinAtOnce;
  float spinAfterStep;  // after integrate(0.5)
};

// Inertia is 0.4 * mass * radius squared. For mass 2 and radius 1, a torque of 0.8 over 0.5 s
// gives 0.8 / 0.8 * 0.5 = 0.5 as Force and 0.8 * 0.5 = 0.4 as Acceleration, while Impulse gives 1
// and VelocityChange 0.8 at once. As with linear forces, mass 0 cancels the modes that divide by
// inertia.
TEST(PhysicsWorldRotationTest, TorqueModesUseSolidSphereInertia) {
  // Mass 2, radius 1: I = 0.8. Mass 1, no collider (radius 0.5): I = 0.1.
  const std::vector<TorqueCase> cases = {
      {"force", ForceMode::Force, 2.0f, 1.0f, 0.8f, 0.0f, 0.5f},
      {"acceleration", ForceMode::Acceleration, 2.0f, 1.0f, 0.8f, 0.0f, 0.4f},
      {"impulse", ForceMode::Impulse, 2.0f, 1.0f, 0.8f, 1.0f, 1.0f},
      {"velocity change", ForceMode::VelocityChange, 2.0f, 1.0f, 0.8f, 0.8f, 0.8f},
      {"force, default radius", ForceMode::Force, 1.0f, -1.0f, 0.1f, 0.0f, 0.5f},
      {"impulse, default radius", ForceMode::Impulse, 1.0f, -1.0f, 0.1f, 1.0f, 1.0f},
      {"force, massless", ForceMode::Force, 0.0f, 1.0f, 0.8f, 0.0f, 0.0f},
      {"impulse, massless", ForceMode::Impulse, 0.0f, 1.0f, 0.8f, 0.0f, 0.0f},
      {"acceleration, massless", ForceMode::Acceleration, 0.0f, 1.0f, 0.8f, 0.0f, 0.4f},
  };
  for (const TorqueCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    const BodyId body = world.createBody();
    world.setMass(body, c.mass);
    // A negative radius leaves the body without a collider, which brings in the default radius of
    // 0.5. The sphere is attached after the mass is set and before the torque is given, so the
    // inertia has to take account of both.
    if (c.sphereRadius >= 0.0f) {
      const ColliderId sphere = world.createSphere(c.sphereRadius, true, 0, 0);
      world.attachToBody(sphere, body);
    }
    world.addTorque(body, {0.0f, 0.0f, c.torque}, c.mode);
    expectNear(world.angularVelocity(body), {0.0f, 0.0f, c.spinAtOnce});
    world.integrate(0.5f);
    expectNear(world.angularVelocity(body), {0.0f, 0.0f, c.spinAfterStep});
  }
}

// Inertia depends on the set of attached colliders, which can change at any time. The test
// measures it from outside through the response to an impulse, after each kind of change: a new
// radius, a destroyed sphere and a re-enabled one.
TEST(PhysicsWorldRotationTest, InertiaFollowsTheLargestEnabledAttachedSphere) {
  PhysicsWorld world;
  const BodyId body = world.createBody();
  const BodyId other = world.createBody();
  // Hands the collider back so that creating, attaching and keeping the handle fit in one
  // expression.
  auto attach = [&](ColliderId collider, BodyId to) {
    world.attachToBody(collider, to);
    return collider;
  };
  attach(world.createSphere(1.0f, true, 0, 0), body);
  // This sphere is solid while the smaller one is a trigger, so the trigger flag must play no part
  // in the choice.
  const ColliderId medium = attach(world.createSphere(1.5f, false, 0, 0), body);
  // Three decoys of size 9: a box, a disabled sphere, and a sphere on another body. If one of the
  // spheres counted, the spin below would be about 0.03 instead of about 1.11.
  attach(world.createBox({9.0f, 9.0f, 9.0f}, true, 0, 0), body);
  const ColliderId disabled = attach(world.createSphere(9.0f, true, 0, 0), body);
  world.setColliderEnabled(disabled, false);
  attach(world.createSphere(9.0f, true, 0, 0), other);

  // Returns the spin a unit angular impulse gives, i.e. 1 / I with mass 1.
  auto spinFromUnitImpulse = [&] {
    // Without the reset, spins would add up from one measurement to the next. An impulse acts at
    // once, so no integrate call is needed and the limit on angular speed does not come into it.
    world.setAngularVelocity(body, Vec3{0.0f});
    world.addTorque(body, {1.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    return world.angularVelocity(body).x;
  };
  // The largest eligible radius is 1.5: the inertia is 0.4 * 2.25 = 0.9 and the spin about 1.11.
  EXPECT_NEAR(spinFromUnitImpulse(), 1.0f / (0.4f * 1.5f * 1.5f), kTolerance);

  world.setSpherePose(medium, Vec3{0.0f}, 2.0f);  // the world radius counts
  // The pose raises the radius from the 1.5 given at creation to 2, so the inertia is 1.6 and the
  // spin 0.625.
  EXPECT_NEAR(spinFromUnitImpulse(), 1.0f / (0.4f * 4.0f), kTolerance);

  world.destroyCollider(medium);
  // With the larger sphere gone the radius 1 sphere takes over, and the spin is 2.5. An inertia
  // cached before the destroy would still give 0.625.
  EXPECT_NEAR(spinFromUnitImpulse(), 1.0f / 0.4f, kTolerance);

  // Enabling the big sphere must be noticed too: the inertia jumps to 0.4 * 81 = 32.4 and the spin
  // drops to about 0.031.
  world.setColliderEnabled(disabled, true);
  EXPECT_NEAR(spinFromUnitImpulse(), 1.0f / (0.4f * 81.0f), kTolerance);
}

// The vector (30, 40, 0) has length 50 and the default limit is 7, so it is scaled by 0.14 to
// (4.2, 5.6, 0) and keeps its direction. Clamping each axis on its own would give (7, 7, 0).
TEST(PhysicsWorldRotationTest, AngularSpeedIsClampedByLength) {
  PhysicsWorld world;
  const BodyId body = world.createBody();
  world.setAngularVelocity(body, {30.0f, 40.0f, 0.0f});
  world.integrate(0.01f);
  expectNear(world.angularVelocity(body), {4.2f, 5.6f, 0.0f});

  // With a limit of 0 the clamp has to come before the rotation is advanced. Otherwise the
  // leftover spin and the new torque would still turn the body a little, and the exact comparison
  // below would fail.
  world.setMaxAngularVelocity(body, 0.0f);
  const Quat before = world.rotation(body);
  world.addTorque(body, {1.0f, 0.0f, 0.0f}, ForceMode::Acceleration);
  world.integrate(0.01f);
  EXPECT_EQ(world.angularVelocity(body), Vec3(0.0f));
  EXPECT_EQ(world.rotation(body), before);
}

TEST(PhysicsWorldRotationTest, RotationAdvancesByAngularVelocityAboutWorldAxes) {
  PhysicsWorld world;
  const BodyId body = world.createBody();
  const Quat start = angleAxis(90.0f, kRight);
  world.setRotation(body, start);
  // A quarter turn per second, taken in 1000 steps of 1 ms, adds up to 90 degrees.
  world.setAngularVelocity(body, {0.0f, glm::half_pi<float>(), 0.0f});
  for (int i = 0; i < 1000; ++i) world.integrate(0.001f);
  const Quat q = world.rotation(body);
  // A thousand small updates would let the length drift unless the quaternion is kept normalised
  // along the way.
  EXPECT_NEAR(glm::length(q), 1.0f, kTolerance);
  // A quarter turn about world +y after the starting pose.
  const Quat expected = angleAxis(90.0f, kUp) * start;
  // Two axes are enough to pin down the whole orientation. The starting pose makes the order of
  // multiplication matter: turning about the body's own y axis would send kRight to +y, whereas a
  // turn about world y sends it to -z.
  expectNear(q * kRight, expected * kRight, 1e-3f);
  expectNear(q * kForward, expected * kForward, 1e-3f);
}

// Mixes steps with no spin, steps of zero length and real steps, to show that a body at rest can
// start turning again and that nothing is remembered wrongly in between.
TEST(PhysicsWorldRotationTest, TurningStopsAndStartsAgainAcrossStepsOfEveryKind) {
  PhysicsWorld world;
  const BodyId still = world.createBody();
  const BodyId body = world.createBody();
  // Steps in which nothing turns, then a spin set before a step that moves nothing.
  world.integrate(0.1f);
  // A spin that was set must outlive the zero-length step, unlike an accumulated torque.
  world.setAngularVelocity(body, {0.0f, 1.0f, 0.0f});
  world.integrate(0.0f);
  // 500 steps of 1 ms at 1 rad/s give half a radian. angleAxis takes degrees, hence the conversion
  // in the expectation.
  for (int i = 0; i < 500; ++i) world.integrate(0.001f);
  expectNear(world.rotation(body) * kRight, angleAxis(glm::degrees(0.5f), kUp) * kRight, 1e-3f);

  // Stopped, it stays put; a torque given in a step that moves nothing is
  // dropped with that step.
  world.setAngularVelocity(body, Vec3{0.0f});
  world.integrate(0.1f);
  const Quat stopped = world.rotation(body);
  world.addTorque(body, kUp, ForceMode::Acceleration);
  world.integrate(0.0f);
  world.integrate(0.1f);
  // Compared exactly, since a body that is not turning should not have its rotation touched. A
  // torque that survived the empty step would have left a spin of 1 * 0.1 about y.
  EXPECT_EQ(world.rotation(body), stopped);
  EXPECT_EQ(world.angularVelocity(body), Vec3(0.0f));

  // A torque in a real step turns it again; the other body never turned.
  world.addTorque(body, kUp, ForceMode::Acceleration);
  // One real step of 0.1 s gives exactly one torque's worth, 0.1. A result of 0.2 would mean that
  // the dropped torque came back.
  world.integrate(0.1f);
  expectNear(world.angularVelocity(body), {0.0f, 0.1f, 0.0f});
  EXPECT_EQ(world.rotation(still), Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// With the body turned 90 degrees about up, its local right axis points along world -z, so the
// relative torque spins it about -z. The same vector given to addTorque stays on world x.
// VelocityChange keeps mass and inertia out of the numbers.
TEST(PhysicsWorldRotationTest, RelativeTorqueIsInTheBodysAxes) {
  PhysicsWorld world;
  const BodyId body = world.createBody();
  world.setRotation(body, angleAxis(90.0f, kUp));
  world.addRelativeTorque(body, kRight, ForceMode::VelocityChange);
  expectNear(world.angularVelocity(body), {0.0f, 0.0f, -1.0f});

  world.setAngularVelocity(body, Vec3{0.0f});
  world.addTorque(body, kRight, ForceMode::VelocityChange);
  expectNear(world.angularVelocity(body), kRight);
}

// ---- Contacts ----

using PairList = std::vector<std::pair<uint32_t, uint32_t>>;

// Reduces handles to their raw values, which std::pair can compare, sort and print in a failure
// message. The order of the two counts: (a, b) is not equal to (b, a).
std::pair<uint32_t, uint32_t> pairOf(ColliderId first, ColliderId second) {
  return {first.value, second.value};
}

// Each TEST_F gets its own fixture and so a fresh world. Tests that loop over cases share one
// fixture and must reset it with "world = PhysicsWorld{}", which drops both the colliders and the
// contacts remembered from the previous case.
class PhysicsWorldContactTest : public ::testing::Test {
 protected:
  // Creation takes a radius but no centre, so the pose has to be set before the sphere takes part
  // in a query. Spheres are triggers unless told otherwise, because a pair with no trigger is not
  // reported.
  ColliderId sphere(Vec3 centre, float radius, bool trigger = true) {
    const ColliderId id = world.createSphere(radius, trigger, 0, 0);
    world.setSpherePose(id, centre, radius);
    return id;
  }
  ColliderId box(Vec3 centre, Quat rotation, Vec3 halfExtents) {
    const ColliderId id = world.createBox(halfExtents, true, 0, 0);
    world.setBoxPose(id, centre, rotation, halfExtents);
    return id;
  }
  // Sets the radius along with the centre. A sphere whose radius is not 1 needs it passed again,
  // or the move would resize it.
  void move(ColliderId id, Vec3 centre, float radius = 1.0f) {
    world.setSpherePose(id, centre, radius);
  }
  // Not a plain read: each query compares with the contacts known from the last one and updates
  // them. The number and place of these calls is therefore part of what a test checks, and adding
  // an extra call can change later results.
  PairList begins() {
    world.findContactBegins(out);
    PairList pairs;
    for (const ContactBegin& begin : out) pairs.push_back(pairOf(begin.first, begin.second));
    return pairs;
  }

  PhysicsWorld world;
  // Reused between calls and not cleared here, so findContactBegins has to replace the old
  // contents and not append to them.
  std::vector<ContactBegin> out;
};

// The radii add up to 2. At distance 1.5 the contact begins, at about 1.12 it goes on in silence,
// at 5 it ends, and the return to 1.5 from another side counts as a new start. The query while
// they are apart is what lets the contact end.
TEST_F(PhysicsWorldContactTest, BeginIsReportedOncePerContactStart) {
  const ColliderId a = sphere({0.0f, 0.0f, 0.0f}, 1.0f);
  const ColliderId b = sphere({5.0f, 0.0f, 0.0f}, 1.0f);
  EXPECT_EQ(begins(), PairList{});
  move(b, {1.5f, 0.0f, 0.0f});
  EXPECT_EQ(begins(), PairList{pairOf(a, b)});
  move(b, {1.0f, 0.5f, 0.0f});
  EXPECT_EQ(begins(), PairList{});
  move(b, {5.0f, 0.0f, 0.0f});
  EXPECT_EQ(begins(), PairList{});
  move(b, {0.0f, 0.0f, -1.5f});
  EXPECT_EQ(begins(), PairList{pairOf(a, b)});
}

TEST_F(PhysicsWorldContactTest, AtLeastOneTriggerIsNeeded) {
  // Every combination of the two flags for a pair that clearly overlaps, so the flags alone decide
  // the result.
  const struct {
    bool firstTrigger, secondTrigger, reported;
  } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.firstTrigger) + std::to_string(c.secondTrigger));
    world = PhysicsWorld{};
    const ColliderId a = sphere({0.0f, 0.0f, 0.0f}, 1.0f, c.firstTrigger);
    const ColliderId b = sphere({0.5f, 0.0f, 0.0f}, 1.0f, c.secondTrigger);
    EXPECT_EQ(begins(), c.reported ? PairList{pairOf(a, b)} : PairList{});
  }
}

TEST_F(PhysicsWorldContactTest, SurfacesThatOnlyTouchDoNotOverlap) {
  // Along x the bounds reject the pair; on a slant (3-4-5) only the exact test can.
  const ColliderId a = sphere({0.0f, 0.0f, 0.0f}, 2.0f);
  // The distance 4 equals 2 + 2, and the overlap test is strict, so equality is no contact.
  const ColliderId b = sphere({4.0f, 0.0f, 0.0f}, 2.0f);
  EXPECT_EQ(begins(), PairList{});
  // The offset (3, 4) has length 5, equal to 2 + 3. In squares that is 25 against 25, which these
  // values represent exactly. With y = 3.999 the square falls to about 24.99 and the pair
  // overlaps.
  move(b, {3.0f, 4.0f, 0.0f}, 3.0f);
  EXPECT_EQ(begins(), PairList{});
  move(b, {3.0f, 3.999f, 0.0f}, 3.0f);
  EXPECT_EQ(begins(), PairList{pairOf(a, b)});
}

TEST_F(PhysicsWorldContactTest, BeginsAreOrderedByCreationNotPositionOrHandle) {
  // Churn the first slot so the oldest collider below gets the largest handle value.
  for (int i = 0; i < 3; ++i) world.destroyCollider(sphere(Vec3{0.0f}, 1.0f));
  // Created right to left, so the sweep meets them in reverse creation order.
  const ColliderId c0 = sphere({3.0f, 0.0f, 0.0f}, 10.0f);
  // With radius 10 and centres at most 3 apart, all four spheres overlap one another, so the order
  // of the result is the one thing that can go wrong.
  const ColliderId c1 = sphere({2.0f, 0.0f, 0.0f}, 10.0f);
  const ColliderId c2 = sphere({1.0f, 0.0f, 0.0f}, 10.0f);
  const ColliderId c3 = sphere({0.0f, 0.0f, 0.0f}, 10.0f);
  // The older collider comes first within a pair, and the pairs are sorted by the older and then
  // the younger member.
  EXPECT_EQ(begins(), (PairList{pairOf(c0, c1), pairOf(c0, c2), pairOf(c0, c3), pairOf(c1, c2),
                                pairOf(c1, c3), pairOf(c2, c3)}));

  // c4 takes c1's slot but is the newest, so it comes second in each of its pairs.
  world.destroyCollider(c1);
  // Three begins are expected and not six, because the contacts among c0, c2 and c3 are already
  // known and go on.
  const ColliderId c4 = sphere({-1.0f, 0.0f, 0.0f}, 10.0f);
  EXPECT_EQ(begins(), (PairList{pairOf(c0, c4), pairOf(c2, c4), pairOf(c3, c4)}));
}

// Remembered contacts must be tied to the colliders and not to their places in storage, which
// shift on a destroy. The two far-apart pairs let one lose a member while the other should notice
// nothing.
TEST_F(PhysicsWorldContactTest, DestroyedColliderContactsEndSilently) {
  const ColliderId a = sphere({0.0f, 0.0f, 0.0f}, 1.0f);
  const ColliderId b = sphere({1.0f, 0.0f, 0.0f}, 1.0f);
  const ColliderId c = sphere({100.0f, 0.0f, 0.0f}, 1.0f);
  const ColliderId d = sphere({101.0f, 0.0f, 0.0f}, 1.0f);
  EXPECT_EQ(begins(), (PairList{pairOf(a, b), pairOf(c, d)}));

  world.destroyCollider(a);  // d moves into a's dense place; c-d must not begin again
  EXPECT_EQ(begins(), PairList{});
  move(d, {101.0f, 0.5f, 0.0f});
  EXPECT_EQ(begins(), PairList{});

  // The new sphere sits just where the destroyed one was. Its contact with b is still a new one,
  // and b comes first as the older of the two.
  const ColliderId e = sphere({0.0f, 0.0f, 0.0f}, 1.0f);
  EXPECT_EQ(begins(), PairList{pairOf(b, e)});
}

TEST_F(PhysicsWorldContactTest, DisabledCollidersTakeNoPart) {
  const ColliderId a = sphere({0.0f, 0.0f, 0.0f}, 1.0f);
  const ColliderId b = sphere({1.0f, 0.0f, 0.0f}, 1.0f);
  world.setColliderEnabled(b, false);
  EXPECT_EQ(begins(), PairList{});
  world.setColliderEnabled(b, true);
  EXPECT_EQ(begins(), PairList{pairOf(a, b)});
  // Disabling one side ends the contact even though nothing has moved, so the query after
  // re-enabling reports it again.
  world.setColliderEnabled(a, false);
  EXPECT_EQ(begins(), PairList{});
  world.setColliderEnabled(a, true);  // still overlapping: a new contact
  EXPECT_EQ(begins(), PairList{pairOf(a, b)});
}

TEST_F(PhysicsWorldContactTest, SphereAgainstOrientedBox) {
  const Quat turned = angleAxis(45.0f, kUp);
  const Vec3 turnedFace = turned * kRight;  // outward normal of the box's local +x face
  // The box has half extent 1. Along a turned face, 1.4 - 0.5 = 0.9 is inside and 1.6 - 0.5 = 1.1
  // is not. The point (1.2, 0, 1.2) lies about 1.70 along a face normal, so it is 0.70 from the
  // box, more than the radius of 0.5. At the edges, offsets of 0.3 and 0.3 give 0.42, a hit, while
  // 0.4 and 0.4 give 0.57, a miss. The slanted touch has offset (3, 4), exactly 5.
  const struct {
    std::string name;
    Quat boxRotation;
    Vec3 centre;
    float radius;
    bool overlaps;
  } cases[] = {
      {"centre inside", turned, {0.0f, 0.0f, 0.0f}, 0.1f, true},
      {"across a turned face", turned, turnedFace * 1.4f, 0.5f, true},
      {"short of a turned face", turned, turnedFace * 1.6f, 0.5f, false},
      // Inside the box's world bounds but clear of the turned box itself.
      {"off a turned corner", turned, {1.2f, 0.0f, 1.2f}, 0.5f, false},
      {"touching a face", Quat{1.0f, 0.0f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}, 0.5f, false},
      {"touching an edge on a slant", Quat{1.0f, 0.0f, 0.0f, 0.0f}, {4.0f, 5.0f, 0.0f}, 5.0f,
       false},
      {"near an edge", Quat{1.0f, 0.0f, 0.0f, 0.0f}, {1.3f, 1.3f, 0.0f}, 0.5f, true},
      {"off an edge", Quat{1.0f, 0.0f, 0.0f, 0.0f}, {1.4f, 1.4f, 0.0f}, 0.5f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world = PhysicsWorld{};
    // The box is created first and so leads the expected pair. It is a trigger, which is why the
    // sphere can be solid.
    const ColliderId b = box(Vec3{0.0f}, c.boxRotation, {1.0f, 1.0f, 1.0f});
    const ColliderId s = sphere(c.centre, c.radius, false);
    EXPECT_EQ(begins(), c.overlaps ? PairList{pairOf(b, s)} : PairList{});
  }
}

TEST_F(PhysicsWorldContactTest, BeginsAreExactlyTheOverlappingPairs) {
  // Rows and columns lined up on the axes, with neighbours just apart, just
  // touching and just overlapping, plus a scattered field: the broad phase
  // must find what testing every pair finds.
  struct Sphere {
    ColliderId id;
    Vec3 centre;
    float radius;
  };
  std::vector<Sphere> spheres;
  const float gaps[] = {0.01f, 0.0f, -0.01f};
  for (int row = 0; row < 12; ++row) {
    for (int column = 0; column < 12; ++column) {
      const float radius = 1.0f + 0.25f * static_cast<float>((row + column) % 3);
      const Vec3 centre{4.5f * static_cast<float>(column) + gaps[column % 3], 0.0f, 4.5f * static_cast<float>(row)};
      spheres.push_back({sphere(centre, radius), centre, radius});
    }
  }
  // A fixed seed makes the engine produce the same sequence on each run, so a failure can be
  // repeated.
  std::mt19937 random(99);
  std::uniform_real_distribution<float> coordinate(-40.0f, 40.0f);
  std::uniform_real_distribution<float> size(0.5f, 4.0f);
  for (int i = 0; i < 150; ++i) {
    // Heights are scaled to a tenth, which flattens the field to within 4 units of the plane and
    // makes overlaps frequent. Braced initialisation evaluates from left to right, so the order of
    // the three draws is well defined.
    const Vec3 centre{coordinate(random), coordinate(random) * 0.1f, coordinate(random)};
    const float radius = size(random);
    spheres.push_back({sphere(centre, radius), centre, radius});
  }
  PairList expected;
  // Reference answer by brute force. Because b starts after a, the older sphere comes first in
  // each pair, as in the reported begins.
  for (size_t a = 0; a < spheres.size(); ++a) {
    for (size_t b = a + 1; b < spheres.size(); ++b) {
      const Vec3 offset = spheres[b].centre - spheres[a].centre;
      const float reach = spheres[a].radius + spheres[b].radius;
      // The comparison is strict and on squared lengths, so pairs that merely touch are left out,
      // in line with the exact test of the world.
      if (glm::dot(offset, offset) < reach * reach) expected.push_back(pairOf(spheres[a].id, spheres[b].id));
    }
  }
  // Both lists are sorted because this test is about which pairs are found; their order has a test
  // of its own.
  std::sort(expected.begin(), expected.end());
  PairList found = begins();
  std::sort(found.begin(), found.end());
  // Guards against a field so sparse that two nearly empty lists would agree without proving much.
  EXPECT_GT(expected.size(), 20u);
  EXPECT_EQ(found, expected);
}

// Following a body needs two things: an attachment, and a setSphereState call whose last argument
// asks for it. The return value tells whether the sphere now follows.
TEST_F(PhysicsWorldContactTest, ASphereFollowsItsBodyOnlyWhenAttachedAndAsked) {
  const BodyId body = world.createBody();
  world.setVelocity(body, {10.0f, 0.0f, 0.0f});
  const ColliderId mover = world.createSphere(1.0f, true, 0, 0);
  const ColliderId target = sphere({10.0f, 0.0f, 0.0f}, 1.0f);

  // Unattached, it cannot follow.
  EXPECT_FALSE(world.setSphereState(mover, Vec3{0.0f}, 1.0f, 0, true, true, true));
  world.attachToBody(mover, body);
  // Attached but not asked: integration leaves it behind.
  EXPECT_FALSE(world.setSphereState(mover, Vec3{0.0f}, 1.0f, 0, true, true, false));
  // The body travels from 0 to 10, right onto the target. No contact is found, which shows the
  // sphere stayed at the origin.
  world.integrate(1.0f);
  EXPECT_EQ(begins(), PairList{});

  // The previous step left the body at 10, so it is put back to make the next step cover the same
  // path, this time with the sphere.
  world.setPosition(body, Vec3{0.0f});
  EXPECT_TRUE(world.setSphereState(mover, Vec3{0.0f}, 1.0f, 0, true, true, true));
  world.integrate(1.0f);
  EXPECT_EQ(begins(), PairList{pairOf(mover, target)});

  // Re-attaching ends following until asked again.
  world.attachToBody(mover, world.createBody());
  world.setPosition(body, Vec3{-50.0f, 0.0f, 0.0f});
  world.integrate(1.0f);
  // An empty list alone would not prove much here, since it fits both a contact that goes on and
  // one that ended because the sphere left.
  EXPECT_EQ(begins(), PairList{});
  std::vector<RayHit> hits;
  // Settles that question: the ray drops from y = 5 through x = 10 and crosses both spheres if the
  // mover is still there.
  world.raycastAll({10.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, ~0u, hits);
  EXPECT_EQ(hits.size(), 2u);  // both still at x = 10
}

TEST_F(PhysicsWorldContactTest, FollowersKeepTheirBodiesWhenOthersAreDestroyed) {
  // Destroying the first body, then the first collider, moves the last ones
  // into their dense slots; each sphere must still follow its own body.
  struct Rider {
    BodyId body;
    ColliderId sphere;
  };
  std::vector<Rider> riders;
  for (int i = 0; i < 3; ++i) {
    // Riders are 10 apart in z, far more than their size, so they do not meet. A sphere tied to
    // the wrong body would turn up in the wrong row and miss its marker.
    const Vec3 home{0.0f, 0.0f, 10.0f * static_cast<float>(i)};
    Rider rider{world.createBody(), world.createSphere(0.2f, true, 0, 0)};
    world.setPosition(rider.body, home);
    // Speeds of 1, 2 and 3 give every rider its own position at any later time.
    world.setVelocity(rider.body, {static_cast<float>(i + 1), 0.0f, 0.0f});
    world.attachToBody(rider.sphere, rider.body);
    world.setSphereState(rider.sphere, home, 0.2f, 0, true, true, true);
    riders.push_back(rider);
  }
  // Small markers where riders 1 and 2 should be now: each overlaps its rider only.
  auto expectRidersAt = [&](float x1, float x2) {
    const ColliderId at1 = sphere({x1, 0.0f, 10.0f}, 0.1f, false);
    const ColliderId at2 = sphere({x2, 0.0f, 20.0f}, 0.1f, false);
    EXPECT_EQ(begins(), (PairList{pairOf(riders[1].sphere, at1), pairOf(riders[2].sphere, at2)}));
    // The markers must go before the next round, or they would stay behind in the world.
    // Destroying them also ends their contacts without a report.
    world.destroyCollider(at1);
    world.destroyCollider(at2);
  };
  // Rider 1 moves at speed 2 and rider 2 at speed 3. After 0.5 s they are at 1.0 and 1.5, after
  // 0.25 s more at 1.5 and 2.25, and after the last quarter second at 2.0 and 3.0. The destroys
  // fall between these steps, so each move in storage is followed by more motion.
  world.integrate(0.5f);
  world.destroyBody(riders[0].body);
  world.integrate(0.25f);
  expectRidersAt(1.5f, 2.25f);
  world.destroyCollider(riders[0].sphere);
  world.integrate(0.25f);
  expectRidersAt(2.0f, 3.0f);
}

TEST_F(PhysicsWorldContactTest, BoxesNeverOverlapEachOther) {
  // Both boxes are triggers and overlap deeply, so neither the flags nor the distance can be the
  // reason for the empty result.
  box(Vec3{0.0f}, Quat{1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  box({0.5f, 0.0f, 0.0f}, Quat{1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(begins(), PairList{});
}

// A sphere on a body integrated once over one second: does it begin a contact
// with a resting sphere or box somewhere along its path?
struct SweepCase {
  // Printed by SCOPED_TRACE to identify a failing path.
  std::string name;
  Vec3 start;
  Vec3 velocity;
  bool targetIsBox;
  bool begins;
};

TEST_F(PhysicsWorldContactTest, ContactsAreFoundAlongTheWholeStep) {
  // glm::angleAxis takes radians, unlike the unqualified angleAxis used elsewhere in these tests,
  // which takes degrees.
  const Quat turned = glm::angleAxis(0.7f, glm::normalize(Vec3{1.0f, 2.0f, 0.5f}));
  // The radii add up to 2. The first path runs from x = -20 to 20, so neither end is near the
  // target and only the path between them touches it. Passing at 1.9 is a hit and at 2.1 a miss.
  // The short path ends at -20 + 17 = -3, still 3 away. The sphere that starts inside ends at
  // 30.5, yet its contact is reported.
  const SweepCase cases[] = {
      {"through a sphere", {-20.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 0.0f}, false, true},
      {"grazing past a sphere", {-20.0f, 0.0f, 1.9f}, {40.0f, 0.0f, 0.0f}, false, true},
      {"clear of a sphere", {-20.0f, 0.0f, 2.1f}, {40.0f, 0.0f, 0.0f}, false, false},
      {"stopping short of a sphere", {-20.0f, 0.0f, 0.0f}, {17.0f, 0.0f, 0.0f}, false, false},
      {"leaving a sphere it started in", {0.5f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}, false, true},
      {"diagonally through a thin box", {-10.0f, -10.0f, 3.0f}, {20.0f, 20.0f, -6.0f}, true, true},
      {"beside a thin box", {-5.3f, -10.0f, 0.0f}, {0.0f, 25.0f, 0.0f}, true, false},
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.name);
    world = PhysicsWorld{};
    // Created before the mover, so the target is the first of the expected pair.
    const ColliderId target = c.targetIsBox ? box(Vec3{0.0f}, turned, {3.0f, 3.0f, 0.05f}) : sphere(Vec3{0.0f}, 1.0f);
    const BodyId body = world.createBody();
    world.setPosition(body, c.start);
    world.setVelocity(body, c.velocity);
    const ColliderId mover = world.createSphere(1.0f, true, 0, 0);
    world.attachToBody(mover, body);
    // Places the sphere at the body's start and asks it to follow. The path that is swept begins
    // here, so this has to come before integrate.
    world.setSphereState(mover, c.start, 1.0f, 0, true, true, true);
    world.integrate(1.0f);
    EXPECT_EQ(begins(), c.begins ? PairList{pairOf(target, mover)} : PairList{});
  }
}

TEST_F(PhysicsWorldContactTest, APathIsSweptOnceAndAContactThatGoesOnBeginsOnce) {
  // Two bodies that cross in one step, then come back into an overlap that lasts.
  const BodyId left = world.createBody();
  const BodyId right = world.createBody();
  world.setPosition(left, {-10.0f, 0.0f, 0.0f});
  world.setPosition(right, {10.0f, 0.0f, 0.0f});
  world.setVelocity(left, {20.0f, 0.0f, 0.0f});
  world.setVelocity(right, {-20.0f, 0.0f, 0.0f});
  const ColliderId a = world.createSphere(1.0f, true, 0, 0);
  const ColliderId b = world.createSphere(1.0f, false, 0, 0);
  world.attachToBody(a, left);
  world.attachToBody(b, right);
  // Each sphere starts at its body's position, so the paths swept are those of the bodies.
  world.setSphereState(a, {-10.0f, 0.0f, 0.0f}, 1.0f, 0, true, true, true);
  world.setSphereState(b, {10.0f, 0.0f, 0.0f}, 1.0f, 0, false, true, true);
  EXPECT_EQ(begins(), PairList{});
  world.integrate(1.0f);  // crossed: now 20 apart the other way round
  // Both spheres pass x = 0 halfway through the step. Testing one path against the other at rest
  // would not be enough, because both move.
  EXPECT_EQ(begins(), PairList{pairOf(a, b)});
  EXPECT_EQ(begins(), PairList{}) << "no new motion, nothing swept again";
  // The bodies are now at 10 and -10, so these speeds bring them to 0.5 and -0.5. They crossed and
  // were apart at the end of the earlier step, so the overlap counts as a new contact.
  world.setVelocity(left, {-9.5f, 0.0f, 0.0f});
  world.setVelocity(right, {9.5f, 0.0f, 0.0f});
  world.integrate(1.0f);  // back to 1 unit apart: overlapping
  EXPECT_EQ(begins(), PairList{pairOf(a, b)});
  world.setVelocity(left, Vec3{0.0f});
  world.setVelocity(right, Vec3{0.0f});
  world.integrate(1.0f);
  EXPECT_EQ(begins(), PairList{}) << "still overlapping: the same contact";
  // Moved by hand, a collider jumps: nothing is swept between where it was and where it lands.
  world.setPosition(right, {40.0f, 0.0f, 0.0f});
  world.setSphereState(b, {40.0f, 0.0f, 0.0f}, 1.0f, 0, false, true, true);
  EXPECT_EQ(begins(), PairList{});
  // The jump from 40 to -40 passes straight over the other sphere at 0.5. If a pose set by hand
  // were swept like motion, a contact would be reported here.
  world.setPosition(right, {-40.0f, 0.0f, 0.0f});
  world.setSphereState(b, {-40.0f, 0.0f, 0.0f}, 1.0f, 0, false, true, true);
  EXPECT_EQ(begins(), PairList{});
}

// ---- Ray casts ----

struct RayCase {
  // Names the row in a failure message.
  std::string name;
  bool isBox;
  Vec3 centre;
  Quat rotation;
  Vec3 origin;
  Vec3 direction;
  float maxDistance;
  float distance;  // < 0: no hit
};

TEST(PhysicsWorldRaycastTest, SingleColliderCases) {
  const Quat none{1.0f, 0.0f, 0.0f, 0.0f};
  const Quat turned = angleAxis(45.0f, kUp);
  const Vec3 ahead{10.0f, 0.0f, 0.0f};
  // The shapes sit at x = 10 with radius or half extent 1, so a straight hit is at 9. A ray 0.6
  // off centre meets the sphere at 10 - 0.8 = 9.2. Distances are in world units even if the
  // direction has length 5 or 2, and the maximum distance is inclusive. Rays that start inside a
  // shape or on a sphere's surface give no hit, nor does a zero direction.
  const std::vector<RayCase> cases = {
      {"sphere ahead", false, ahead, none, {0, 0, 0}, {1, 0, 0}, 100.0f, 9.0f},
      {"unnormalised direction", false, ahead, none, {0, 0, 0}, {5, 0, 0}, 100.0f, 9.0f},
      {"off-centre chord", false, ahead, none, {0, 0.6f, 0}, {1, 0, 0}, 100.0f, 9.2f},
      {"exactly at max distance", false, ahead, none, {0, 0, 0}, {1, 0, 0}, 9.0f, 9.0f},
      {"beyond max distance", false, ahead, none, {0, 0, 0}, {1, 0, 0}, 8.9f, -1.0f},
      {"pointing away", false, ahead, none, {0, 0, 0}, {-1, 0, 0}, 100.0f, -1.0f},
      {"passing beside", false, ahead, none, {0, 1.1f, 0}, {1, 0, 0}, 100.0f, -1.0f},
      {"starting inside", false, ahead, none, {10.5f, 0, 0}, {-1, 0, 0}, 100.0f, -1.0f},
      {"starting on the surface", false, ahead, none, {9, 0, 0}, {1, 0, 0}, 100.0f, -1.0f},
      {"zero direction", false, ahead, none, {0, 0, 0}, {0, 0, 0}, 100.0f, -1.0f},
      {"box ahead", true, ahead, none, {0, 0, 0}, {1, 0, 0}, 100.0f, 9.0f},
      {"box from above", true, ahead, none, {10, 5, 0.5f}, {0, -2, 0}, 100.0f, 4.0f},
      {"turned box meets its edge", true, ahead, turned, {0, 0, 0}, {1, 0, 0}, 100.0f,
       10.0f - std::sqrt(2.0f)},
      {"starting inside a box", true, ahead, none, {10, 0, 0}, {1, 0, 0}, 100.0f, -1.0f},
      {"parallel outside a slab", true, ahead, none, {0, 1.5f, 0}, {1, 0, 0}, 100.0f, -1.0f},
      {"box behind", true, ahead, none, {20, 0, 0}, {1, 0, 0}, 100.0f, -1.0f},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    ColliderId collider;
    if (c.isBox) {
      collider = world.createBox({1.0f, 1.0f, 1.0f}, false, 0, 0);
      world.setBoxPose(collider, c.centre, c.rotation, {1.0f, 1.0f, 1.0f});
    } else {
      collider = world.createSphere(1.0f, false, 0, 0);
      world.setSpherePose(collider, c.centre, 1.0f);
    }
    std::vector<RayHit> hits;
    world.raycastAll(c.origin, c.direction, c.maxDistance, ~0u, hits);
    // Rows without a hit stop here, which also keeps the zero direction away from the normalize
    // call below, where it would give NaN.
    if (c.distance < 0.0f) {
      EXPECT_TRUE(hits.empty());
      continue;
    }
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, collider);
    EXPECT_NEAR(hits[0].distance, c.distance, 1e-4f);
    // The point has to agree with the distance along the normalised direction, not along the raw
    // one.
    expectNear(hits[0].point, c.origin + glm::normalize(c.direction) * c.distance, 1e-4f);
  }
}

TEST(PhysicsWorldRaycastTest, HitsAreListedInCreationOrderWithTheirDistances) {
  PhysicsWorld world;
  auto sphereAt = [&](float x) {
    const ColliderId id = world.createSphere(1.0f, true, 0, 0);
    world.setSpherePose(id, {x, 0.0f, 0.0f}, 1.0f);
    return id;
  };
  // Created first and destroyed later, so that the storage order no longer matches the creation
  // order when the ray is cast.
  const ColliderId doomed = sphereAt(40.0f);
  const ColliderId far = sphereAt(30.0f);
  const ColliderId near = sphereAt(10.0f);
  const ColliderId box = world.createBox({1.0f, 1.0f, 1.0f}, false, 0, 0);
  // Same centre as the near sphere, so both are met at distance 9 and form the tie that is
  // examined at the end.
  world.setBoxPose(box, {10.0f, 0.0f, 0.0f}, Quat{1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  const ColliderId middle = sphereAt(20.0f);
  world.destroyCollider(doomed);  // the newest collider moves to the front of storage

  std::vector<RayHit> hits;
  world.raycastAll(Vec3{0.0f}, kRight, 100.0f, ~0u, hits);
  ASSERT_EQ(hits.size(), 4u);
  // Sorted neither by distance nor by place in storage: far comes before near because it was
  // created earlier.
  const ColliderId expected[] = {far, near, box, middle};
  const float distances[] = {29.0f, 9.0f, 9.0f, 19.0f};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(hits[i].collider, expected[i]) << i;
    EXPECT_NEAR(hits[i].distance, distances[i], 1e-4f) << i;
  }
  // Picking the nearest with a strict "<" keeps the earlier-created on the tie.
  size_t nearest = 0;
  for (size_t i = 1; i < hits.size(); ++i) {
    if (hits[i].distance < hits[nearest].distance) nearest = i;
  }
  // Rests on the creation order of the list: the sphere stands before the box at an equal
  // distance, and a strict comparison does not replace it.
  EXPECT_EQ(hits[nearest].collider, near);
}

TEST(PhysicsWorldRaycastTest, LayerMaskAndEnabledStateFilterHits) {
  // Bit n of the mask selects layer n. The rows cover a match, a mask with just that bit missing,
  // the top bit, an empty mask, and a disabled collider that not even a full mask can reach. Layer
  // 40 is clamped to 31, so bit 31 finds it.
  const struct {
    int layer;
    uint32_t mask;
    bool enabled;
    bool hit;
  } cases[] = {
      {3, 1u << 3, true, true},    {3, ~(1u << 3), true, false}, {31, 1u << 31, true, true},
      {0, 1u, true, true},         {0, 0u, true, false},         {3, ~0u, false, false},
      {40, 1u << 31, true, true},  // clamped into 0..31
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.layer) + " " + std::to_string(c.mask));
    PhysicsWorld world;
    const ColliderId sphere = world.createSphere(1.0f, false, c.layer, 0);
    world.setSpherePose(sphere, {5.0f, 0.0f, 0.0f}, 1.0f);
    world.setColliderEnabled(sphere, c.enabled);
    std::vector<RayHit> hits;
    world.raycastAll(Vec3{0.0f}, kRight, 100.0f, c.mask, hits);
    EXPECT_EQ(hits.size(), c.hit ? 1u : 0u);
  }
}

TEST(PhysicsWorldRaycastTest, ChangedLayerIsUsed) {
  PhysicsWorld world;
  const ColliderId sphere = world.createSphere(1.0f, false, 1, 0);
  world.setSpherePose(sphere, {5.0f, 0.0f, 0.0f}, 1.0f);
  // The layer is changed after creation and posing. The old bit must then miss and the new one
  // hit, so a filter value kept from creation would fail both checks.
  world.setColliderLayer(sphere, 4);
  std::vector<RayHit> hits;
  world.raycastAll(Vec3{0.0f}, kRight, 100.0f, 1u << 1, hits);
  EXPECT_TRUE(hits.empty());
  world.raycastAll(Vec3{0.0f}, kRight, 100.0f, 1u << 4, hits);
  EXPECT_EQ(hits.size(), 1u);
}

// ---- Allocation ----

TEST(PhysicsWorldAllocationTest, CounterSeesAllocations) {
  // Proves that the counter works. Without this test, the zero expected by the next one could
  // simply mean that nothing is being counted.
  AllocationCounter counter;
  std::vector<int> values;
  values.reserve(16);
  const long counted = counter.stop();
  // At least one and not exactly one, since a standard library may make extra allocations of its
  // own for a container.
  EXPECT_GE(counted, 1);
}

// Runs a busy world until its buffers have grown, then demands that whole frames of forces,
// integration, contacts and ray casts make no allocation.
TEST(PhysicsWorldAllocationTest, SteadyStateStepAllocatesNothing) {
  constexpr size_t kCount = 250;
  PhysicsWorld world;
  std::vector<BodyId> bodies;
  std::vector<ColliderId> spheres;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-40.0f, 40.0f);
  for (size_t i = 0; i < kCount; ++i) {
    const BodyId body = world.createBody();
    world.setPosition(body, {spread(random), 0.0f, spread(random)});
    world.setVelocity(body, {spread(random) * 0.1f, 0.0f, spread(random) * 0.1f});
    // Every second sphere is a trigger, so the crowd holds both pairs that are reported and pairs
    // that are not.
    const ColliderId sphere = world.createSphere(1.0f, i % 2 == 0, 0, i);
    world.attachToBody(sphere, body);
    bodies.push_back(body);
    spheres.push_back(sphere);
  }
  std::vector<ContactBegin> begins;
  std::vector<RayHit> hits;
  // The result vectors belong to the test, and their growth would be counted too, so they get
  // their capacity up front.
  begins.reserve(kCount);
  hits.reserve(kCount);
  size_t beginCount = 0;
  auto frame = [&] {
    // A pull towards the middle keeps the crowd together, so contacts keep starting.
    std::span<const Vec3> positions = world.positions();
    std::span<Vec3> accelerations = world.accelerations();
    // Positions and accelerations share the same dense index, so the two spans can be walked
    // together. The pull is added to what is already there and must be written before integrate,
    // which consumes it.
    for (size_t i = 0; i < world.bodyCount(); ++i) accelerations[i] -= positions[i] * 0.05f;
    for (const BodyId body : bodies) world.addTorque(body, {0.0f, 0.1f, 0.0f});
    world.integrate(1.0f / 60.0f);
    for (size_t i = 0; i < kCount; ++i) {
      // The spheres are attached but were not asked to follow, so they are posed by hand once the
      // bodies have moved and before contacts are searched.
      world.setSpherePose(spheres[i], world.position(bodies[i]), 1.0f);
    }
    world.findContactBegins(begins);
    beginCount += begins.size();
    world.raycastAll({-100.0f, 0.0f, 0.0f}, kRight, 200.0f, ~0u, hits);
  };
  // Warm-up: internal buffers may grow during these frames without being counted.
  for (int i = 0; i < 120; ++i) frame();

  // Cleared so that the final check covers the measured frames and not the begins found during
  // warm-up.
  beginCount = 0;
  AllocationCounter counter;
  for (int i = 0; i < 300; ++i) frame();
  // Stopped before the assertions, whose own allocations would otherwise be included in the count.
  const long allocations = counter.stop();
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(beginCount, 0u);  // the measured frames did exercise the pair bookkeeping
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(PhysicsWorldLayerTest, LayersThatDoNotCollideNeverBeginContacts) {
  PhysicsWorld world;
  // A solid box on layer 8 and two trigger spheres on layer 9. Since the spheres are triggers, the
  // surface pairs would be reported if the layers were allowed to collide.
  const ColliderId surface = world.createBox({1000.0f, 0.5f, 1000.0f}, false, 8, 1);
  const ColliderId body = world.createSphere(1.0f, true, 9, 2);
  const ColliderId other = world.createSphere(1.0f, true, 9, 3);
  // Centre -0.5 and half height 0.5 put the top at y = 0, right through the centres of both
  // spheres, so all three pairs overlap.
  world.setBoxPose(surface, {0.0f, -0.5f, 0.0f}, Quat{1.0f, 0.0f, 0.0f, 0.0f}, {1000.0f, 0.5f, 1000.0f});
  world.setSpherePose(body, {0.0f, 0.0f, 0.0f}, 1.0f);
  world.setSpherePose(other, {0.5f, 0.0f, 0.0f}, 1.0f);
  // Set as (8, 9) and read back as (9, 8), so a matrix that stored one direction only would be
  // caught.
  world.setLayerCollision(8, 9, false);
  EXPECT_FALSE(world.layersCollide(9, 8)) << "the matrix is symmetric";
  std::vector<ContactBegin> begins;
  world.findContactBegins(begins);
  ASSERT_EQ(begins.size(), 1u) << "only the two spheres";
  EXPECT_EQ(begins[0], (ContactBegin{body, other}));
  world.setLayerCollision(8, 9, true);
  world.findContactBegins(begins);
  // Two and not three: the pair of spheres was reported by the first query and is still going on,
  // so just the two pairs with the surface are new.
  EXPECT_EQ(begins.size(), 2u) << "the surface pairs begin once the layers collide again";
}

}  // namespace
}  // namespace platform
