// Mutual gravity and the speed cap, read from the velocities after exactly one
// physics step of the real scene.
#include "SimulationKit.hpp"

#include "simulation/GravityKernel.hpp"
#include "support/AllocationCounter.hpp"

#include <cmath>
#include <functional>
#include <random>

namespace simulation_tests {
namespace {

using accretion::GravityForce;
constexpr float kG = GravityForce::gravConstant;
constexpr float kStep = 0.01f;

class BodyDynamicsTest : public EmptyWorld {
 protected:
  // The acceleration of the last step, from the velocity of a body that was at rest.
  Vec3 acceleration(const GravityForce& b) { return velocityOf(b) / kStep; }
};

TEST_F(BodyDynamicsTest, TwoBodiesPullEachOtherByTheLighterMass) {
  GravityForce& light = body(100.0f, {0.0f, 0.0f, 0.0f});
  GravityForce& heavy = body(9000.0f, {100.0f, 0.0f, 0.0f});
  step(kStep);
  // G * 100 * 9000 / 100^2 towards the heavy body, G * 100 * 100 / 100^2 back.
  EXPECT_NEAR(acceleration(light).x, 1.14057f, 1.14057f * 1e-6f);
  EXPECT_NEAR(acceleration(heavy).x, -0.012673f, 0.012673f * 1e-6f);
  EXPECT_EQ(acceleration(light).y, 0.0f);
  EXPECT_EQ(acceleration(light).z, 0.0f);
  EXPECT_EQ(acceleration(heavy).z, 0.0f);
}

TEST_F(BodyDynamicsTest, EqualMassesGetGTimesMassSquaredOverDistanceSquared) {
  GravityForce& a = body(500.0f, {0.0f, 0.0f, 0.0f});
  GravityForce& b = body(500.0f, {0.0f, 30.0f, 40.0f});  // distance 50
  step(kStep);
  const float expected = kG * 500.0f * 500.0f / 2500.0f;
  EXPECT_NEAR(glm::length(acceleration(a)), expected, expected * 1e-6f);
  EXPECT_NEAR(glm::length(acceleration(b)), expected, expected * 1e-6f);
  EXPECT_GT(acceleration(a).z, 0.0f) << "a is pulled towards b";
  EXPECT_LT(acceleration(b).z, 0.0f) << "b is pulled towards a";
  EXPECT_NEAR(acceleration(a).y / acceleration(a).z, 0.75f, 1e-6f);
}

TEST_F(BodyDynamicsTest, CoincidentBodiesExertNothingOnEachOther) {
  GravityForce& a = body(300.0f, {10.0f, 0.0f, 10.0f});
  GravityForce& b = body(700.0f, {10.0f, 0.0f, 10.0f});
  // Without colliders they cannot merge, so the step shows the pull alone.
  a.myCollider->setEnabled(false);
  b.myCollider->setEnabled(false);
  step(kStep);
  EXPECT_EQ(velocityOf(a), Vec3(0.0f));
  EXPECT_EQ(velocityOf(b), Vec3(0.0f));
  EXPECT_EQ(a.transform().position(), Vec3(10.0f, 0.0f, 10.0f));
}

TEST_F(BodyDynamicsTest, ALoneBodyNeverPullsItself) {
  GravityForce& alone = body(50000.0f, {5.0f, 0.0f, -5.0f});
  step(kStep);
  step(kStep);
  EXPECT_EQ(velocityOf(alone), Vec3(0.0f));
}

struct ThresholdCase {
  float mass;
  bool pullsAndIsCapped;
};

class GravityThresholdTest : public BodyDynamicsTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(GravityThresholdTest, OnlyBodiesOfFiftyOrMorePullAndAreCapped) {
  const ThresholdCase c = GetParam();
  GravityForce& subject = body(c.mass, {0.0f, 0.0f, 0.0f});
  GravityForce& probe = body(100.0f, {100.0f, 0.0f, 0.0f});
  EXPECT_EQ(subject.enabled(), c.pullsAndIsCapped);
  step(kStep);
  const float pullOnProbe = -acceleration(probe).x;
  if (c.pullsAndIsCapped) {
    EXPECT_NEAR(pullOnProbe, kG * c.mass * c.mass / 10000.0f, 1e-6f);
  } else {
    EXPECT_EQ(pullOnProbe, 0.0f);
  }
  // It is still pulled by the probe either way.
  EXPECT_NEAR(acceleration(subject).x, kG * 100.0f * c.mass / 10000.0f, 1e-6f);

