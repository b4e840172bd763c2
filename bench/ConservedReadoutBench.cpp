// The readout of conserved quantities: the cost of one measure of 250
// pulling bodies, and the drift the integrator leaves over a minute of game
// time at a step of 0.01 s in a small system that never merges (a star,
// pulling planets on circular orbits and a belt of light asteroids), reported
// as counters in parts per million: at the end and the largest energy drift
// seen once a second. The asteroids pull nothing, so the star never feels
// them and the total momentum is not theirs to keep: its drift is theirs.
#include "MainSceneBench.hpp"

#include "simulation/ConservedQuantities.hpp"
#include "simulation/GravityForce.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_ConservedMeasure250(benchmark::State& state) {
  bench::MainScene game;
  game.spread(250, 80.0f);
  game.app().runFrame();
  accretion::ConservedQuantities quantities;
  for (auto _ : state) benchmark::DoNotOptimize(quantities.measure(game.registry()).potential);
  state.counters["bodies"] = static_cast<double>(quantities.current().bodies);
}
BENCHMARK(BM_ConservedMeasure250)->Unit(benchmark::kMicrosecond);

void BM_ConservedDrift60s(benchmark::State& state) {
  constexpr float kStar = 9000.0f;
  const float g = accretion::GravityForce::gravConstant;
  double momentumPpm = 0.0, energyPpm = 0.0, largestEnergyPpm = 0.0;
  size_t bodies = 0;
  for (auto _ : state) {
    bench::MainScene game;
    accretion::GravityManager& registry = game.registry();
    registry.ClearAll();
    game.app().runFrame();
    game.app().time().setFixedDeltaTime(0.01f);
    registry.CreateObject({0.0f, 0.0f, 0.0f}, platform::Vec3{0.0f}, kStar);
    // A lighter body of mass m at r circles the star at sqrt(G * star * m / r).
    const auto orbit = [&](float radius, float angle, float mass) {
      const platform::Vec3 at{radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
      const float speed = std::sqrt(g * kStar * mass / radius);
      registry.CreateObject(at, platform::Vec3{-std::sin(angle), 0.0f, std::cos(angle)} * speed, mass);
    };
    // Planets well apart (the pair law pulls them by their smaller mass, so
    // close neighbours would soon cross), then a belt of light asteroids.
    const float planets[][2] = {{70.0f, 60.0f}, {130.0f, 90.0f}, {210.0f, 120.0f}, {320.0f, 80.0f}};
    for (int i = 0; i < 4; ++i) orbit(planets[i][0], 1.7f * static_cast<float>(i), planets[i][1]);
    for (int i = 0; i < 20; ++i) orbit(450.0f + 2.0f * static_cast<float>(i % 5), 0.314f * static_cast<float>(i), 10.0f);
    game.scene().runStarts();
    game.app().runFrame();
    accretion::ConservedQuantities quantities;
    quantities.measure(registry);
    // 60 s of frames at 1/60 s: 6000 steps of 0.01 s.
    largestEnergyPpm = 0.0;
    for (int frame = 0; frame < 3600; ++frame) {
      game.app().runFrame();
      if (frame % 60 == 59) {
        quantities.measure(registry);
        largestEnergyPpm = std::max(largestEnergyPpm, std::abs(quantities.energyDriftPpm()));
      }
    }
    momentumPpm = quantities.momentumDriftPpm();
    energyPpm = quantities.energyDriftPpm();
    bodies = quantities.current().bodies;
  }
  state.counters["bodies"] = static_cast<double>(bodies);
  state.counters["momentum_ppm"] = momentumPpm;
  state.counters["energy_ppm"] = energyPpm;
  state.counters["largest_energy_ppm"] = largestEnergyPpm;
}
BENCHMARK(BM_ConservedDrift60s)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
