// Mergers: who survives, mass, momentum, tilt, the explosion, following, the
// order of the announcements, repeated reports, and real contacts in a step.
#include "SimulationKit.hpp"

#include "appearance/AtmosphereController.hpp"
#include "appearance/RingController.hpp"
#include "appearance/WorldSkin.hpp"
#include "input/InputInterface.hpp"
#include "platform/core/Scene.hpp"
#include "simulation/CustomWorldFactory.hpp"

#include <gmock/gmock.h>

namespace simulation_tests {
namespace {

using accretion::GravityForce;
using testing::ElementsAre;

// Fixture for the mergers below. A test that calls FuseObjects directly fixes the order of the two
// parties and can read the result before a step moves anything; a test that calls step leaves it
// to the contact found in that step to bring the pair together.
class MergerTest : public EmptyWorld {
 protected:
  // Children of a body made by the merger's explosion.
  static std::vector<platform::SceneObject*> explosionsOn(const GravityForce& body) {
    // Looks at direct children only, and leaves out objects already marked for destruction,
    // because those can still hang in the tree until a frame has run.
    std::vector<platform::SceneObject*> found;
    for (platform::Transform* child : body.transform().children()) {
      platform::SceneObject& object = child->gameObject();
      if (object.name() == "explosion" && !object.isDestroying()) found.push_back(&object);
    }
    return found;
  }
};

// Two masses and the expected outcome. An explosion is expected only when the summed mass is above
// 500, and with equal masses the second party, B, is the survivor.
struct FusionCase {
  float massA;
  float massB;
  bool aSurvives;
  bool explodes;
};

class FusionTest : public MergerTest, public ::testing::WithParamInterface<FusionCase> {};

// The two velocities lie on different axes, so each body's share of the result shows separately:
// 3000 at (4, 0, 0) with 1000 at (0, 0, 8) gives (3, 0, 2). No frame runs here, which is why the
// absorbed body can still be asked whether it is destroyed.
TEST_P(FusionTest, TheHeavierTakesTheMassAndTheMomentum) {
  const FusionCase c = GetParam();
  GravityForce& a = body(c.massA, {0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, "A");
  GravityForce& b = body(c.massB, {300.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 8.0f}, "B");
  // Name and place are copied before the merger; read afterwards, they would only be compared with
  // themselves.
  const std::string displayBefore = (c.aSurvives ? a : b).data->name;
  const Vec3 positionBefore = (c.aSurvives ? a : b).transform().position();
  registry().FuseObjects(&a, &b);

  GravityForce& survivor = c.aSurvives ? a : b;
  GravityForce& absorbed = c.aSurvives ? b : a;
  // The masses are whole numbers small enough for a float to hold exactly, so the sum can be
  // compared with EXPECT_EQ. Each total also stays under the 80000 cap.
  const float total = c.massA + c.massB;
  EXPECT_EQ(massOf(survivor), total);
  EXPECT_TRUE(absorbed.IsDestroyed());
  EXPECT_FALSE(survivor.IsDestroyed());
  EXPECT_EQ(registry().objects.size(), 1u);
  const Vec3 expected = Vec3{4.0f, 0.0f, 0.0f} * (c.massA / total) + Vec3{0.0f, 0.0f, 8.0f} * (c.massB / total);
  EXPECT_NEAR(glm::distance(velocityOf(survivor), expected), 0.0f, 1e-5f);
  EXPECT_EQ(survivor.data->name, displayBefore) << "the survivor keeps its display name";
  EXPECT_EQ(survivor.transform().position(), positionBefore) << "and its place";
  EXPECT_EQ(explosionsOn(survivor).size(), c.explodes ? 1u : 0u);
}

// The rows at 500 and 501 sit on either side of the explosion threshold, and the survivor is
// placed first in some rows and second in others, so the argument order cannot pass for the mass
// rule.
INSTANTIATE_TEST_SUITE_P(Masses, FusionTest,
                         ::testing::Values(FusionCase{3000.0f, 1000.0f, true, true},   // (3 VA + VB) / 4
                                           FusionCase{200.0f, 300.0f, false, false},  // 500 is not above 500
                                           FusionCase{301.0f, 200.0f, true, true},    // 501 is
                                           FusionCase{250.0f, 250.0f, false, false},  // equal: the second survives
                                           FusionCase{9000.0f, 30000.0f, false, true}));

// 50000 and 40000 add up to 90000, which is cut to 80000. The object's name carries the capped
// mass, not the sum.
TEST_F(MergerTest, AMergerAboveEightyThousandIsClamped) {
  GravityForce& a = body(50000.0f, {0.0f, 0.0f, 0.0f});
  GravityForce& b = body(40000.0f, {500.0f, 0.0f, 0.0f});
  registry().FuseObjects(&a, &b);
  EXPECT_EQ(massOf(a), 80000.0f);
  EXPECT_EQ(a.gameObject().name(), "Black hole - 80000M");
}

// Follows the ledger through four spawns, a capped merger, an uncapped one, a deletion and a
// clear. Balances are taken relative to the start, so whatever the ledger held before does not
// matter until the last check.
TEST_F(MergerTest, TheMassLedgerFollowsSpawnsTheCapAndDeletions) {
  const auto& ledger = registry().massLedger;
  const double start = ledger.balance();
  GravityForce& a = body(50000.0f, {0.0f, 0.0f, 0.0f});
  GravityForce& b = body(40000.0f, {500.0f, 0.0f, 0.0f});
  GravityForce& c = body(100.0f, {-500.0f, 0.0f, 0.0f});
  GravityForce& d = body(60.0f, {0.0f, 0.0f, 500.0f});
  // 50000 + 40000 + 100 + 60 = 90160.
  EXPECT_EQ(ledger.balance() - start, 90160.0);
  registry().FuseObjects(&a, &b);
  EXPECT_EQ(ledger.capped, 10000.0) << "the cap took what 80000 could not hold";
  registry().FuseObjects(&c, &d);
  EXPECT_EQ(ledger.capped, 10000.0) << "a merger below the cap passes all its mass on";
  EXPECT_GT(ledger.rounding, 0.0);
  // 90160 less the 10000 lost to the cap: 80000 in a and 160 in c, which outweighed d and took its
  // mass.
  EXPECT_EQ(ledger.balance() - start, 80160.0);
  // Deleting c takes its whole 160 out of the balance, the 60 gained from d included.
  registry().DeleteObject(&c, false);
  EXPECT_EQ(ledger.balance() - start, 80000.0);
  // After a full clear the balance itself must be zero, not merely its difference from the start.
  registry().ClearAll();
  EXPECT_EQ(ledger.balance(), 0.0);
}

TEST_F(MergerTest, TheExplosionTravelsWithTheSurvivorForFiveSecondsOfGameTime) {
  GravityForce& a = body(3000.0f, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
  GravityForce& b = body(1000.0f, {40.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
  registry().FuseObjects(&a, &b);
  const std::vector<platform::SceneObject*> found = explosionsOn(a);
  ASSERT_EQ(found.size(), 1u);
  // Held through a Ref, which turns false once the object is gone; the plain pointer from the list
  // could not be tested after that.
  const platform::Ref<platform::SceneObject> explosion = found[0];
  EXPECT_NEAR(glm::distance(explosion->transform().position(), Vec3(40.0f, 0.0f, 0.0f)), 0.0f, 1e-4f)
      << "made where the absorbed body was";
  EXPECT_NEAR(explosion->transform().lossyScale().x, a.transform().lossyScale().x, 1e-4f)
      << "as large as the survivor (its authored scale relative to it), not shrunk by the re-parenting";
  const double madeAt = game.app().time().time();
  // At double speed five seconds of game time pass in half the unscaled time, so an explosion
  // timed by the unscaled clock would still be there at the last check.
  game.app().time().setTimeScale(2.0f);
  while (game.app().time().time() < madeAt + 4.9) game.frame();
  ASSERT_TRUE(explosion) << "still there before five seconds";
  EXPECT_EQ(explosion->transform().parent(), &a.transform());
  while (game.app().time().time() < madeAt + 5.0) game.frame();
  // The loop ends on the first frame at or past the five seconds; one more frame leaves room for
  // the removal to take effect.
  game.frame();
  EXPECT_FALSE(explosion) << "gone after five seconds";
}

TEST_F(MergerTest, ABandsTiltIsMassWeightedWithinOneBand) {
  GravityForce& big = body(600.0f, {0.0f, 0.0f, 0.0f});
  GravityForce& small = body(200.0f, {300.0f, 0.0f, 0.0f});
  big.transform().setEulerAngles({20.0f, 0.0f, 0.0f});
  small.transform().setEulerAngles({10.0f, 0.0f, 0.0f});
  // Asked before the merger, while both bodies still have their own mass and tilt: (600 * 20 + 200
  // * 10) / 800 = 17.5.
  const Vec3 tilt = accretion::GravityManager::inclinacionPonderada(big, small);
  EXPECT_NEAR(tilt.x, 17.5f, 1e-3f);
  EXPECT_NEAR(tilt.y, 0.0f, 1e-3f);
  EXPECT_NEAR(tilt.z, 0.0f, 1e-3f);
  registry().FuseObjects(&big, &small);
  EXPECT_NEAR(big.transform().localEulerAngles().x, 17.5f, 1e-3f) << "applied through the band's tilt mask";
}

TEST_F(MergerTest, BodiesOfDifferentBandsKeepTheHeaviersTilt) {
  GravityForce& big = body(600.0f, {0.0f, 0.0f, 0.0f});
  GravityForce& small = body(100.0f, {300.0f, 0.0f, 0.0f});
  big.transform().setEulerAngles({20.0f, 0.0f, 0.0f});
  small.transform().setEulerAngles({10.0f, 0.0f, 0.0f});
  // Blending by mass would give (600 * 20 + 100 * 10) / 700, about 18.6, so a result of 20 shows
  // that the lighter body's tilt was left out.
  const Vec3 tilt = accretion::GravityManager::inclinacionPonderada(big, small);
  EXPECT_NEAR(tilt.x, 20.0f, 1e-3f);
  registry().FuseObjects(&big, &small);
  EXPECT_NEAR(big.transform().localEulerAngles().x, 20.0f, 1e-3f);
}

// The same pair is reported again in both orders, with no frame between. The repeats must announce
// nothing and must not add B's 1000 a second time.
TEST_F(MergerTest, ASecondReportOfTheSameContactDoesNothing) {
  GravityForce& a = body(3000.0f, {0.0f, 0.0f, 0.0f}, Vec3{0.0f}, "A");
  GravityForce& b = body(1000.0f, {300.0f, 0.0f, 0.0f}, Vec3{0.0f}, "B");
  registry().FuseObjects(&a, &b);
  const std::vector<std::string> afterFirst = bus.entries;
  registry().FuseObjects(&b, &a);
  registry().FuseObjects(&a, &b);
  EXPECT_EQ(bus.entries, afterFirst);
  EXPECT_EQ(massOf(a), 4000.0f);
}

TEST_F(MergerTest, ReportsWithAMissingOrForeignPartyMergeNothing) {
  GravityForce& a = body(3000.0f, {0.0f, 0.0f, 0.0f});
  platform::SceneObject* surface = game.scene().findObject("worldArea");
  ASSERT_NE(surface, nullptr);
  // Emptied so that the entries counted below come from the two reports alone.
  game.log().clear();
  accretion::EventArgs foreign;
  foreign.sender = a.gameObject();
  foreign.sender2 = *surface;
  accretion::EventManager::TriggerOnCollision(&foreign);
  EXPECT_TRUE(game.log().entries().empty()) << "a collider that is not a body is ignored silently";
  // Here sender2 stays unset. Unlike the foreign collider, a missing party is logged, as exactly
  // one error.
  accretion::EventArgs missing;
  missing.sender = a.gameObject();
  accretion::EventManager::TriggerOnCollision(&missing);
  ASSERT_EQ(game.log().entries().size(), 1u);
  EXPECT_EQ(game.log().entries()[0].level, platform::LogLevel::Error);
  EXPECT_EQ(game.log().entries()[0].text, "Uno de los argumentos es nulo");
  EXPECT_EQ(massOf(a), 3000.0f);
  EXPECT_EQ(registry().objects.size(), 1u);
}

TEST_F(MergerTest, AbsorbingTheFollowedBodyMovesTheFollowFirst) {
  GravityForce& heavy = body(3000.0f, {0.0f, 0.0f, 0.0f}, Vec3{0.0f}, "Heavy");
  GravityForce& light = body(1000.0f, {300.0f, 0.0f, 0.0f}, Vec3{0.0f}, "Light");
  game.controller().FollowObject(&light.transform());
  // Drops the announcements of the spawns and of the follow just set, so the list below holds the
  // merger's own.
  bus.entries.clear();
  registry().FuseObjects(&light, &heavy);
  // The order matters: the follow passes to the survivor before the absorbed body is announced as
  // destroyed, so listeners to that announcement already find a living body followed.
  EXPECT_THAT(bus.entries,
              ElementsAre("FollowObject:true", "DestroyedObject:Light", "UpdateCounter", "FusedObjects:Heavy"));
  EXPECT_EQ(game.controller().FollowedObject(), &heavy.transform());
}

TEST_F(MergerTest, AbsorbingAnUnfollowedBodyLeavesTheFollowAlone) {
  GravityForce& heavy = body(3000.0f, {0.0f, 0.0f, 0.0f}, Vec3{0.0f}, "Heavy");
  GravityForce& light = body(1000.0f, {300.0f, 0.0f, 0.0f}, Vec3{0.0f}, "Light");
  game.controller().FollowObject(&heavy.transform());
  bus.entries.clear();
  registry().FuseObjects(&heavy, &light);
  EXPECT_THAT(bus.entries, ElementsAre("DestroyedObject:Light", "UpdateCounter", "FusedObjects:Heavy"));
  EXPECT_EQ(game.controller().FollowedObject(), &heavy.transform());
}

// Both bodies weigh 400, so the order of the parties in the contact decides. The contact names
// First and then Second, hence Second survives, at (1 - 3) / 2 = -1 along x.
TEST_F(MergerTest, TouchingBodiesOfEqualMassMergeIntoTheSecondOfTheFirstReport) {
  GravityForce& first = body(400.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, "First");
  GravityForce& second = body(400.0f, {1.0f, 0.0f, 0.0f}, {-3.0f, 0.0f, 0.0f}, "Second");
  bus.entries.clear();
  step(0.01f);
  std::vector<std::string> bodyEvents;  // contacts with the world surface are no merger
  for (const std::string& entry : bus.withoutFollow()) {
    if (!entry.ends_with(">worldArea")) bodyEvents.push_back(entry);
  }
  EXPECT_THAT(bodyEvents, ElementsAre("Collision:First>Second", "DestroyedObject:First", "UpdateCounter",
                                               "FusedObjects:Second"));
  EXPECT_TRUE(first.IsDestroyed());
  EXPECT_EQ(massOf(second), 800.0f);
  ASSERT_EQ(registry().objects.size(), 1u);
  // Momentum of the pair after this step's pulls: equal masses, equal and opposite pulls.
  EXPECT_NEAR(velocityOf(second).x, -1.0f, 1e-4f);
}

TEST_F(MergerTest, ThreeTouchingBodiesEndAsOneInASingleStep) {
  GravityForce& a = body(100.0f, {0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, "A");
  GravityForce& b = body(200.0f, {0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f}, "B");
  GravityForce& c = body(300.0f, {0.0f, 0.0f, 0.5f}, {-1.0f, 0.0f, -1.0f}, "C");
  // Taken before the step: (300, 0, 0) + (0, 0, 600) + (-300, 0, -300) = (0, 0, 300), so the final
  // body of 600 should move at 0.5 along z.
  const Vec3 momentum = 100.0f * velocityOf(a) + 200.0f * velocityOf(b) + 300.0f * velocityOf(c);
  step(0.01f);
  ASSERT_EQ(registry().objects.size(), 1u);
  GravityForce& survivor = *registry().objects.front();
  EXPECT_EQ(&survivor, &c);
  EXPECT_EQ(massOf(survivor), 600.0f);
  EXPECT_NEAR(glm::distance(600.0f * velocityOf(survivor), momentum), 0.0f, 1e-2f);
  // Three bodies need exactly two mergers to become one; a pair handled twice would raise these
  // counts.
  EXPECT_EQ(bus.countPrefix("FusedObjects"), 2u);
  EXPECT_EQ(bus.countPrefix("DestroyedObject"), 2u);
}

// Gas giant (rings) -> brown dwarf (none) -> black hole (rings), all before
// the end of the frame: the ring set removed on the way must not stand in
// for the one the black hole needs.
TEST_F(MergerTest, RingsLostAndRegainedWithinOneFrameAreThereAfterIt) {
  GravityForce& giant = body(3000.0f, {0.0f, 0.0f, 0.0f});
  ASSERT_NE(giant.gameObject().getComponentInChildren<accretion::RingController>(true), nullptr);
  // The partner doubles along with the giant, which goes 3000, 6000, 12000, 24000, 48000 over the
  // four rounds; the last body of 2000 brings it to 50000. No frame runs until all five mergers
  // are done.
  float partner = 3000.0f;
  for (int i = 0; i < 4; ++i) {
    // Equal masses: the second party, the giant, survives and doubles.
    GravityForce& other = body(partner, {600.0f * static_cast<float>(i + 1), 0.0f, 0.0f});
    registry().FuseObjects(&other, &giant);
    if (i == 0) {
      ASSERT_EQ(giant.skin->getTierName(), "Brown dwarf");
    }
    partner *= 2.0f;
  }
  GravityForce& last = body(2000.0f, {-600.0f, 0.0f, 0.0f});
  registry().FuseObjects(&giant, &last);
  ASSERT_EQ(giant.skin->getTierName(), "Black hole");
  game.frame();
  EXPECT_EQ(massOf(giant), 50000.0f);
  // Exactly one ring set: none would mean the removed one was taken for the new one, two that the
  // old one outlived the frame.
  EXPECT_EQ(giant.gameObject().getComponentsInChildren<accretion::RingController>(true).size(), 1u);
}

TEST_F(MergerTest, AMergerTakesEarthsCloudShellAndCatalogueLook) {
  platform::SceneObject* earth = registry().CreateEarth({0.0f, 0.0f, 0.0f}, Vec3{0.0f}, nullptr);
  ASSERT_NE(earth, nullptr);
  GravityForce& planet = *earth->getComponent<GravityForce>();
  auto* shell = earth->getComponentInChildren<accretion::AtmosphereController>(true);
  ASSERT_NE(shell, nullptr);
  // The shell is only marked for destruction by the merger and disappears with the next frame; the
  // Ref lets both stages be checked.
  const platform::Ref<platform::SceneObject> shellObject = shell->gameObject();
  auto* skin = earth->getComponent<accretion::WorldSkin>();
  const platform::MaterialPtr catalogueLook = skin->thisRenderer->sharedMaterial();
  GravityForce& rock = body(100.0f, {300.0f, 0.0f, 0.0f});
  registry().FuseObjects(&planet, &rock);
  // Earth's own 420 plus the rock's 100.
  EXPECT_EQ(massOf(planet), 520.0f);
  EXPECT_TRUE(shellObject->isDestroying());
  EXPECT_NE(skin->thisRenderer->sharedMaterial(), catalogueLook) << "the band re-dresses the body";
  game.frame();
  EXPECT_FALSE(shellObject);
  EXPECT_EQ(earth->getComponentInChildren<accretion::AtmosphereController>(true), nullptr);
}

// Bodies whose spheres meet at any moment of a step merge in that step, however
// far the step carries them: near a black hole one step of 0.01 s can jump
// across the whole overlap, and bodies can be set down overlapping already.
struct PassCase {
  // Also becomes the suffix of the generated test's name, so it must be unique and made of letters
  // and digits.
  const char* name;
  float massA;
  Vec3 positionA;
  Vec3 velocityA;
  float massB;
  Vec3 positionB;
  Vec3 velocityB;
  int stepsAllowed;  // steps within which the pair must have merged
};

class MeetingInAStepTest : public MergerTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(MeetingInAStepTest, MergeWithinTheStepInWhichTheyMeet) {
  const PassCase c = GetParam();
  GravityForce& a = body(c.massA, c.positionA, c.velocityA, "A");
  GravityForce& b = body(c.massB, c.positionB, c.velocityB, "B");
  // Scale is the diameter, so half of each makes the radii. The sum serves only the failure
  // message.
  const float radiusSum = a.transform().localScale().x * 0.5f + b.transform().localScale().x * 0.5f;
  const float startDistance = glm::distance(c.positionA, c.positionB);
  const Vec3 momentum = c.massA * c.velocityA + c.massB * c.velocityB;
  int steps = 0;
  while (registry().objects.size() > 1 && steps < c.stepsAllowed) {
    step(0.01f);
    ++steps;
    // Positions are compared only while both bodies remain, since a merger leaves one of them
    // destroyed. The limit of twenty times the starting distance stops a pair that slipped past
    // each other early, instead of using up all the steps.
    if (registry().objects.size() > 1) {
      ASSERT_LT(glm::distance(a.transform().position(), b.transform().position()), startDistance * 20.0f)
          << "flung apart without merging after " << steps << " steps";
    }
  }
  ASSERT_EQ(registry().objects.size(), 1u) << "still apart after " << steps << " steps (touching below " << radiusSum << ")";
  GravityForce& survivor = *registry().objects.front();
  // With equal masses the second body, B, is expected.
  EXPECT_EQ(&survivor, c.massA > c.massB ? &a : &b);
  EXPECT_EQ(massOf(survivor), std::min(c.massA + c.massB, 80000.0f));
  // Their mutual pulls cancel, so the merged body carries the momentum they started with.
  EXPECT_NEAR(glm::distance((c.massA + c.massB) * velocityOf(survivor), momentum), 0.0f,
              1e-3f * (glm::length(momentum) + c.massA + c.massB));
  EXPECT_EQ(bus.countPrefix("FusedObjects"), 1u);
}

// In the asteroid row 6000 * 0.01 = 60 units carry it from x = -30 to 30, so it is clear of the
// planet at both ends of the step. The two planets cover 25 units each and swap sides, from -20 to
// 5 and from 20 to -5. Checking end positions alone would miss both meetings.
INSTANTIATE_TEST_SUITE_P(
    Passes, MeetingInAStepTest,
    ::testing::Values(
        PassCase{"BlackHolesSetDownOverlapping", 50000.0f, {0, 0, 0}, {0, 0, 0}, 50000.0f, {5.6f, 0, 0}, {0, 0, 0}, 1},
        PassCase{"BlackHolesFallingFromAHundredUnits", 50000.0f, {0, 0, 0}, {0, 0, 0}, 50000.0f, {100, 0, 0}, {0, 0, 0},
                 300},
        PassCase{"AsteroidCrossingAPlanetInOneStep", 40.0f, {-30, 0, 0.5f}, {6000, 0, 0}, 250.0f, {0, 0, 0}, {0, 0, 0}, 1},
        PassCase{"PlanetsPassingEachOtherHeadOn", 250.0f, {-20, 0, 0}, {2500, 0, 0}, 300.0f, {20, 0, 0.3f}, {-2500, 0, 0},
                 1}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace simulation_tests
