// The launch preview's cost per frame in the 250-body main scene with a 20 s
// horizon: the launched body's path while the pointer moves (the bodies'
// future already known), the frames of a drag's start while that future is
// still being filled a share at a time, and the whole future at once.
//
// The launch leaves the grid fast, so it meets no body and its path covers
// the whole horizon, against all the bodies at every step: the most a
// frame's path can cost.
#include "MainSceneBench.hpp"

#include "appearance/PathPreview.hpp"
#include "input/InputInterface.hpp"
#include "simulation/Pencils.hpp"
#include "simulation/SceneSettings.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr int kBodies = 250;
constexpr float kSpacing = 80.0f;
constexpr float kHorizonSeconds = 20.0f;
constexpr float kLaunchSpeed = 150.0f;

platform::Vec2 screenOf(const accretion::PathPreview& preview, platform::Vec3 point) {
  return platform::Vec2(preview.worldCamera->worldToScreenPoint(point));
}

// The view follows the grid's first body, in its corner: the launch starts
// beside it, half way to the next row, and heads away from the grid.
platform::Vec3 launchFrom(const accretion::PathPreview& preview) {
  return preview.worldCamera->transform().position() + platform::Vec3{-30.0f, 0.0f, 0.5f * kSpacing};
}

platform::Vec3 launchTo(const accretion::PathPreview& preview, float across = 0.0f) {
  return launchFrom(preview) + platform::Vec3{-kLaunchSpeed, 0.0f, across};
}

// A spawn vector drawn along the gap between two rows, held; time stands
// still, so the frames below only fill the bodies' future.
accretion::PathPreview& beginDrag(bench::MainScene& game) {
  game.spread(kBodies, kSpacing);
  game.scene().findObjectOfType<accretion::InputInterface>()->SelectPencil(accretion::Pencils::Rocky);
  accretion::SceneSettings::Instance()->SetPathPreviewHorizon(kHorizonSeconds);
  game.app().time().setTimeScale(0.0f);
  game.app().runFrame();
  accretion::PathPreview& preview = *game.scene().findObjectOfType<accretion::PathPreview>();
  platform::Input& input = game.app().input();
  const platform::Vec2 start = screenOf(preview, launchFrom(preview));
  input.setPointer(start);
  input.pressButton(0);
  game.app().runFrame();
  input.setPointer(start + platform::Vec2{0.0f, 12.0f});
  game.app().runFrame();
  input.setPointer(screenOf(preview, launchTo(preview)));
  game.app().runFrame();
  return preview;
}

bool filled(const accretion::PathPreview& preview) {
  const accretion::PathPredictor& predictor = preview.predictor();
  return predictor.begun() &&
         predictor.lastStored() >= preview.pathStep() + static_cast<int64_t>(predictor.horizonSteps());
}

// Each iteration: the pointer moves a pixel and the preview is brought up to
// date, as in every frame of a drag once the bodies' future is known.
void BM_PathPreviewFrame250(benchmark::State& state) {
  bench::MainScene game;
  accretion::PathPreview& preview = beginDrag(game);
  for (int i = 0; i < 400 && !filled(preview); ++i) game.app().runFrame();
  platform::Input& input = game.app().input();
  float wiggle = 0.0f;
  for (auto _ : state) {
    // Up to a world unit across the heading either way.
    wiggle = wiggle > 1.0f ? -1.0f : wiggle + 0.5f;
    input.setPointer(screenOf(preview, launchTo(preview, wiggle)));
    preview.refresh();
    benchmark::DoNotOptimize(preview.path().points.data());
  }
  state.counters["points"] = static_cast<double>(preview.path().points.size());
  state.counters["bodies"] = static_cast<double>(preview.predictor().bodyCount());
}
BENCHMARK(BM_PathPreviewFrame250)->Unit(benchmark::kMicrosecond);

// Each iteration: the frames from a drag's start until the bodies' future
// covers the horizon, each doing its share of that future and the launched
// body's path as far as the future is known. The horizon is nudged by a step
// between iterations, so each begins the future again as a new drag does.
// Counters: frames to fill, and the mean and the slowest of those frames.
void BM_PathPreviewFillingFrames250(benchmark::State& state) {
  bench::MainScene game;
  accretion::PathPreview& preview = beginDrag(game);
  accretion::SceneSettings& settings = *accretion::SceneSettings::Instance();
  double frames = 0.0, seconds = 0.0, slowest = 0.0;
  bool nudged = false;
  for (auto _ : state) {
    nudged = !nudged;
    settings.SetPathPreviewHorizon(kHorizonSeconds + (nudged ? 0.01f : 0.0f));
    int count = 0;
    do {
      const auto start = std::chrono::steady_clock::now();
      preview.refresh();
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      seconds += took;
      slowest = std::max(slowest, took);
      ++count;
    } while (!filled(preview) && count < 1000);
    frames = count;
    benchmark::DoNotOptimize(preview.path().points.data());
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["frames"] = frames;
  state.counters["mean_frame_us"] = 1e6 * seconds / (frames * iterations);
  state.counters["slowest_frame_us"] = 1e6 * slowest;
  state.counters["points"] = static_cast<double>(preview.path().points.size());
}
BENCHMARK(BM_PathPreviewFillingFrames250)->Unit(benchmark::kMillisecond);

// The bodies' whole 20 s future at once, as if no frame budget spread it.
void BM_PathPreviewBodiesFuture250(benchmark::State& state) {
  bench::MainScene game;
  accretion::PathPreview& preview = beginDrag(game);
  game.app().runFrame();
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
