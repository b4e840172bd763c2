// The registry: the limit, the parameter update, names, following at the first
// body, relative velocity, deletion, clear-all and the heaviest body.
#include "SimulationKit.hpp"

#include "appearance/GridWarpForce.hpp"
#include "input/InputInterface.hpp"

#include <gmock/gmock.h>

#include <regex>

namespace simulation_tests {
namespace {

using accretion::GravityForce;
using testing::ElementsAre;

// Every test starts without bodies, so the order and the number of entries in the registry are
// known exactly.
class RegistryTest : public EmptyWorld {
 protected:
  // Bodies B0, B1, ... of masses 100, 110, ..., far apart; the first is followed.
  void fill(int count) {
    for (int i = 0; i < count; ++i) {
      std::string name = "B";
      name += std::to_string(i);
      // B0 is the first and also the lightest body, B1 weighs 110 and B2 weighs 120; later tests
      // rely on these numbers.
      body(100.0f + 10.0f * static_cast<float>(i), {200.0f * static_cast<float>(i), 0.0f, 0.0f}, Vec3{0.0f}, name);
    }
    // Drops the entries of the creations and of the follow that the first body sets off.
    bus.entries.clear();
  }
};

TEST_F(RegistryTest, AtTheLimitWithCleanUpOffNothingIsMadeOrAnnounced) {
  fill(3);
  registry().maxObjects = 3;
  game.settings().enableAutoclean = false;
  // Analytics are counted as well, so that a refused creation leaves no trace there either.
  const size_t analyticsBefore = game.analytics().events().size();
  EXPECT_EQ(registry().CreateObject({0.0f, 0.0f, 500.0f}, Vec3{0.0f}, 500.0f), nullptr);
  EXPECT_TRUE(bus.entries.empty());
  EXPECT_EQ(game.analytics().events().size(), analyticsBefore);
  EXPECT_EQ(registry().objects.size(), 3u);
}

TEST_F(RegistryTest, AtTheLimitWithCleanUpOnOneBodyMakesRoomFirst) {
  fill(3);
  registry().maxObjects = 3;
  game.settings().enableAutoclean = true;
  // B0 is the body that will be removed. Following B2 instead keeps follow entries out of the list
  // below.
  game.controller().FollowObject(&registry().objects[2]->transform());
  bus.entries.clear();
  ASSERT_NE(registry().CreateObject({0.0f, 0.0f, 500.0f}, Vec3{0.0f}, 500.0f, nullptr, "New"), nullptr);
  // B0 is both the lightest and the oldest, so Smaller and First would make the same choice here.
  EXPECT_THAT(bus.entries, ElementsAre("ReachedMaxCount", "DestroyedObject:B0", "UpdateCounter", "UpdateCounter",
                                       "CreatedObject:New"));
  EXPECT_EQ(registry().objects.size(), 3u);
}

TEST_F(RegistryTest, MassIsClampedButAnalyticsReportTheMassAsked) {
  // The cap applies to the body and its name, while the event keeps the 120000 that was asked for.
  GravityForce& giant = body(120000.0f, {0.0f, 0.0f, 0.0f});
  EXPECT_EQ(massOf(giant), 80000.0f);
  EXPECT_EQ(giant.gameObject().name(), "Black hole - 80000M");
  const platform::AnalyticsEvent& event = game.analytics().events().back();
  EXPECT_EQ(event.name, "CreateObject");
  // An assertion rather than an expectation, because the lines below index into the parameters.
  ASSERT_EQ(event.params.size(), 3u);
  EXPECT_EQ(event.params[0].key, "Mass");
  EXPECT_EQ(event.params[1].key, "Is Solar System");
  EXPECT_EQ(event.params[2].key, "Relative to something");
  // std::get throws when the variant holds another type, so the type is checked first.
  ASSERT_TRUE(std::holds_alternative<float>(event.params[0].value));
  EXPECT_EQ(std::get<float>(event.params[0].value), 120000.0f);
  EXPECT_EQ(event.params[1].value, platform::AnalyticsValue(false));
  EXPECT_EQ(event.params[2].value, platform::AnalyticsValue(false));
}

TEST_F(RegistryTest, AnalyticsTellANamedBodyAndARelativeOne) {
  GravityForce& reference = body(300.0f, {0.0f, 0.0f, 0.0f});
  // The name turns the second parameter true and the reference body the third. Both were false for
  // the plain body in the test above.
  registry().CreateObject({300.0f, 0.0f, 0.0f}, Vec3{0.0f}, 70.0f, &reference.transform(), "Moon", 0.0f);
  const platform::AnalyticsEvent& event = game.analytics().events().back();
  ASSERT_EQ(event.params.size(), 3u);
  EXPECT_EQ(event.params[0].value, platform::AnalyticsValue(70.0f));
  EXPECT_EQ(event.params[1].value, platform::AnalyticsValue(true));
  EXPECT_EQ(event.params[2].value, platform::AnalyticsValue(true));
}

// A mass asked for and what should follow from it. curveMass is the mass after the cap and stays 0
// where the grid push is off and the curve is not checked.
struct MassRuleCase {
  float mass;
  bool pulls;
  float curveMass;  // mass at which the grid radius curve is read
  const char* objectName;
};

class MassRuleTest : public RegistryTest, public ::testing::WithParamInterface<MassRuleCase> {};

TEST_P(MassRuleTest, GravityAndGridPushFollowTheMass) {
  const MassRuleCase c = GetParam();
  GravityForce& made = body(c.mass, {0.0f, 0.0f, 0.0f});
  accretion::GridWarpForce& push = *made.gridWarpForce;
  // The threshold of 50 is inclusive: 49.9 leaves the body's gravity and its grid push off, 50
  // turns both on.
  EXPECT_EQ(made.enabled(), c.pulls);
  EXPECT_EQ(push.enabled(), c.pulls);
  EXPECT_EQ(made.gameObject().name(), c.objectName);
  // The scale comes from the mass the body really has, so 120000 is drawn at the size of 80000.
  EXPECT_EQ(made.transform().localScale(), Vec3(registry().massToScale(massOf(made))));
  if (c.pulls) {
    EXPECT_EQ(push.m_ForceScale, 50.0f);
    // The curve is read at the mass divided by 60000: 0.5 for 30000, but about 1.33 at the cap, so
    // the argument can go beyond 1.
    EXPECT_EQ(push.m_Radius, registry().massToGridForceRadiusCurve.evaluate(c.curveMass / 60000.0f));
  }
}

INSTANTIATE_TEST_SUITE_P(Masses, MassRuleTest,
                         ::testing::Values(MassRuleCase{49.9f, false, 0.0f, "Dwarf planet - 49.9M"},
                                           MassRuleCase{50.0f, true, 50.0f, "Dwarf planet - 50M"},
                                           MassRuleCase{30000.0f, true, 30000.0f, "Blue giant - 30000M"},
                                           MassRuleCase{120000.0f, true, 80000.0f, "Black hole - 80000M"}));

TEST_F(RegistryTest, UnnamedBodiesGetThreeLettersAndANumberNamedOnesKeepTheirName) {
  const std::regex form("[A-Z]{3} ([0-9]+)");
  // The names are random, so one sample would say little; sixty give a stray form or number more
  // chance to show.
  for (int i = 0; i < 60; ++i) {
    GravityForce& made = body(60.0f, {100.0f * static_cast<float>(i), 0.0f, 0.0f});
    const std::string name = made.data->name;
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(name, parts, form)) << name;
    const int number = std::stoi(parts[1].str());
    EXPECT_GE(number, 100) << name;
    EXPECT_LE(number, 9999) << name;
    // A leading zero gets past the range check, since 0123 reads as 123. Writing the number out
    // again and comparing the text catches it.
    EXPECT_EQ(parts[1].str(), std::to_string(number)) << "no leading zeros: " << name;
  }
  // A given name is kept character by character, with its outer spaces.
  EXPECT_EQ(body(60.0f, {0.0f, 0.0f, 900.0f}, Vec3{0.0f}, "  Odd name ").data->name, "  Odd name ");
}

TEST_F(RegistryTest, TheFirstBodyIntoAnEmptyRegistryIsFollowedAndOnlyThatOne) {
  GravityForce& first = body(100.0f, {0.0f, 0.0f, 0.0f});
  body(100.0f, {300.0f, 0.0f, 0.0f});
  EXPECT_EQ(game.controller().FollowedObject(), &first.transform());
  // Counted as well as compared, so that a follow which went to the second body and came back
  // would be noticed.
  EXPECT_EQ(bus.count("FollowObject:true"), 1u);
}

TEST_F(RegistryTest, ARelativeCreationAddsTheReferenceVelocity) {
  GravityForce& reference = body(300.0f, {0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 4.0f});
  platform::SceneObject* made =
      registry().CreateObject({300.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, &reference.transform());
  ASSERT_NE(made, nullptr);
  // (1, 0, 0) of its own plus the reference's (3, 0, 4).
  EXPECT_EQ(velocityOf(*made->getComponent<GravityForce>()), Vec3(4.0f, 0.0f, 4.0f));
}

TEST_F(RegistryTest, DeletingABodyAnnouncesItOnceWhileItIsStillReadable) {
  fill(3);
  // A plain pointer, because the entry leaves the registry at once. The body itself can be read
  // until the frame ends, and the calls below rely on that.
  GravityForce* middle = registry().objects[1].get();
  registry().DeleteObject(middle, false);
  EXPECT_THAT(bus.entries, ElementsAre("DestroyedObject:B1", "UpdateCounter"));
  EXPECT_TRUE(middle->IsDestroyed());
  EXPECT_EQ(registry().objects.size(), 2u);
  // A second deletion of the same body in the same frame, and an empty one, do nothing.
  registry().DeleteObject(middle, false);
  registry().DeleteObject(nullptr, false);
  EXPECT_EQ(bus.entries.size(), 2u);
  EXPECT_EQ(registry().objects.size(), 2u);
  game.frame();
  // B1 weighs 110, which gives its object this name. Inactive objects are searched too, so one
  // that was merely hidden would still be found.
  EXPECT_EQ(game.scene().findObjectIncludingInactive("Dwarf planet - 110M"), nullptr) << "gone at the end of the frame";
}

TEST_F(RegistryTest, DestroyLastDeletesTheLatestSpawn) {
  fill(3);
  registry().DestroyLast();
  EXPECT_THAT(bus.entries, ElementsAre("DestroyedObject:B2", "UpdateCounter"));
}

TEST_F(RegistryTest, ClearAllAnnouncesTheWholeClearOnceAndNoSingleDeletion) {
  fill(4);
  // Collected beforehand, because the clear empties the registry.
  std::vector<GravityForce*> bodies;
  for (const auto& entry : registry().objects) bodies.push_back(entry.get());
  registry().ClearAll();
  EXPECT_EQ(bus.count("UpdateCounter"), 1u);
  EXPECT_EQ(bus.count("DestroyedAll"), 1u);
  EXPECT_EQ(bus.countPrefix("DestroyedObject"), 0u);
  // Both strings are known to occur once, so the two positions show their order.
  EXPECT_LT(std::find(bus.entries.begin(), bus.entries.end(), "UpdateCounter"),
            std::find(bus.entries.begin(), bus.entries.end(), "DestroyedAll"));
  EXPECT_TRUE(registry().objects.empty());
  // No frame has run since the clear, so the pointers can still be read.
  for (GravityForce* cleared : bodies) EXPECT_TRUE(cleared->IsDestroyed());
  EXPECT_EQ(game.controller().FollowedObject(), nullptr);
}

TEST_F(RegistryTest, TheLargestBodyIsTheFirstOfTheHeaviest) {
  body(500.0f, {0.0f, 0.0f, 0.0f});
  GravityForce& firstHeavy = body(2000.0f, {300.0f, 0.0f, 0.0f});
  body(2000.0f, {600.0f, 0.0f, 0.0f});
  body(1999.0f, {900.0f, 0.0f, 0.0f});
  // The later body of 2000 must not replace the earlier one, so a tie goes to the first in the
  // registry.
  EXPECT_EQ(registry().getLargestObject(), &firstHeavy);
}

TEST_F(RegistryTest, TheLargestBodyOfAnEmptyRegistryIsNothingAndAnError) {
  game.log().clear();
  // Callers have to expect a null result when there are no bodies.
  EXPECT_EQ(registry().getLargestObject(), nullptr);
  ASSERT_EQ(game.log().entries().size(), 1u);
  EXPECT_EQ(game.log().entries()[0].level, platform::LogLevel::Error);
  EXPECT_EQ(game.log().entries()[0].text, "getLargestObject No hay objetos instanciados");
}

TEST_F(RegistryTest, AMassOutsideEveryBandIsMadeUndressedAndSaysSo) {
  registry().tiers.erase(registry().tiers.begin());  // no band below 50 any more
  game.log().clear();
  GravityForce& stray = body(20.0f, {0.0f, 0.0f, 0.0f});
  // The body is made in spite of the errors. It only goes without the look and the name a band
  // would give it.
  ASSERT_EQ(game.log().entries().size(), 2u);
  EXPECT_EQ(game.log().entries()[0].text, "Tier no asignado en objeto  de masa 20");
  EXPECT_EQ(game.log().entries()[1].text, "Tier no asignado en objeto Body");
  EXPECT_EQ(game.log().entries()[1].level, platform::LogLevel::Error);
  EXPECT_EQ(stray.gameObject().name(), "Body") << "no band to name it after";
  EXPECT_EQ(massOf(stray), 20.0f);
  // 20 is below the threshold of 50, so the body does not pull, just like a light body that has a
  // band.
  EXPECT_FALSE(stray.enabled());
  EXPECT_EQ(registry().objects.size(), 1u);
}

TEST(RegistryStartTest, BodiesAlreadyInTheSceneAreRegisteredAndPulledFromTheStart) {
  testing_support::GameFixture::Options options;
  // The start is held back so that a body can be put into the scene before the registry looks for
  // bodies.
  options.start = false;
  testing_support::GameFixture game(options);
  auto& registry = game.registry();
  platform::SceneObject& early = game.scene().instantiate(registry.bodyTemplate, {0.0f, 0.0f, 400.0f},
                                                          platform::Quat{1.0f, 0.0f, 0.0f, 0.0f});
  GravityForce& body = *early.getComponent<GravityForce>();
  // Set before the first frame. With 100 the body is above the threshold of 50 and takes part in
  // gravity.
  body.myRigidbody->setMass(100.0f);
  game.frame();
  ASSERT_EQ(registry.objects.size(), 37u) << "the body found at start, then the proto-system";
  // The body found in the scene has to come before the 36 of the proto-system.
  EXPECT_EQ(registry.objects.front().get(), &body);
  game.frame();  // the proto-system's bodies start at the end of the first frame
  // From z = 400 the origin lies in the negative direction, so a pull towards it shows as a
  // negative z velocity.
  EXPECT_LT(body.myRigidbody->velocity().z, 0.0f) << "pulled towards the star at the origin";
}

}  // namespace
}  // namespace simulation_tests
