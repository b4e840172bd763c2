// The launch preview's cost per frame in the 250-body main scene with a 20 s
// horizon: the launched body's path while the pointer moves (the bodies'
// future already known), and the bodies' future itself, which a drag's first
// frames compute a share at a time.
#include "MainSceneBench.hpp"

#include "appearance/PathPreview.hpp"
#include "input/InputInterface.hpp"
#include "simulation/Pencils.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr int kBodies = 250;
constexpr float kSpacing = 80.0f;

// A spawn vector drawn from the screen's centre, held still; time runs.
accretion::PathPreview& beginDrag(bench::MainScene& game) {
  game.spread(kBodies, kSpacing);
  game.scene().findObjectOfType<accretion::InputInterface>()->SelectPencil(accretion::Pencils::Rocky);
  platform::Input& input = game.app().input();
  input.setPointer({650.0f, 350.0f});
  input.pressButton(0);
  game.app().runFrame();
  input.setPointer({665.0f, 360.0f});
  game.app().runFrame();
  return *game.scene().findObjectOfType<accretion::PathPreview>();
}

// Each iteration: the pointer moves and the preview is brought up to date, as
// in every frame of a drag once the bodies' future is known.
void BM_PathPreviewFrame250(benchmark::State& state) {
  bench::MainScene game;
  accretion::PathPreview& preview = beginDrag(game);
  game.app().time().setTimeScale(0.0f);  // the frames below only fill the future
  for (int i = 0; i < 400 && preview.predictor().lastStored() < 2000; ++i) game.app().runFrame();
  platform::Input& input = game.app().input();
  float wiggle = 0.0f;
  for (auto _ : state) {
    wiggle = wiggle > 30.0f ? 0.0f : wiggle + 1.0f;
    input.setPointer({700.0f + wiggle, 380.0f});
    preview.refresh();
    benchmark::DoNotOptimize(preview.path().points.data());
  }
  state.counters["points"] = static_cast<double>(preview.path().points.size());
  state.counters["bodies"] = static_cast<double>(preview.predictor().bodyCount());
}
BENCHMARK(BM_PathPreviewFrame250)->Unit(benchmark::kMicrosecond);

// The bodies' whole 20 s future at once, as if no frame budget spread it.
void BM_PathPreviewBodiesFuture250(benchmark::State& state) {
  bench::MainScene game;
  accretion::PathPreview& preview = beginDrag(game);
  accretion::PathPredictor predictor;
  std::vector<accretion::PathPredictor::Body> bodies(static_cast<size_t>(kBodies));
  const accretion::PathPredictor& shown = preview.predictor();
  for (size_t i = 0; i < bodies.size(); ++i) {
    bodies[i].position = shown.bodyPosition(i, shown.lastStored());
    bodies[i].mass = 100.0f;
    bodies[i].pulls = true;
    bodies[i].radius = 1.0f;
  }
  for (auto _ : state) {
    predictor.begin(bodies, 0, 0.01f, 2000);
    predictor.extend(0, 2000);
    benchmark::DoNotOptimize(predictor.lastStored());
  }
}
BENCHMARK(BM_PathPreviewBodiesFuture250)->Unit(benchmark::kMillisecond);

}  // namespace
