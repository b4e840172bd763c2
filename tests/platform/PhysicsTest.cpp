// Rigid bodies and trigger contacts through scene objects, and ray casts.
#include "support/Journal.hpp"
#include "support/TestApp.hpp"

#include "platform/render/Camera.hpp"
#include "platform/core/Layers.hpp"
#include "platform/physics/Physics.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;
using testing::ElementsAre;
using testing_support::Journal;
using testing_support::JournalComponent;
using testing_support::TestApp;

namespace {

// The name goes to both the scene object and its journal component, so a contact entry reads
// "listener:trigger:other" in terms of the names passed here. Balls are triggers unless the caller
// says otherwise, and step recording is off so that steps do not fill the journal.
SceneObject& makeBall(TestApp& test, Journal& journal, const std::string& name, Vec3 position, float radius,
                      bool trigger = true, int layer = platform::layers::kMassiveObjects) {
  SceneObject& ball = test.scene().createObject(name);
  ball.setLayer(layer);
  ball.transform().setPosition(position);
  ball.addComponent<platform::Rigidbody>();
  auto& sphere = ball.addComponent<platform::SphereCollider>();
  sphere.setRadius(radius);
  sphere.setIsTrigger(trigger);
  ball.addComponent<JournalComponent>(journal, name).recordSteps = false;
  return ball;
}

// Copies the contact entries out in their original order, so callers can check who was told first
// as well as how many were told.
Journal triggers(const Journal& journal) {
  Journal out;
  for (const auto& entry : journal) {
    if (entry.find(":trigger:") != std::string::npos) out.push_back(entry);
  }
  return out;
}

}  // namespace

TEST(PhysicsTest, IntegrationMovesTheTransformAndMovingTheTransformMovesTheBody) {
  // Declared before the app, so it is destroyed after it; the journal components refer to this
  // object for as long as the scene lives. The other tests keep the same order.
  Journal journal;
  TestApp test;
  test.app().time().setFixedDeltaTime(0.01f);
  SceneObject& ball = makeBall(test, journal, "ball", {0.0f, 0.0f, 0.0f}, 1.0f);
  auto* body = ball.getComponent<platform::Rigidbody>();
  body->setVelocity({6.0f, 0.0f, 0.0f});
  test.frames(60);  // 100 steps of 0.01 s
  // 100 steps of 0.01 s at 6 units per second give 6 units.
  EXPECT_NEAR(ball.transform().position().x, 6.0f, 1e-3f);
  // Puts x back to 0 and leaves the velocity alone. If the body kept its own old position, the
  // next step would write x near 6 and z of 0 back over this.
  ball.transform().setPosition({0.0f, 0.0f, 50.0f});
  test.frames(6);  // 10 more steps
  EXPECT_NEAR(ball.transform().position().z, 50.0f, 1e-4f);
  // x restarts from 0 with the old velocity: 10 steps of 0.01 s at 6 units per second.
  EXPECT_NEAR(ball.transform().position().x, 0.6f, 1e-3f);
}

TEST(PhysicsTest, EachTransformKeepsFollowingItsOwnBodyAsBodiesComeAndGo) {
  // Destroying the first body moves the last one to its slot in the world;
  // adding one afterwards appends. Every transform must still get its own pose.
  Journal journal;
  TestApp test;
  test.app().time().setFixedDeltaTime(0.01f);
  std::vector<SceneObject*> balls;
  // Each ball gets its own z lane and its own speed, so a transform that received another body's
  // pose would fail on both axes. The lanes are 10 apart with radius 0.5, so the balls never
  // touch.
  for (int i = 0; i < 4; ++i) {
    SceneObject& ball = makeBall(test, journal, "ball" + std::to_string(i), {0.0f, 0.0f, 10.0f * i}, 0.5f);
    ball.getComponent<platform::Rigidbody>()->setVelocity({1.0f + i, 0.0f, 0.0f});
    balls.push_back(&ball);
  }
  test.frames(6);  // 10 steps: 0.1 s
  test.scene().destroy(*balls[0]);
  test.frame();
  SceneObject& late = makeBall(test, journal, "late", {0.0f, 0.0f, -10.0f}, 0.5f);
  late.getComponent<platform::Rigidbody>()->setVelocity({0.0f, 0.0f, -5.0f});
  test.frames(6);
  // Starts at 1 because balls[0] was destroyed above and its pointer must not be used.
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    // 6 + 1 + 6 frames are about 0.217 s, which holds 21 whole steps, or 0.21 s. Ball 3 moves at 4
    // units per second and so ends at 0.84.
    EXPECT_NEAR(balls[i]->transform().position().x, (1.0f + i) * 0.21f, 1e-3f);
    EXPECT_NEAR(balls[i]->transform().position().z, 10.0f * i, 1e-4f);
  }
  // Eleven steps had run when this ball was added, so it gets the remaining ten: 0.1 s at -5 from
  // -10 gives -10.5.
  EXPECT_NEAR(late.transform().position().z, -10.5f, 1e-3f);
  EXPECT_NEAR(late.transform().position().x, 0.0f, 1e-6f);
}

