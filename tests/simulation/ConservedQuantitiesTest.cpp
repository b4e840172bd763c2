// Totals of momentum and energy: the sums against values worked out by hand
// pair by pair, the drift's scales, and a real orbit in the running sandbox
// whose energy (with the pairs the pair law couples, and only those) stays put.
#include "SimulationKit.hpp"

#include "simulation/ConservedQuantities.hpp"

#include <cmath>
#include <vector>

namespace simulation_tests {
namespace {

using accretion::ConservedBody;
using accretion::ConservedTotals;

constexpr double kG = accretion::GravityForce::gravConstant;

// Light C first and light D in between, so pulling A and B are not at the
// head of the list: B (9000) at 100 from A (100); C (40) and D (10) light, on
// the z axis at 50 and 60 from A.
TEST(ConservedQuantitiesTest, SumsCountEachPairWithAPullerOnceAndLightPairsNever) {
  const std::vector<ConservedBody> bodies = {
      {{0.0f, 0.0f, 50.0f}, {0.0f, 0.0f, -3.0f}, 40.0f, false},   // C
      {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, true},     // A
      {{0.0f, 0.0f, 60.0f}, {0.0f, 0.0f, 0.0f}, 10.0f, false},    // D
      {{100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, 9000.0f, true},  // B
  };
  const std::vector<uint32_t> pulling = {1, 3};
  const ConservedTotals totals = accretion::sumConservedQuantities(bodies, pulling, kG);

  // p = 100 (1,0,0) + 9000 (0,0,2) + 40 (0,0,-3) = (100, 0, 17880).
  EXPECT_DOUBLE_EQ(totals.momentum.x, 100.0);
  EXPECT_DOUBLE_EQ(totals.momentum.y, 0.0);
  EXPECT_DOUBLE_EQ(totals.momentum.z, 17880.0);
  EXPECT_DOUBLE_EQ(totals.momentumMagnitudes, 100.0 + 18000.0 + 120.0);
  // K = (100 * 1 + 9000 * 4 + 40 * 9) / 2.
  EXPECT_DOUBLE_EQ(totals.kinetic, 18230.0);
  // U = -G m_a m_b min(m_a, m_b) / r over AB, AC, AD, BC, BD; not CD.
  const double ab = 100.0 * 9000.0 * 100.0 / 100.0;                 // 900000
  const double ac = 100.0 * 40.0 * 40.0 / 50.0;                     // 3200
  const double ad = 100.0 * 10.0 * 10.0 / 60.0;                     // 166.67
  const double bc = 9000.0 * 40.0 * 40.0 / std::sqrt(12500.0);      // 128797.5
  const double bd = 9000.0 * 10.0 * 10.0 / std::sqrt(13600.0);      // 7717.4
  EXPECT_NEAR(totals.potential, -kG * (ab + ac + ad + bc + bd), 1e-9);
  EXPECT_NEAR(totals.potential, -13178.4, 0.1);
  EXPECT_EQ(totals.bodies, 4u);

  // Two bodies at the same point pull each other by nothing, and add nothing.
  const std::vector<ConservedBody> together = {{{5.0f, 0.0f, 5.0f}, {}, 100.0f, true},
                                               {{5.0f, 0.0f, 5.0f}, {}, 200.0f, true}};
  const std::vector<uint32_t> both = {0, 1};
  EXPECT_EQ(accretion::sumConservedQuantities(together, both, kG).potential, 0.0);
}

TEST(ConservedQuantitiesTest, DriftIsMeasuredAgainstScalesThatDoNotVanish) {
  ConservedTotals before;
  before.momentum = {0.0, 0.0, 0.0};  // two bodies flying apart: no total momentum
  before.momentumMagnitudes = 200.0;
  before.kinetic = 300.0;
  before.potential = -500.0;
  ConservedTotals after = before;
  EXPECT_EQ(accretion::momentumDriftPpm(before, after), 0.0);
  EXPECT_EQ(accretion::energyDriftPpm(before, after), 0.0);

  after.momentum = {0.0, 0.0002, 0.0};
  after.momentumMagnitudes = 100.0;  // the larger magnitude of the two is the scale
  after.kinetic = 300.001;           // E: -200 -> -199.999
  EXPECT_NEAR(accretion::momentumDriftPpm(before, after), 1.0, 1e-9);
  EXPECT_NEAR(accretion::energyDriftPpm(before, after), 5.0, 1e-6);

  // A total energy of exactly zero is measured against kinetic plus |potential|.
  before.potential = -300.0;
  after.potential = -300.0;
  after.kinetic = 300.0006;
  EXPECT_NEAR(accretion::energyDriftPpm(before, after), 1.0, 1e-6);
  // Nothing moving, nothing to measure against: no figure.
  ConservedTotals still;
  ConservedTotals pushed;
  pushed.momentum = {1.0, 0.0, 0.0};
  EXPECT_TRUE(std::isinf(accretion::momentumDriftPpm(still, pushed)));
}

// A star, a pulling planet and a light moon on eccentric orbits, so their
// kinetic energy swings by a good part of itself: the energy the readout sums
// (with the pairs the pair law couples, each once) stays within a small part
// of that swing, which a missing or doubled pair could not.
TEST(ConservedQuantitiesTest, EccentricOrbitsInTheRunningSandboxKeepTheSummedEnergy) {
  testing_support::GameFixture game;
  game.clearBodies();
  const float star = 20000.0f;
  // Starting at the far end of the orbit, at 0.8 of the circular speed: the
  // star pulls a lighter body of mass m by G * star * m / r^2.
  const auto slow = [&](float mass, float radius) { return 0.8f * std::sqrt(static_cast<float>(kG) * star * mass / radius); };
  ASSERT_TRUE(game.createBody(star, {0.0f, 0.0f, 0.0f}));
  ASSERT_TRUE(game.createBody(60.0f, {90.0f, 0.0f, 0.0f}, {0.0f, 0.0f, slow(60.0f, 90.0f)}));
  ASSERT_TRUE(game.createBody(40.0f, {0.0f, 0.0f, -150.0f}, {slow(40.0f, 150.0f), 0.0f, 0.0f}));
  game.frame();
  accretion::ConservedQuantities quantities;
  const ConservedTotals start = quantities.measure(game.registry());
  ASSERT_EQ(start.bodies, 3u);
  double largestSwing = 0.0;
  double largestDrift = 0.0;
  for (int i = 0; i < 20; ++i) {
    game.frames(60);
    const ConservedTotals& now = quantities.measure(game.registry());
    ASSERT_EQ(now.bodies, 3u) << "nothing merged";
    largestSwing = std::max(largestSwing, std::abs(now.kinetic - start.kinetic));
    largestDrift = std::max(largestDrift, std::abs(now.energy() - start.energy()));
  }
  EXPECT_GT(largestSwing, 0.2 * start.kinetic);
  EXPECT_LT(largestDrift, 0.01 * largestSwing);
}

}  // namespace
}  // namespace simulation_tests
