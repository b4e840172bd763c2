// Particle systems at game scale: one dense system, and a trail behind each of 250 moving bodies.
#include "platform/Application.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/data/ParticleTemplates.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/Transform.hpp"
#include "platform/headless/HeadlessBackend.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Measures particle systems in two ways: simulate() alone on one dense emitter, and whole frames
// in which 250 moving bodies each carry a trail. Each benchmark builds its own headless
// application with one scene, warms it up until births and deaths balance, and only then enters
// the timed loop. The live particle count is read after timing.
struct BenchScene {
  // Declared before the application, which is built on it and must be destroyed first.
  platform::HeadlessBackend backend;
  platform::Application app{backend, {{"bench", {}}}};

  BenchScene() { app.loadScene(0); }
};

// 2000 live particles in a steady state: emission, ageing, deaths, colour and size curves.
void BM_ParticleSystem2000(benchmark::State& state) {
  BenchScene scene;
  platform::ParticleSystem* system = nullptr;
  {
    platform::Scene::Build build(*scene.app.scene());
    system = &scene.app.scene()->createObject("fx").addComponent<platform::ParticleSystem>();
    platform::ParticleSettings& settings = system->settings;
    // 1000 births a second times a mean lifetime of 2 s gives about 2000 live particles, which is
    // also the cap.
    settings.rateOverTime = 1000;
    settings.startLifetime = {1.5f, 2.5f};
    settings.maxParticles = 2000;
    settings.shape = {platform::ParticleShapeKind::Sphere, 2.0f, 0.0f, 1.0f};
    settings.drag = 0.5f;
    settings.colorOverLifetime = platform::Gradient(
        {{{1, 1, 1, 1}, 0}, {{1, 0.8f, 0.3f, 1}, 0.3f}, {{1, 0.3f, 0.1f, 1}, 1}}, {{1, 0}, {0.8f, 0.5f}, {0, 1}});
    settings.sizeOverLifetime = platform::AnimationCurve::linear(0, 1, 1, 0.3f);
  }
  // 180 steps are 3 s, longer than the longest lifetime of 2.5 s, so particles are already dying
  // as fast as they appear.
  for (int i = 0; i < 180; ++i) system->simulate(1.0f / 60.0f);
  for (auto _ : state) {
    system->simulate(1.0f / 60.0f);
    benchmark::DoNotOptimize(system->particles().data());
  }
  state.counters["particles"] = system->particleCount();
}
BENCHMARK(BM_ParticleSystem2000)->Unit(benchmark::kMicrosecond);

// Whole frames of a scene where 250 bodies on circles each leave the shipped trail.
void BM_ParticleTrails250(benchmark::State& state) {
  BenchScene scene;
  platform::ParticleTemplates templates;
  if (!templates.loadDirectory(platform::ParticleTemplates::defaultDirectory()).empty()) std::abort();
  const platform::ObjectTemplate trail = *templates.get("trail");
  std::vector<platform::Transform*> bodies;
  for (int i = 0; i < 250; ++i) bodies.push_back(&scene.app.scene()->instantiate(trail).transform());
  double time = 0.0;
  // The warm-up and the timed loop share this step and its clock, so no body jumps when timing
  // begins.
  const auto move = [&] {
    time += 1.0 / 60.0;
    for (size_t i = 0; i < bodies.size(); ++i) {
      const float radius = 20.0f + 2.0f * static_cast<float>(i);
      // Dividing by the radius gives every body the same speed of 20 units a second: 1 rad/s at
      // radius 20, about 0.04 rad/s at radius 518. Adding the index spreads the starting angles.
      const float angle = static_cast<float>(time) * 20.0f / radius + static_cast<float>(i);
      bodies[i]->setPosition({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
    }
    scene.app.runFrame();
  };
  for (int i = 0; i < 360; ++i) move();  // long enough for every trail to be full
  for (auto _ : state) move();
  int live = 0;
  for (platform::Transform* body : bodies) {
    live += body->gameObject().getComponent<platform::ParticleSystem>()->particleCount();
  }
  state.counters["particles"] = live;
}
BENCHMARK(BM_ParticleTrails250)->Unit(benchmark::kMicrosecond);

}  // namespace