TEST(PhysicsTest, AccelerationModeIgnoresMassAndForceModeDoesNot) {
  Journal journal;
  TestApp test;
  test.app().time().setFixedDeltaTime(0.01f);
  auto* a = makeBall(test, journal, "a", {0, 0, 0}, 0.5f).getComponent<platform::Rigidbody>();
  auto* b = makeBall(test, journal, "b", {100, 0, 0}, 0.5f).getComponent<platform::Rigidbody>();
  a->setMass(10.0f);
  b->setMass(10.0f);
  auto& pusher = test.scene().createObject("pusher").addComponent<JournalComponent>(journal, "pusher");
  pusher.recordSteps = false;
  // The push is repeated on each physics step, so over 100 steps it adds up to one second of
  // constant force. The lambda captures the local pointers by reference, so they must outlive the
  // frames run below.
  pusher.whenPhysicsStep = [&] {
    a->addForce({2.0f, 0, 0}, platform::ForceMode::Acceleration);
    b->addForce({2.0f, 0, 0}, platform::ForceMode::Force);
  };
  test.frames(60);
  // Acceleration mode gives 2 * 1 s = 2 whatever the mass; Force mode divides by the mass of 10,
  // giving 0.2.
  EXPECT_NEAR(a->velocity().x, 2.0f, 1e-3f);
  EXPECT_NEAR(b->velocity().x, 0.2f, 1e-4f);
}

TEST(PhysicsTest, ContactsAreReportedOnceWhenTheyBeginToBothObjects) {
  Journal journal;
  TestApp test;
  test.app().time().setFixedDeltaTime(0.01f);
  SceneObject& mover = makeBall(test, journal, "mover", {-10.0f, 0.0f, 0.0f}, 1.0f);
  // One trigger in the pair is enough: this ball is solid, yet both sides are told.
  makeBall(test, journal, "still", {0.0f, 0.0f, 0.0f}, 1.0f, /*trigger=*/false);
  mover.getComponent<platform::Rigidbody>()->setVelocity({10.0f, 0.0f, 0.0f});
  test.frames(120);  // 20 units: through and out the other side
  // The spheres overlap while the mover is between x = -2 and x = 2, about 0.4 s or 40 steps, yet
  // each side gets a single entry. The mover was created first, so it hears first.
  EXPECT_THAT(triggers(journal), ElementsAre("mover:trigger:still", "still:trigger:mover"));
  // Coming back is a new contact.
  mover.getComponent<platform::Rigidbody>()->setVelocity({-10.0f, 0.0f, 0.0f});
  test.frames(120);
  // The journal is not cleared between passes, so this counts two entries from each.
  EXPECT_EQ(triggers(journal).size(), 4u);
}

