// Ring sets, the map icon's fixed orientation and the steady rotator.
#include "support/GameFixture.hpp"
#include "support/TestApp.hpp"

#include "appearance/ObjectTier.hpp"
#include "appearance/RingController.hpp"
#include "appearance/Rotator.hpp"
#include "appearance/SchemeRender.hpp"
#include "appearance/WorldSkin.hpp"
#include "platform/render/Material.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Texture.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace {

using accretion::GravityForce;
using accretion::ObjectTier;
using accretion::RingController;
using platform::Color;
using platform::Material;
using platform::Vec3;
using testing_support::GameFixture;
using testing_support::TestApp;

// A tier with one white 1 x 1 surface, which leaves no choice of surface to chance. The limits
// used below, 0-99, 100-199 and 200-299, do not overlap, so the order of the tiers does not affect
// which one a mass gets.
std::shared_ptr<ObjectTier> band(const std::string& name, float minMass, float maxMass) {
  auto tier = std::make_shared<ObjectTier>();
  tier->name = name;
  tier->minMass = minMass;
  tier->maxMass = maxMass;
  tier->terrainTextures = {platform::makeTexture(name, 1, 1, [](int, int) { return Color{1.0f}; })};
  return tier;
}

// A ring set is drawn by two quads, and the flag selects which one is read. Tests check both,
// because a colour change has to reach the two of them.
Color ringColor(const RingController& rings, bool second = false) {
  const platform::Renderer* quad = second ? rings.ringQuad2.get() : rings.ringQuad1.get();
  return quad->sharedMaterial()->color(Material::kColor);
}

// Largest difference between two rotations, in degrees.
float degreesBetween(platform::Quat a, platform::Quat b) {
  // q and -q are the same rotation, hence the absolute value. Rounding can push the dot product
  // slightly above 1, where acos would return NaN, hence the min.
  const float d = std::min(1.0f, std::fabs(glm::dot(a, b)));
  // The dot product of unit quaternions is the cosine of half the angle between them: 0.7071 gives
  // 45 degrees, doubled to 90.
  return glm::degrees(2.0f * std::acos(d));
}

class RingTest : public ::testing::Test {
 protected:
  // Runs anew for each test. The tiers must be in the registry before a test creates a body, since
  // the body gets its rings from the tier of its mass.
  RingTest() {
    game.clearBodies();
    teal = band("Teal rings", 100, 199);
    teal->hasRings = true;
    teal->ringColors = {{0.1f, 0.8f, 0.7f, 0.9f}};
    gold = band("Gold rings", 200, 299);
    gold->hasRings = true;
    gold->ringColors = {{0.9f, 0.8f, 0.1f, 1.0f}};
    bare = band("Bare", 0, 99);
    game.registry().tiers = {bare, teal, gold};
  }
  // Gives null when the body has no ring set, which is how the tests see that rings are gone.
  static RingController* ringsOf(GravityForce& body) {
    return body.gameObject().getComponentInChildren<RingController>(true);
  }
  void setMass(GravityForce& body, float mass) {
    game.registry().ApplyParameters(mass, Vec3{0.0f}, *body.myRigidbody, body, Vec3{0.0f});
  }

  GameFixture game;
  std::shared_ptr<ObjectTier> teal, gold, bare;
};

TEST_F(RingTest, ASingleRingColourIsAlwaysUsedAndTheSizeVariesWithinItsRange) {
  std::set<float> scales;
  // The size is random, so one body proves little. With 24 of them the range is checked
  // repeatedly, and the set shows that at least two sizes differ.
  for (int i = 0; i < 24; ++i) {
    GravityForce* body = game.createBody(150.0f, {i * 50.0f, 0.0f, 0.0f});
    ASSERT_NE(body, nullptr);
    RingController* rings = ringsOf(*body);
    ASSERT_NE(rings, nullptr);
    EXPECT_EQ(rings->transform().parent(), &body->transform());
    EXPECT_EQ(ringColor(*rings), teal->ringColors[0]);
    EXPECT_EQ(ringColor(*rings, true), teal->ringColors[0]);
    const Vec3 scale = rings->transform().localScale();
    EXPECT_GE(scale.x, 2.0f);
    EXPECT_LE(scale.x, 2.8f);
    EXPECT_FLOAT_EQ(scale.y, scale.x);
    EXPECT_FLOAT_EQ(scale.z, scale.x);
    scales.insert(scale.x);
  }
  EXPECT_GT(scales.size(), 1u) << "the size is drawn anew for each ring set";
}

TEST_F(RingTest, EachRingSetKeepsItsOwnColour) {
  GravityForce* first = game.createBody(150.0f, {0.0f, 0.0f, 0.0f});
  GravityForce* second = game.createBody(150.0f, {100.0f, 0.0f, 0.0f});
  ASSERT_TRUE(first && second);
  const Color red{1.0f, 0.0f, 0.0f, 1.0f};
  // Both bodies come from the same tier. If they shared a material, painting the first red would
  // also change the second.
  ringsOf(*first)->EditColor(red);
  EXPECT_EQ(ringColor(*ringsOf(*first)), red);
  EXPECT_EQ(ringColor(*ringsOf(*first), true), red);
  EXPECT_EQ(ringColor(*ringsOf(*second)), teal->ringColors[0]);
}

