// Benchmarks of the physics world: a full step over a field of trigger spheres, and a ray cast.
#include "platform/physics/PhysicsWorld.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace platform {
namespace {

constexpr float kFieldHalfSize = 1000.0f;  // a 2000 x 2000 area in x and z
constexpr float kMinSpacing = 20.0f;      // far more than the radius plus the sway
constexpr float kDt = 1.0f / 60.0f;

// Trigger spheres of radius 1, each on a body that sways around its home point so the
// field keeps moving without anything ever touching.
struct Field {
  PhysicsWorld world;
  std::vector<BodyId> bodies;
  std::vector<ColliderId> spheres;
  std::vector<Vec3> homes;  // by dense index; nothing is destroyed, so it stays aligned
  std::vector<ContactBegin> begins;

  explicit Field(size_t count) : world(count, count + 1) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coordinate(-kFieldHalfSize, kFieldHalfSize);
    std::uniform_real_distribution<float> speed(-5.0f, 5.0f);
    while (homes.size() < count) {
      const Vec3 home{coordinate(random), 0.0f, coordinate(random)};
      bool crowded = false;
      for (const Vec3& other : homes) crowded = crowded || glm::distance(home, other) < kMinSpacing;
      if (crowded) continue;
      homes.push_back(home);
      const BodyId body = world.createBody();
      world.setPosition(body, home);
      world.setVelocity(body, {speed(random), 0.0f, speed(random)});
      const ColliderId sphere = world.createSphere(1.0f, true, 0, homes.size());
      world.attachToBody(sphere, body);
      world.setSpherePose(sphere, home, 1.0f);
      bodies.push_back(body);
      spheres.push_back(sphere);
    }
    begins.reserve(count);
    world.findContactBegins(begins);  // the first pass sorts the sweep from scratch
  }

  void step() {
    // Stands in for the gravity kernel: a spring towards home, written in bulk.
    std::span<const Vec3> positions = world.positions();
    std::span<Vec3> accelerations = world.accelerations();
    for (size_t i = 0; i < positions.size(); ++i) accelerations[i] += homes[i] - positions[i];
    world.integrate(kDt);
    for (size_t i = 0; i < bodies.size(); ++i) {
      world.setSpherePose(spheres[i], world.position(bodies[i]), 1.0f);
    }
    world.findContactBegins(begins);
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Field field(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    field.step();
    benchmark::DoNotOptimize(field.begins.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStep)->Arg(250)->Arg(1000);

void BM_PhysicsRaycastAll(benchmark::State& state) {
  Field field(250);
  const ColliderId wall = field.world.createBox({10.0f, 50.0f, 1000.0f}, false, 1, 0);
  field.world.setBoxPose(wall, {1100.0f, 0.0f, 0.0f}, angleAxis(10.0f, kUp),
                         {10.0f, 50.0f, 1000.0f});
  // Along the row of the first sphere, so the ray crosses it and ends on the wall.
  const Vec3 origin{-1100.0f, 0.0f, field.homes[0].z};
  std::vector<RayHit> hits;
  hits.reserve(16);
  for (auto _ : state) {
    field.world.raycastAll(origin, kRight, 3000.0f, ~0u, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_PhysicsRaycastAll);

}  // namespace
}  // namespace platform