TEST(PhysicsTest, CollidersStayWithBodiesMovedByStepsByScriptsAndThroughParents) {
  // A moving body, a collider on a child of a moving body, and a body put in
  // place by a script each meet a still ball.
  struct Case {
    const char* name;
    // Puts the collider on a child object without a Rigidbody, so it has to follow the parent's
    // body.
    bool onChild;
    // Moves the body by setting its transform, with no velocity given.
    bool teleport;
  };
  const Case cases[] = {{"moved by steps", false, false}, {"child of a moved body", true, false},
                        {"placed by a script", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Journal journal;
    TestApp test;
    test.app().time().setFixedDeltaTime(0.01f);
    makeBall(test, journal, "still", {0.0f, 0.0f, 0.0f}, 1.0f, /*trigger=*/false);
    SceneObject& mover = test.scene().createObject("mover");
    mover.transform().setPosition({-10.0f, 0.0f, 0.0f});
    auto& body = mover.addComponent<platform::Rigidbody>();
    SceneObject& holder = c.onChild ? test.scene().createObject("holder") : mover;
    if (c.onChild) holder.transform().setParent(&mover.transform(), false);
    holder.setLayer(platform::layers::kMassiveObjects);
    holder.addComponent<platform::SphereCollider>().setIsTrigger(true);
    holder.addComponent<JournalComponent>(journal, "mover").recordSteps = false;
    // Lets about five steps run with the mover still far away, so the later move acts on a body
    // and collider that have already been stepped.
    test.frames(3);
    if (c.teleport) {
      mover.transform().setPosition({0.5f, 0.0f, 0.0f});
    } else {
      // One second at 10 units per second carries the mover from -10 to 0, so it ends on top of
      // the still ball and the contact never ends.
      body.setVelocity({10.0f, 0.0f, 0.0f});
    }
    test.frames(60);
    // The still ball is the earlier collider, so it hears first.
    EXPECT_THAT(triggers(journal), ElementsAre(std::string("still:trigger:") + holder.name(), "mover:trigger:still"));
  }
}

TEST(PhysicsTest, TwoSolidCollidersNeverRaiseContacts) {
  Journal journal;
  TestApp test;
  // The centres are 0.5 apart with radii of 1, so the balls overlap from the start; the missing
  // trigger is what keeps the journal empty.
  makeBall(test, journal, "a", {0, 0, 0}, 1.0f, false);
  makeBall(test, journal, "b", {0.5f, 0, 0}, 1.0f, false);
  test.frames(3);
  EXPECT_TRUE(triggers(journal).empty());
}

TEST(PhysicsTest, AHandlerThatDestroysABodyHidesItFromLaterContacts) {
  Journal journal;
  TestApp test;
  SceneObject& a = makeBall(test, journal, "a", {0, 0, 0}, 1.0f);
  SceneObject& b = makeBall(test, journal, "b", {0.5f, 0, 0}, 1.0f);
  makeBall(test, journal, "c", {1.0f, 0, 0}, 1.0f);
  // Kept as a Ref so that the test can ask at the end whether the object is gone, which a plain
  // reference could not tell.
  Ref<SceneObject> bRef = b;
  a.getComponent<JournalComponent>()->whenTriggered = [&](platform::Collider& other) {
    if (&other.gameObject() == bRef.get()) test.scene().destroy(*bRef);
  };
  // A step as long as a frame, so the single frame below runs one step and all three overlapping
  // pairs are found together.
  test.app().time().setFixedDeltaTime(1.0f / 60.0f);
  test.frame();
  // Pairs in creation order: (a,b) destroys b; (a,c) both ways; (b,c) is skipped.
  EXPECT_THAT(triggers(journal), ElementsAre("a:trigger:b", "a:trigger:c", "c:trigger:a"));
  EXPECT_FALSE(bRef);
}

TEST(PhysicsTest, InactiveAndDisabledCollidersTakeNoPart) {
  Journal journal;
  TestApp test;
  makeBall(test, journal, "a", {0, 0, 0}, 1.0f);
  SceneObject& b = makeBall(test, journal, "b", {0.5f, 0, 0}, 1.0f);
  b.setActive(false);
  test.app().time().setFixedDeltaTime(1.0f / 60.0f);
  test.frames(2);
  EXPECT_TRUE(triggers(journal).empty());
  // The overlap has existed all along, but becoming active counts as a new contact, so both balls
  // are told once.
  b.setActive(true);
  test.frame();
  EXPECT_EQ(triggers(journal).size(), 2u);
}

TEST(PhysicsTest, RayCastsReturnEveryHitOnTheMaskInCreationOrder) {
  Journal journal;
  TestApp test;
  const int massive = platform::layers::kMassiveObjects;
  const int touchable = platform::layers::kTouchable;
  // Created first although it is farther away, so its place in the results shows that hits are not
  // sorted by distance.
  makeBall(test, journal, "far", {0, 0, 20}, 1.0f, true, massive);
  makeBall(test, journal, "near", {0, 0, 10}, 1.0f, true, massive);
  makeBall(test, journal, "twin", {0, 0, 10}, 1.0f, true, massive);
  SceneObject& floor = test.scene().createObject("floor");
  floor.setLayer(touchable);
  floor.transform().setPosition({0, 0, 30});
  floor.addComponent<platform::BoxCollider>().setSize({100, 100, 1});

  const platform::Ray ray{{0, 0, 0}, {0, 0, 1}};
  // No frame has run yet, so the cast must find colliders that no physics step has seen. The floor
  // lies on the ray too, but its layer is outside the mask.
  auto hits = test.app().physics().raycastAll(ray, platform::kFloatMax, platform::layers::bit(massive));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject()->name(), "far");
  EXPECT_EQ(hits[1].gameObject()->name(), "near");
  EXPECT_EQ(hits[2].gameObject()->name(), "twin");
  // Distance is measured to the surface: the centre at 10 less the radius of 1.
  EXPECT_NEAR(hits[1].distance, 9.0f, 1e-4f);
  EXPECT_NEAR(hits[1].point.z, 9.0f, 1e-4f);

  hits = test.app().physics().raycastAll(ray, platform::kFloatMax, platform::layers::getMask({"Touchable"}));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].transform()->gameObject().name(), "floor");
  // The box is 1 thick and centred at 30, so its near face is at 29.5. The balls in front do not
  // block the ray, as the mask leaves them out.
  EXPECT_NEAR(hits[0].distance, 29.5f, 1e-4f);

  // Rays see placement changes made since the last physics step.
  floor.transform().setPosition({0, 0, 40});
  // The near face is now at 39.5, past the limit of 35; the old face at 29.5 would still have been
  // hit.
  hits = test.app().physics().raycastAll(ray, 35.0f, platform::layers::getMask({"Touchable"}));
  EXPECT_TRUE(hits.empty());
}

