// The main scene for benchmarks.
#include "MainSceneBench.hpp"

#include "appearance/looks/ProceduralLooks.hpp"
#include "foundation/DataBuilder.hpp"
#include "platform/physics/Physics.hpp"
#include "scenes/BuildList.hpp"
#include "scenes/SceneAssets.hpp"
#include "simulation/GravityForce.hpp"

#include <cstdio>
#include <cstdlib>
#include <random>

namespace bench {

// Builds the real game scene once per object and lets benchmarks refill it with a known set of
// bodies. The constructors load the scene and run its first frame, spread() then swaps the
// start-up system for a grid and remembers each home, and reset() returns the bodies to those
// homes between timed stretches.
MainScene::MainScene() : MainScene(m_headless) {}

MainScene::MainScene(platform::Backend& backend) : m_headless({1280, 720}, 1.0 / 60.0, false) {
  // One look library for every run of the benchmark process, as in the game.
  static const auto looks = std::make_shared<accretion::ProceduralLooks>();
  m_app = std::make_unique<platform::Application>(backend, std::vector<platform::SceneEntry>{}, looks);
  m_app->random().seed(7);
  accretion::DataBuilder::Seed(7);
  static std::shared_ptr<const accretion::SceneAssets> assets;
  if (!assets) {
    platform::DataErrors errors;
    assets = accretion::loadSceneAssets(*m_app, *looks, errors);
    if (!assets) {
      std::fprintf(stderr, "bench: the scene data does not load:\n%s\n", errors.joined().c_str());
      std::abort();
    }
  }
  // The application starts with an empty scene list because loading the assets needs an
  // application first.
  m_app->setBuildList(accretion::gameBuildList(assets));
  m_app->loadScene(1);
  m_app->runFrame();  // the start-up system appears
}

void MainScene::spread(int count, float spacing) {
  registry().ClearAll();
  m_app->runFrame();
  registry().maxObjects = count;
  std::mt19937 random(5);
  std::uniform_real_distribution<float> mass(50.0f, 300.0f);
  const int side = 16;
  m_homes.clear();
  for (int i = 0; i < count; ++i) {
    // Sixteen columns to a row: at spacing 500, body 0 sits at (-4000, -4000) and body 249 at
    // (500, 3500).
    const platform::Vec3 home{spacing * static_cast<float>(i % side - side / 2), 0.0f,
                              spacing * static_cast<float>(i / side - side / 2)};
    registry().CreateObject(home, platform::Vec3{0.0f}, mass(random));
    m_homes.push_back(home);
  }
  // BM_WholeStep250 steps the physics without running a frame first, so the starts must run here.
  scene().runStarts();
}

void MainScene::reset() {
  const auto& bodies = registry().objects;
  // Homes are matched by list index, so even after a removal no two bodies share one.
  for (size_t i = 0; i < bodies.size() && i < m_homes.size(); ++i) {
    if (accretion::GravityForce* body = bodies[i].get()) {
      body->transform().setPosition(m_homes[i]);
      body->myRigidbody->setVelocity(platform::Vec3{0.0f});
    }
  }
}

}  // namespace bench
