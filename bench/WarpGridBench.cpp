// The warp grid at game scale: 128 x 128 points 4 apart, 250 bodies pushing with radius 30.
#include "platform/Application.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/WarpGrid.hpp"
#include "platform/headless/HeadlessBackend.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Prepares a warp grid with 250 fixed push points and times the pushes alone, the step alone and
// the two together. Each benchmark builds its own scene outside the timed loop, dented by 60
// rounds of push and step. The grid pointer refers to a component of the application's scene, so
// it must not outlive the application.
struct GridScene {
  platform::HeadlessBackend backend;
  platform::Application app{backend, {{"bench", {}}}};
  platform::WarpGrid* grid = nullptr;
  std::vector<platform::Vec3> bodies;

  GridScene() {
    app.loadScene(0);
    {
      platform::Scene::Build build(*app.scene());
      grid = &app.scene()->createObject("grid").addComponent<platform::WarpGrid>();
      grid->settings.columns = 128;
      grid->settings.rows = 128;
      grid->settings.spacing = 4;
    }
    platform::Random random(11);
    // 128 points leave 127 gaps, so at spacing 4 this is 0.5 * 127 * 4 = 254 and the bodies fall
    // between -254 and 254 on x and z.
    const float half = 0.5f * 127.0f * grid->spacing();
    for (int i = 0; i < 250; ++i) bodies.push_back({random.range(-half, half), 0.0f, random.range(-half, half)});
    // A dented grid, so that the step works on live values.
    for (int i = 0; i < 60; ++i) {
      push();
      grid->simulate(1.0f / 60.0f);
    }
  }

  void push() {
    for (const platform::Vec3& body : bodies) grid->addRadialForce(body, 50.0f, 30.0f, {1.0f, 0.6f, 0.2f, 1.0f}, true);
  }
};

void BM_WarpGridPushes250(benchmark::State& state) {
  GridScene s;
  for (auto _ : state) {
    s.push();
    // The pushes return nothing to keep, so this makes the compiler treat their writes to memory
    // as observed.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WarpGridPushes250)->Unit(benchmark::kMicrosecond);

void BM_WarpGridStep(benchmark::State& state) {
  GridScene s;
  for (auto _ : state) {
    s.grid->simulate(1.0f / 60.0f);
    benchmark::DoNotOptimize(s.grid->positions().data());
  }
}
BENCHMARK(BM_WarpGridStep)->Unit(benchmark::kMicrosecond);

// One frame of the game: every body pushes, then the grid steps.
void BM_WarpGridFrame250(benchmark::State& state) {
  GridScene s;
  for (auto _ : state) {
    s.push();
    s.grid->simulate(1.0f / 60.0f);
    benchmark::DoNotOptimize(s.grid->positions().data());
  }
}
BENCHMARK(BM_WarpGridFrame250)->Unit(benchmark::kMicrosecond);

}  // namespace