TEST(CameraTest, TopDownOrthographicCameraMapsScreenPointsToTheWorld) {
  TestApp test({}, {1280, 720});
  SceneObject& object = test.scene().createObject("camera");
  auto& camera = object.addComponent<platform::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 100.0f;
  object.transform().setPosition({5.0f, 500.0f, 7.0f});
  // Turning 90 degrees about x points the camera's forward axis down world -y.
  object.transform().setEulerAngles({90.0f, 0.0f, 0.0f});

  // The third component is depth along the view: from a height of 500, a depth of 500 reaches y =
  // 0.
  const Vec3 centre = camera.screenToWorldPoint({640.0f, 360.0f, 500.0f});
  EXPECT_NEAR(centre.x, 5.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 7.0f, 1e-3f);
  // Screen right is world +x and screen up world +z; the half height spans 100 units.
  const Vec3 corner = camera.screenToWorldPoint({1280.0f, 720.0f, 500.0f});
  // The half width is the half height times the aspect ratio: 100 * 1280 / 720 is about 177.8, so
  // x is about 182.8.
  EXPECT_NEAR(corner.x, 5.0f + 100.0f * 1280.0f / 720.0f, 1e-2f);
  EXPECT_NEAR(corner.z, 107.0f, 1e-3f);
  const platform::Ray ray = camera.screenPointToRay({0.0f, 0.0f, 0.0f});
  // Even at the screen corner the ray points straight down, since orthographic rays are parallel.
  EXPECT_NEAR(ray.direction.y, -1.0f, 1e-5f);
  const Vec3 back = camera.worldToScreenPoint(corner);
  EXPECT_NEAR(back.x, 1280.0f, 1e-2f);
  EXPECT_NEAR(back.y, 720.0f, 1e-2f);
}

TEST(CameraTest, PerspectiveRaysSpreadWithTheFieldOfViewAndViewportsOffsetPoints) {
  TestApp test({}, {1000, 1000});
  SceneObject& object = test.scene().createObject("camera");
  auto& camera = object.addComponent<platform::Camera>();
  camera.fieldOfView = 90.0f;
  camera.rect = {0.5f, 0.5f, 0.5f, 0.5f};  // upper right quarter
  // The viewport covers pixels 500 to 1000 on both axes, so its centre is 750, not the window's
  // 500.
  const platform::Ray centre = camera.screenPointToRay({750.0f, 750.0f, 0.0f});
  EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5f);
  const platform::Ray top = camera.screenPointToRay({750.0f, 1000.0f, 0.0f});
  EXPECT_NEAR(top.direction.y, std::sqrt(0.5f), 1e-4f);  // 45 degrees up
  const Vec3 point = camera.screenToWorldPoint({1000.0f, 750.0f, 10.0f});
  // Half of the 90 degree view is 45 degrees, so at depth 10 the right edge is 10 units out. Depth
  // runs along the forward axis, not along the slanted ray, which is why z is also 10.
  EXPECT_NEAR(point.x, 10.0f, 1e-3f);
  EXPECT_NEAR(point.z, 10.0f, 1e-3f);
}
