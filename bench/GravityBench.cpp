// Benchmarks of the gravity simulation: the mutual-gravity kernel alone, one
// whole physics step of the real main scene with 250 bodies, and headless
// frames of the main scene at the highest fast-forward.
#include "appearance/looks/ProceduralLooks.hpp"
#include "foundation/DataBuilder.hpp"
#include "platform/Application.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/core/Scene.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "scenes/BuildList.hpp"
#include "scenes/SceneAssets.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityKernel.hpp"
#include "simulation/GravityManager.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

using accretion::GravityForce;
using accretion::GravityManager;
using platform::Vec3;

// ---- The kernel alone ----

void BM_GravityKernel(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  std::mt19937 random(99);
  std::uniform_real_distribution<float> coordinate(-3000.0f, 3000.0f);
  std::uniform_real_distribution<float> mass(50.0f, 9000.0f);
  std::vector<float> x(count), y(count), z(count), m(count);
  for (size_t i = 0; i < count; ++i) {
    x[i] = coordinate(random);
    y[i] = coordinate(random) * 0.05f;
    z[i] = coordinate(random);
    m[i] = mass(random);
  }
  accretion::GravityArrays arrays;
  for (auto _ : state) {
    // As the registry does each step: refill the inputs, then the pair loop.
    arrays.resize(count);
    for (size_t i = 0; i < count; ++i) {
      arrays.x()[i] = x[i];
      arrays.y()[i] = y[i];
      arrays.z()[i] = z[i];
      arrays.mass()[i] = m[i];
      arrays.pulls()[i] = 1.0f;
    }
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

class MainScene {
 public:
  MainScene() : m_backend({1280, 720}, 1.0 / 60.0, false) {
    // One look library for every run of the benchmark process, as in the game.
    static const auto looks = std::make_shared<accretion::ProceduralLooks>();
    m_app = std::make_unique<platform::Application>(m_backend, std::vector<platform::SceneEntry>{}, looks);
    m_app->random().seed(7);
    accretion::DataBuilder::Seed(7);
    static std::shared_ptr<const accretion::SceneAssets> assets;
    if (!assets) {
      platform::DataErrors errors;
      assets = accretion::loadSceneAssets(*m_app, *looks, errors);
      if (!assets) {
        std::fprintf(stderr, "GravityBench: the scene data does not load:\n%s\n", errors.joined().c_str());
        std::abort();
      }
    }
    m_app->setBuildList(accretion::gameBuildList(assets));
    m_app->loadScene(1);
    m_app->runFrame();  // the start-up system appears
  }

  platform::Application& app() { return *m_app; }
  platform::Scene& scene() { return *m_app->scene(); }
  GravityManager& registry() { return *scene().findObjectOfType<GravityManager>(); }

  // Replaces the start-up system by `count` bodies of masses 50..300 on a grid
  // with `spacing` between neighbours, none touching, all at rest.
  void spread(int count, float spacing) {
    registry().ClearAll();
    m_app->runFrame();
    registry().maxObjects = count;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> mass(50.0f, 300.0f);
    const int side = 16;
    m_homes.clear();
    for (int i = 0; i < count; ++i) {
      const Vec3 home{spacing * static_cast<float>(i % side - side / 2), 0.0f,
                      spacing * static_cast<float>(i / side - side / 2)};
      registry().CreateObject(home, Vec3{0.0f}, mass(random));
      m_homes.push_back(home);
    }
    scene().runStarts();
  }

  // Puts every body back at its place, at rest, so that long runs neither drift nor merge.
  void reset() {
    const auto& bodies = registry().objects;
    for (size_t i = 0; i < bodies.size() && i < m_homes.size(); ++i) {
      if (GravityForce* body = bodies[i].get()) {
        body->transform().setPosition(m_homes[i]);
        body->myRigidbody->setVelocity(Vec3{0.0f});
      }
    }
  }

 private:
  platform::HeadlessBackend m_backend;
  std::unique_ptr<platform::Application> m_app;
  std::vector<Vec3> m_homes;
};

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

// Whole headless frames of the main scene at time scale 12 (20 physics steps
// of 0.01 s per frame of 1/60 s), with every per-frame update of the scene.
void BM_MainSceneAtTimeScale12(benchmark::State& state) {
  MainScene game;
  game.spread(kBodies, 500.0f);
  game.app().time().setTimeScale(12.0f);
  const double before = game.app().time().time();
  int sinceReset = 0;
  for (auto _ : state) {
    game.app().runFrame();
    if (++sinceReset == kResetEvery / 20) {
      state.PauseTiming();
      game.reset();
      sinceReset = 0;
      state.ResumeTiming();
    }
  }
  const double simulated = game.app().time().time() - before;
  state.counters["bodies"] = static_cast<double>(game.registry().objects.size());
  state.counters["game s/s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MainSceneAtTimeScale12)->Unit(benchmark::kMillisecond);

}  // namespace
