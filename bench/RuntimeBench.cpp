// The runtime's physics step over scene objects (250 trigger spheres, no
// callbacks) and ray casts through the physics system.
#include "platform/Application.hpp"
#include "platform/core/Layers.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/core/Scene.hpp"
#include "platform/headless/HeadlessBackend.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Fills a headless scene with moving trigger spheres and times two physics calls on it: a fixed
// step of 0.01 and a ray cast that collects its hits. Each benchmark builds its own scene before
// the timed loop, so the setup is not counted. The backend is declared before the application
// because the application is constructed from it.
struct SphereScene {
  platform::HeadlessBackend backend;
  platform::Application app{backend, {{"bench", {}}}};

  explicit SphereScene(int count) {
    app.loadScene(0);
    platform::Random random(7);
    for (int i = 0; i < count; ++i) {
      platform::SceneObject& object = app.scene()->createObject("sphere");
      object.setLayer(platform::layers::kMassiveObjects);
      // A 2000 x 2000 area: nothing touches.
      const float angle = static_cast<float>(i) * 2.39996f;
      // The square root keeps the spiral evenly dense: sphere 0 lies at the centre, sphere 100 at
      // 600 and sphere 249 at about 947.
      const float radius = 60.0f * std::sqrt(static_cast<float>(i));
      object.transform().setPosition({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
      auto& body = object.addComponent<platform::Rigidbody>();
      body.setVelocity(random.onUnitSphere() * 5.0f);
      object.addComponent<platform::SphereCollider>().setIsTrigger(true);
    }
  }
};

void BM_RuntimePhysicsStep250(benchmark::State& state) {
  SphereScene scene(250);
  for (auto _ : state) scene.app.physics().step(*scene.app.scene(), 0.01f);
}
BENCHMARK(BM_RuntimePhysicsStep250);

void BM_RuntimeRaycast250(benchmark::State& state) {
  SphereScene scene(250);
  std::vector<platform::RaycastHit> hits;
  // Runs straight down the y axis through the origin, where sphere 0 is placed. This benchmark
  // never steps the scene, so the spheres stay put.
  const platform::Ray ray{{0.0f, 500.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
  for (auto _ : state) {
    scene.app.physics().raycastAll(ray, platform::kFloatMax, platform::layers::kEverything, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_RuntimeRaycast250);

}  // namespace
