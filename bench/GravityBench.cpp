// Benchmarks of the gravity simulation: the mutual-gravity kernel alone and
// whole physics steps of the real main scene with 250 bodies.
#include "KernelBodies.hpp"
#include "MainSceneBench.hpp"
#include "platform/physics/Physics.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityKernel.hpp"
#include "simulation/GravityManager.hpp"

#include <benchmark/benchmark.h>

namespace {

using accretion::GravityForce;
using accretion::GravityManager;
using platform::Vec3;

// ---- The kernel alone ----

void BM_GravityKernel(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  const bench::KernelBodies bodies(count);
  accretion::GravityArrays arrays;
  for (auto _ : state) {
    bodies.load(arrays);
    arrays.accumulateMutual(GravityForce::gravConstant);
    benchmark::DoNotOptimize(arrays.ax());
    benchmark::ClobberMemory();
  }
  const double pairs = static_cast<double>(count) * static_cast<double>(count - 1);
  state.counters["pairs/s"] = benchmark::Counter(pairs * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GravityKernel)->Arg(250)->Arg(1000)->Arg(4000);

// ---- The real main scene ----

using bench::MainScene;

constexpr int kBodies = 250;
constexpr int kResetEvery = 2000;

// Times one physics step per iteration, putting the bodies back now and then.
void timeSteps(benchmark::State& state, MainScene& game) {
  int sinceReset = 0;
  for (auto _ : state) {
    game.app().physics().step(game.scene(), 0.01f);
    if (++sinceReset == kResetEvery) {
      state.PauseTiming();
      game.reset();
      sinceReset = 0;
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = static_cast<double>(game.registry().objects.size());
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One physics step of the scene: every physics-step callback (gravity), the
// integration of every rigid body, the collider sync and the contact pass.
void BM_WholeStep250(benchmark::State& state) {
  MainScene game;
  game.spread(kBodies, 500.0f);
  timeSteps(state, game);
}
BENCHMARK(BM_WholeStep250)->Unit(benchmark::kMicrosecond);

// The same step while a deleted body waits for the end of the frame, as the
// lighter body of a merger does: it left the list but is still enabled, so the
// pass must tell that no pulling body is missing from the list.
void BM_WholeStep250AfterADeletion(benchmark::State& state) {
  MainScene game;
  game.spread(kBodies + 1, 500.0f);
  game.registry().DeleteObject(game.registry().objects.back().get(), false);
  timeSteps(state, game);
}
BENCHMARK(BM_WholeStep250AfterADeletion)->Unit(benchmark::kMicrosecond);

}  // namespace
