// Making the render assets: every procedural look from a cold cache, and the procedural meshes.
#include "appearance/looks/ProceduralLooks.hpp"
#include "platform/render/Mesh.hpp"

#include <benchmark/benchmark.h>

namespace {

// Times the making of procedural assets: a whole set of looks, a sphere mesh and a rock mesh. Each
// pass builds its result anew and hands the raw pointer to DoNotOptimize, so that the compiler
// can't drop the work.
void BM_GenerateAllLooks(benchmark::State& state) {
  for (auto _ : state) {
    accretion::ProceduralLooks looks(1);
    looks.generateAll();
    benchmark::DoNotOptimize(looks.look("clouds").get());
  }
}
BENCHMARK(BM_GenerateAllLooks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UvSphere(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::meshes::uvSphere(48, 24).get());
}
BENCHMARK(BM_UvSphere)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Rock(benchmark::State& state) {
  // Lives outside the loop, so the passes build rocks from seeds 1, 2, 3 and so on instead of
  // timing one rock.
  uint32_t seed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(platform::meshes::rock(seed++, 3).get());
}
BENCHMARK(BM_Rock)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
