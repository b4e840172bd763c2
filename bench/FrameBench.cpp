// Whole headless frames of the main scene with 250 bodies, and the interface
// layout of its full list. Compare them with BM_GravityKernel/250 of the same
// run: a frame is judged by how many kernel calls it costs.
#include "FrameProfileCounters.hpp"
#include "MainSceneBench.hpp"

#include "platform/ui/Canvas.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/RectTransform.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr int kBodies = 250;
constexpr float kSpacing = 500.0f;
// Game seconds between putting the bodies back, before they drift into mergers.
constexpr double kResetEvery = 20.0;

// Frames of 1/60 s at the time scale given (1: one or two physics steps of
// 0.01 s; 12: twenty), with every per-frame update of the scene.
void BM_MainSceneFrame250(benchmark::State& state) {
  bench::MainScene game;
  game.spread(kBodies, kSpacing);
  game.app().time().setTimeScale(static_cast<float>(state.range(0)));
  game.app().runFrame();
  const double before = game.app().time().time();
  const bench_support::FrameProfileCounters phases(game.app());
  double sinceReset = 0.0;
  for (auto _ : state) {
    const double start = game.app().time().time();
    game.app().runFrame();
    sinceReset += game.app().time().time() - start;
    if (sinceReset >= kResetEvery) {
      state.PauseTiming();
      game.reset();
      sinceReset = 0.0;
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = static_cast<double>(game.registry().objects.size());
  state.counters["game s/s"] =
      benchmark::Counter(game.app().time().time() - before, benchmark::Counter::kIsRate);
  phases.report(state);
}
BENCHMARK(BM_MainSceneFrame250)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

// One full layout pass of every canvas of the scene, the list holding a row
// per body, as after a text or size change.
void BM_UiLayoutList250(benchmark::State& state) {
  bench::MainScene game;
  game.spread(kBodies, kSpacing);
  game.app().runFrame();
  for (auto _ : state) {
    platform::RectTransform::markLayoutChanged();
    platform::updateCanvasLayouts(game.app());
  }
}
BENCHMARK(BM_UiLayoutList250)->Unit(benchmark::kMicrosecond);

// The same after a change of the tree (a row added or removed, a panel
// shown): every canvas resolves its tree again, then lays it out.
void BM_UiTreeList250(benchmark::State& state) {
  bench::MainScene game;
  game.spread(kBodies, kSpacing);
  game.app().runFrame();
  for (auto _ : state) {
    platform::Transform::markStructureChanged();
    platform::updateCanvasLayouts(game.app());
  }
}
BENCHMARK(BM_UiTreeList250)->Unit(benchmark::kMicrosecond);

}  // namespace