  subject.myRigidbody->setVelocity({900.0f, 0.0f, 1200.0f});  // 1500 units per second
  frameWithoutPhysics();
  if (c.pullsAndIsCapped) {
    EXPECT_NEAR(glm::distance(velocityOf(subject), Vec3(600.0f, 0.0f, 800.0f)), 0.0f, 1e-3f);
  } else {
    EXPECT_EQ(velocityOf(subject), Vec3(900.0f, 0.0f, 1200.0f));
  }
}

INSTANTIATE_TEST_SUITE_P(Masses, GravityThresholdTest,
                         ::testing::Values(ThresholdCase{40.0f, false}, ThresholdCase{49.9f, false},
                                           ThresholdCase{50.0f, true}));

struct CapCase {
  Vec3 velocity;
  Vec3 expected;
};

class SpeedCapTest : public BodyDynamicsTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(SpeedCapTest, TheCapKeepsTheDirectionAndLeavesTheLimitItself) {
  GravityForce& subject = body(5000.0f, {0.0f, 0.0f, 0.0f});
  subject.myRigidbody->setVelocity(GetParam().velocity);
  frameWithoutPhysics();
  const Vec3 v = velocityOf(subject);
  const Vec3 expected = GetParam().expected;
  if (GetParam().velocity == expected) {
    EXPECT_EQ(v, expected) << "a speed not above the cap is left bit for bit";
  } else {
    EXPECT_NEAR(glm::length(v), 1000.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(v, expected), 0.0f, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, SpeedCapTest,
    ::testing::Values(CapCase{{900.0f, 0.0f, 1200.0f}, {600.0f, 0.0f, 800.0f}},   // 1500 -> 1000
                      CapCase{{600.0f, 0.0f, 800.0f}, {600.0f, 0.0f, 800.0f}},    // exactly 1000
                      CapCase{{0.0f, -3000.0f, 0.0f}, {0.0f, -1000.0f, 0.0f}},    // 3000 -> 1000
                      CapCase{{999.0f, 0.0f, 0.0f}, {999.0f, 0.0f, 0.0f}}));      // below

TEST_F(BodyDynamicsTest, ABodyUnderAMovedParentPullsFromWhereItsTransformIs) {
  // Once B hangs under a parent that moves, its transform is somewhere its
  // rigid body has not been told of: the pull must come from the transform.
  GravityForce& a = body(100.0f, {0.0f, 0.0f, 0.0f});
  GravityForce& b = body(9000.0f, {100.0f, 0.0f, 0.0f});
  step(kStep);
  platform::SceneObject& holder = game.scene().createObject("holder");
  b.transform().setParent(&holder.transform(), true);
  holder.transform().setPosition({0.0f, 0.0f, 100.0f});
  ASSERT_EQ(b.transform().position(), Vec3(100.0f, 0.0f, 100.0f));
  a.myRigidbody->setVelocity(Vec3{0.0f});
  const Vec3 towardsB = glm::normalize(b.transform().position() - a.transform().position());
  step(kStep);
  const float expected = kG * 100.0f * 9000.0f / 20000.0f;
  EXPECT_NEAR(glm::length(acceleration(a)), expected, expected * 1e-3f);
  EXPECT_NEAR(glm::dot(glm::normalize(acceleration(a)), towardsB), 1.0f, 1e-4f);
}

// A body of the scene made from the body template but never registered.
GravityForce& unlistedBody(testing_support::GameFixture& game, float mass, Vec3 position) {
  platform::SceneObject& host = game.scene().instantiate(game.registry().bodyTemplate, position, platform::Quat{1, 0, 0, 0});
  auto* gravity = host.getComponent<GravityForce>();
  gravity->myRigidbody->setMass(mass);
  gravity->setEnabled(mass >= 50.0f);
  return *gravity;
}

TEST_F(BodyDynamicsTest, AnUnlistedBodyIsPulledByNobodyButStillPulls) {
  GravityForce& listed = body(100.0f, {0.0f, 0.0f, 0.0f});
  GravityForce& outsider = unlistedBody(game, 9000.0f, {100.0f, 0.0f, 0.0f});
  step(kStep);
  EXPECT_EQ(velocityOf(outsider), Vec3(0.0f));
  EXPECT_NEAR(acceleration(listed).x, 1.14057f, 1e-5f);
}

TEST_F(BodyDynamicsTest, ABodyDroppedFromTheListIsPulledByNobodyButStillPulls) {
  GravityForce& listed = body(100.0f, {0.0f, 0.0f, 0.0f});
  GravityForce& dropped = body(9000.0f, {100.0f, 0.0f, 0.0f});
  std::erase_if(registry().objects, [&](const auto& entry) { return entry.get() == &dropped; });
  step(kStep);
  EXPECT_EQ(velocityOf(dropped), Vec3(0.0f));
  EXPECT_NEAR(acceleration(listed).x, 1.14057f, 1e-5f);
}

// The batched pass over the list and the own loops of unlisted bodies together
// must give every listed body the sum of the pair formula over every enabled
// body, within float rounding; unlisted bodies get nothing.
TEST_F(BodyDynamicsTest, TheWholeStepAgreesWithThePairFormulaForAMixedCrowd) {
  std::mt19937 random(2024);
  std::uniform_real_distribution<float> coordinate(-1500.0f, 1500.0f);
  std::uniform_real_distribution<float> heavyMass(50.0f, 6000.0f);
  std::uniform_real_distribution<float> lightMass(1.0f, 49.0f);
  std::vector<Vec3> placed;
  auto freeSpot = [&]() {
    for (;;) {
      const Vec3 p{coordinate(random), coordinate(random) * 0.2f, coordinate(random)};
      bool clear = true;
      for (const Vec3& q : placed) clear &= glm::length(p - q) > 60.0f;
      if (clear) {
        placed.push_back(p);
        return p;
      }
    }
  };

  std::vector<GravityForce*> listed;
  std::vector<GravityForce*> unlisted;
  for (int i = 0; i < 50; ++i) {
    const float mass = i % 4 == 1 ? lightMass(random) : heavyMass(random);
    listed.push_back(&body(mass, freeSpot()));
  }
  // Two listed bodies on the same spot, colliders off so they stay apart.
  GravityForce& twinA = body(800.0f, listed[7]->transform().position());
  GravityForce& twinB = body(30.0f, listed[7]->transform().position());
  for (GravityForce* twin : {listed[7], &twinA, &twinB}) twin->myCollider->setEnabled(false);
  listed.push_back(&twinA);
  listed.push_back(&twinB);
  for (int i = 0; i < 6; ++i) {
    unlisted.push_back(&unlistedBody(game, i % 3 == 2 ? lightMass(random) : heavyMass(random), freeSpot()));
  }
  // One body taken off the list by hand.
  GravityForce* dropped = listed[10];
  std::erase_if(registry().objects, [&](const auto& entry) { return entry.get() == dropped; });
  listed.erase(listed.begin() + 10);
  unlisted.push_back(dropped);

  game.scene().runStarts();
  std::vector<GravityForce*> everyone = listed;
  everyone.insert(everyone.end(), unlisted.begin(), unlisted.end());
  std::vector<glm::dvec3> expected;
  std::vector<double> scale;  // sum of the magnitudes of the terms, the size of the rounding
  for (GravityForce* pulled : listed) {
    glm::dvec3 sum{0.0};
    double magnitudes = 0.0;
    for (GravityForce* puller : everyone) {
      if (puller == pulled || !puller->enabled()) continue;
      const Vec3 term = GravityForce::getGravitationalForce(*pulled, *puller);
      sum += glm::dvec3(term);
      magnitudes += glm::length(glm::dvec3(term));
    }
    expected.push_back(sum);
    scale.push_back(magnitudes);
  }

  step(kStep);
  for (size_t i = 0; i < listed.size(); ++i) {
    const glm::dvec3 got = glm::dvec3(velocityOf(*listed[i])) / double{kStep};
    EXPECT_LE(glm::length(got - expected[i]), 1e-5 * scale[i] + 1e-30)
        << "listed body " << i << " of mass " << massOf(*listed[i]);
  }
  for (GravityForce* outsider : unlisted) EXPECT_EQ(velocityOf(*outsider), Vec3(0.0f)) << "nobody pulls an unlisted body";
}

TEST_F(BodyDynamicsTest, AStepAllocatesNothingOnceWarm) {
  for (int i = 0; i < 40; ++i) body(60.0f + 50.0f * static_cast<float>(i), {100.0f * static_cast<float>(i % 8), 0.0f, 100.0f * static_cast<float>(i / 8)});
  step(kStep);
  step(kStep);
  testing_support::AllocationCounter counter;
  step(kStep);
  EXPECT_EQ(counter.stop(), 0);
}

// The pass searches the scene for pulling bodies outside the list only when
// GravityForce's count of pulling bodies exceeds those it found listed, so the
// count must take in every body that pulls (or a pull is lost) and should let
// a deleted body go at once (or every step after a merger searches the scene).
TEST_F(BodyDynamicsTest, ThePullingCountFollowsEveryWayABodyStartsOrStopsPulling) {
  auto pullingInScene = [&] {
    int pulling = 0;
    for (platform::Component* component : game.scene().components()) {
      auto* gravity = dynamic_cast<GravityForce*>(component);
      if (gravity && gravity->pullsThisStep()) ++pulling;
    }
    return pulling;
  };
  GravityForce& a = body(500.0f, {0.0f, 0.0f, 0.0f});
  GravityForce& b = body(600.0f, {300.0f, 0.0f, 0.0f});
  GravityForce& c = body(700.0f, {0.0f, 0.0f, 300.0f});
  GravityForce& d = body(800.0f, {300.0f, 0.0f, 300.0f});
  GravityForce& outsider = unlistedBody(game, 9000.0f, {-300.0f, 0.0f, 0.0f});

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"bodies start", [&] { game.scene().runStarts(); }},
      {"a body falls below the gravity mass",
       [&] { registry().ApplyParameters(40.0f, Vec3{0.0f}, *a.myRigidbody, a, Vec3{0.0f}); }},
      {"and rises above it again",
       [&] { registry().ApplyParameters(500.0f, Vec3{0.0f}, *a.myRigidbody, a, Vec3{0.0f}); }},
      {"a host object is deactivated", [&] { b.gameObject().setActive(false); }},
      {"and activated again", [&] { b.gameObject().setActive(true); }},
      {"the lighter of two bodies is absorbed", [&] { registry().FuseObjects(&c, &d); }},
      {"its host object goes at the end of the frame", [&] { frameWithoutPhysics(); }},
      {"the registry deletes a body", [&] { registry().DeleteObject(&a, false); }},
      {"the registry clears everything", [&] { registry().ClearAll(); }},
  };
  for (const Change& change : changes) {
    change.apply();
    EXPECT_EQ(GravityForce::pullingCount(), pullingInScene()) << "after: " << change.what;
    if (std::string_view(change.what) == "the lighter of two bodies is absorbed") {
      // The absorbed body lingers, enabled, until the end of the frame and
      // pulls no more; the unlisted body must still be found and pull.
      Vec3 expected{0.0f};
      for (GravityForce* puller : {&a, &b, &outsider}) expected += GravityForce::getGravitationalForce(d, *puller);
      const Vec3 before = velocityOf(d);
      step(kStep);
      EXPECT_LE(glm::distance((velocityOf(d) - before) / kStep, expected), 1e-4f * glm::length(expected));
    }
  }
  // A body destroyed without the registry pulls no more at once, and is
  // counted until its object is gone.
  game.scene().destroy(outsider.gameObject());
  EXPECT_FALSE(outsider.pullsThisStep());
  frameWithoutPhysics();
  EXPECT_EQ(GravityForce::pullingCount(), pullingInScene());
}

// Whole frames of the main scene with 250 bodies on a wide grid (nothing
// touches), every per-frame update included, at normal speed and fast-forward.
TEST_F(BodyDynamicsTest, AFrameOf250BodiesAllocatesNothingOnceSettled) {
  registry().ChangeMaxObjects(250);
  for (int i = 0; i < 250; ++i) {
    body(50.0f + static_cast<float>(i % 5) * 50.0f, {500.0f * static_cast<float>(i % 16 - 8), 0.0f, 500.0f * static_cast<float>(i / 16 - 8)});
  }
  for (const float timeScale : {1.0f, 12.0f}) {
    game.app().time().setTimeScale(timeScale);
    game.frames(5);
    testing_support::AllocationCounter counter;
    game.frames(3);
    EXPECT_EQ(counter.stop(), 0) << "at time scale " << timeScale;
  }
  EXPECT_EQ(registry().objects.size(), 250u);
}

// The kernel on its own, at counts around its block width, against the formula.
TEST(GravityKernelTest, MutualAccelerationsMatchThePairFormulaAtEveryBlockBoundary) {
  for (size_t count : {size_t{1}, size_t{2}, size_t{7}, size_t{8}, size_t{9}, size_t{16}, size_t{17}, size_t{33}}) {
    std::mt19937 random(static_cast<uint32_t>(count));
    std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
    std::uniform_real_distribution<float> mass(1.0f, 5000.0f);
    accretion::GravityArrays arrays;
    arrays.resize(count + 20);  // a larger count first: shrinking must not leave stale bodies
    arrays.resize(count);
    for (size_t i = 0; i < count; ++i) {
      arrays.x()[i] = coordinate(random);
      arrays.y()[i] = coordinate(random);
      arrays.z()[i] = coordinate(random);
      arrays.mass()[i] = mass(random);
      arrays.pulls()[i] = i % 3 == 0 ? 0.0f : 1.0f;
    }
    if (count > 2) {  // one coincident pair
      arrays.x()[1] = arrays.x()[2];
      arrays.y()[1] = arrays.y()[2];
      arrays.z()[1] = arrays.z()[2];
    }
    arrays.accumulateMutual(kG);
    for (size_t i = 0; i < count; ++i) {
      glm::dvec3 sum{0.0};
      double magnitudes = 0.0;
      for (size_t j = 0; j < count; ++j) {
        if (j == i || arrays.pulls()[j] == 0.0f) continue;
        const glm::dvec3 d{double{arrays.x()[j]} - arrays.x()[i], double{arrays.y()[j]} - arrays.y()[i],
                           double{arrays.z()[j]} - arrays.z()[i]};
        const double r = glm::length(d);
        if (r == 0.0) continue;
        const double a = kG * double{arrays.mass()[j]} * std::min(arrays.mass()[i], arrays.mass()[j]) / (r * r);
        sum += d / r * a;
        magnitudes += a;
      }
      const glm::dvec3 got{arrays.ax()[i], arrays.ay()[i], arrays.az()[i]};
      EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y) && std::isfinite(got.z)) << count << "/" << i;
      EXPECT_LE(glm::length(got - sum), 1e-5 * magnitudes + 1e-30) << "count " << count << ", body " << i;
    }
  }
}

TEST(GravityKernelTest, ResizingWithinTheReachedCountAllocatesNothing) {
  accretion::GravityArrays arrays;
  arrays.resize(300);
  testing_support::AllocationCounter counter;
  arrays.resize(120);
  arrays.accumulateMutual(kG);
  arrays.resize(300);
  arrays.accumulateMutual(kG);
  EXPECT_EQ(counter.stop(), 0);
}

}  // namespace
}  // namespace simulation_tests
