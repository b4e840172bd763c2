// Window frames of the main scene with 250 bodies at 1280 x 720, calm and
// while bodies keep merging: frames per second, draw calls and fragments
// shaded per screen pixel (and, calm, where the CPU time goes). Needs a
// display (or xvfb-run); skipped without one.
#include "FrameProfileCounters.hpp"
#include "MainSceneBench.hpp"

#include "platform/RunOptions.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "simulation/GravityForce.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr int kBodies = 250;
constexpr int kMergeEvery = 6;          // frames between mergers
constexpr size_t kRespreadBelow = 170;  // bodies left before the field is laid out again

// The 1280 x 720 window every run draws into, or nullptr when there is no
// display (the benchmark then skips). It is opened once for the process:
// Google Benchmark runs each benchmark several times, and starting SDL's
// video again after it was shut down sometimes fails to reach the X server.
platform::Backend* openWindow(benchmark::State& state) {
  static std::string error;
  static const std::unique_ptr<platform::Backend> window = [] {
    platform::RunOptions options;
    options.size = {1280, 720};
    return platform::createSdlBackend(options, error);
  }();
  if (!window) state.SkipWithError(("no window: " + error).c_str());
  return window.get();
}

double fragmentsPerPixel(const platform::DrawCost& cost) {
  return static_cast<double>(cost.fragments) / static_cast<double>(std::max<int64_t>(cost.screenPixels, 1));
}

void BM_WindowFrame250(benchmark::State& state) {
  platform::Backend* window = openWindow(state);
  if (!window) return;
  {
    bench::MainScene game(*window);
    game.spread(kBodies, 40.0f);
    for (int i = 0; i < 30; ++i) game.app().runFrame();
    const bench_support::FrameProfileCounters phases(game.app());
    int frames = 0;
    for (auto _ : state) {
      game.app().runFrame();
      ++frames;
    }
    phases.report(state);
    if (const std::optional<platform::DrawCost> cost = window->lastDrawCost()) {
      state.counters["draw calls"] = cost->drawCalls;
      state.counters["fragments/pixel"] = fragmentsPerPixel(*cost);
    }
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  }
}
BENCHMARK(BM_WindowFrame250)->Unit(benchmark::kMillisecond)->UseRealTime();

// Puts the lighter of the first pair from `cursor` on whose masses together
// make a burst onto the heavier one; they merge in the next physics step.
void mergeNextPair(accretion::GravityManager& registry, size_t& cursor, float survivorMass) {
  const auto& bodies = registry.objects;
  for (size_t tried = 0; tried + 1 < bodies.size(); ++tried) {
    const size_t i = (cursor + tried) % (bodies.size() - 1);
    accretion::GravityForce* a = bodies[i].get();
    accretion::GravityForce* b = bodies[i + 1].get();
    if (!a || !b || a->myRigidbody->mass() + b->myRigidbody->mass() <= 500.0f) continue;
    if (a->myRigidbody->mass() < b->myRigidbody->mass()) std::swap(a, b);
    if (survivorMass > 0.0f) a->myRigidbody->setMass(survivorMass);
    b->transform().setPosition(a->transform().position() + platform::Vec3{0.1f, 0.0f, 0.0f});
    cursor = i + 2;
    return;
  }
}

// Every few frames two bodies heavy enough for a burst are put together, so
// a dozen or more merger effects are alive in each frame. The argument is the
// survivor's mass before it swallows the other (0: as laid out, planets of a
// few hundred; 12000: a star, whose bursts grow with it). Fragments are the
// mean and the largest over the frames.
void BM_WindowFrameMergers250(benchmark::State& state) {
  platform::Backend* window = openWindow(state);
  if (!window) return;
  {
    bench::MainScene game(*window);
    game.spread(kBodies, 40.0f);
    size_t cursor = 0;
    int frame = 0;
    const auto step = [&] {
      if (++frame % kMergeEvery == 0) mergeNextPair(game.registry(), cursor, static_cast<float>(state.range(0)));
      game.app().runFrame();
    };
    for (int i = 0; i < 120; ++i) step();
    int frames = 0;
    double fragments = 0.0, peak = 0.0;  // per pixel: summed over the frames, and the largest
    for (auto _ : state) {
      step();
      ++frames;
      if (const std::optional<platform::DrawCost> cost = window->lastDrawCost()) {
        const double perPixel = fragmentsPerPixel(*cost);
        fragments += perPixel;
        peak = std::max(peak, perPixel);
      }
      if (game.registry().objects.size() < kRespreadBelow) {
        state.PauseTiming();
        game.spread(kBodies, 40.0f);
        cursor = 0;
        state.ResumeTiming();
      }
    }
    if (const std::optional<platform::DrawCost> cost = window->lastDrawCost()) {
      state.counters["draw calls"] = cost->drawCalls;
    }
    state.counters["fragments/pixel"] = fragments / std::max(frames, 1);
    state.counters["peak fragments/pixel"] = peak;
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  }
}
BENCHMARK(BM_WindowFrameMergers250)->Arg(0)->Arg(12000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