TEST_F(RingTest, RingsStayAcrossRingedBandsAndGoWithARinglessOne) {
  GravityForce* body = game.createBody(150.0f, Vec3{0.0f});
  ASSERT_NE(body, nullptr);
  RingController* rings = ringsOf(*body);
  ASSERT_NE(rings, nullptr);

  setMass(*body, 250.0f);  // another ringed band: the same set, its colour kept
  EXPECT_EQ(ringsOf(*body), rings);
  EXPECT_EQ(ringColor(*rings), teal->ringColors[0]);

  // Mass 50 falls in the band without rings. Removal takes two steps: the object is marked at once
  // and disappears with the next frame, so the flag has to be read before game.frame().
  setMass(*body, 50.0f);
  EXPECT_TRUE(rings->gameObject().isDestroying());
  game.frame();
  EXPECT_EQ(ringsOf(*body), nullptr);
}

TEST_F(RingTest, RemovingRingsFromABodyWithoutThemDoesNothing) {
  GravityForce* body = game.createBody(50.0f, Vec3{0.0f});
  ASSERT_NE(body, nullptr);
  const size_t objects = game.scene().objects().size();
  game.registry().RemoveRings(nullptr);
  // A frame is run before counting so that an object marked for destruction would be missing from
  // the total.
  game.frame();
  EXPECT_EQ(game.scene().objects().size(), objects);
  EXPECT_FALSE(body->gameObject().isDestroying());
}

TEST(SchemeIconTest, TheMapIconKeepsItsWorldOrientationWhileTheBodySpins) {
  GameFixture game;
  game.clearBodies();
  GravityForce* body = game.createBody(100.0f, Vec3{0.0f});
  ASSERT_NE(body, nullptr);
  auto* icon = body->gameObject().getComponentInChildren<accretion::SchemeRender>();
  ASSERT_NE(icon, nullptr);
  body->myRigidbody->setAngularVelocity({0.6f, 0.8f, 0.3f});
  game.frame();
  // The expected orientation comes from the icon's own Euler angles, so the test does not depend
  // on their particular values.
  const platform::Quat fixed = platform::eulerToQuat(icon->eulerRotation);
  platform::Quat previousBody = body->transform().rotation();
  float turned = 0.0f;
  for (int frame = 0; frame < 30; ++frame) {
    // Set again before each step so that the body keeps turning at the same rate, whatever the
    // previous step did to its velocity.
    body->myRigidbody->setAngularVelocity({0.6f, 0.8f, 0.3f});
    game.frame();
    EXPECT_LT(degreesBetween(icon->transform().rotation(), fixed), 0.01f) << "frame " << frame;
    // Adds up the turn from frame to frame; comparing the first and last rotation could miss a
    // body that had come round again.
    turned += degreesBetween(body->transform().rotation(), previousBody);
    previousBody = body->transform().rotation();
  }
  // Without this the test would also pass for a body that stood still, where the icon has nothing
  // to resist.
  EXPECT_GT(turned, 10.0f) << "the body did spin";
}

TEST(RotatorTest, TurnsAQuarterPerGameSecondAtNinetyAndStandsStillWhilePaused) {
  accretion::Rotator* rotator = nullptr;
  TestApp app([&rotator](platform::Scene& scene) {
    rotator = &scene.createObject("spinner").addComponent<accretion::Rotator>();
    rotator->speed = 90.0f;
  });
  app.frame();  // starts the rotator; the first frame's step is one frame of time
  const platform::Quat start = rotator->transform().rotation();
  // Sixty frames make one game second here, so a speed of 90 gives 90 degrees.
  app.frames(60);
  const platform::Quat turned = rotator->transform().rotation();
  EXPECT_NEAR(degreesBetween(turned, start), 90.0f, 0.05f);
  // The angle alone would accept a turn about another axis or in the opposite direction; comparing
  // with the expected rotation settles both.
  EXPECT_NEAR(degreesBetween(turned, platform::angleAxis(90.0f, platform::kUp) * start), 0.0f, 0.05f)
      << "about its own vertical axis";

  app.app().time().setTimeScale(0.0f);
  app.frames(30);
  EXPECT_LT(degreesBetween(rotator->transform().rotation(), turned), 1e-3f);
  app.app().time().setTimeScale(1.0f);
  app.frames(30);
  // Measured from the rotation before the pause: 30 frames give 45 degrees, so the paused time is
  // not made up afterwards.
  EXPECT_NEAR(degreesBetween(rotator->transform().rotation(), turned), 45.0f, 0.05f);
}

}  // namespace
