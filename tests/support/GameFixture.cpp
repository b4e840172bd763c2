// The main scene for game tests.
#include "support/GameFixture.hpp"

#include "foundation/DataBuilder.hpp"
#include "input/InputInterface.hpp"
#include "input/InputManager.hpp"
#include "scenes/BuildList.hpp"
#include "scenes/SceneAssets.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SceneSettings.hpp"
#include "simulation/TimeControl.hpp"
#include "support/SharedLooks.hpp"

#include <cstdio>
#include <cstdlib>

namespace testing_support {

namespace {

// Sets up the main scene in a headless application and finds its components for the tests. The
// first fixture of the process loads the assets into this static pointer, returned by reference so
// that the constructor can fill it; later fixtures reuse them. Each constructor then seeds, sets
// the build list, loads the scene and, unless told otherwise, runs a frame. The accessors search
// the current scene at every call.
std::shared_ptr<const accretion::SceneAssets>& sharedAssets() {
  static std::shared_ptr<const accretion::SceneAssets> assets;
  return assets;
}

// Aborts with a message rather than returning null, so that the accessors can hand out references
// and a broken scene stops the test process at once.
template <class T>
T& required(T* found, const char* what) {
  if (!found) {
    std::fprintf(stderr, "GameFixture: the main scene has no %s\n", what);
    std::abort();
  }
  return *found;
}

}  // namespace

GameFixture::GameFixture() : GameFixture(Options{}) {}

GameFixture::GameFixture(Options options) : HeadlessRun(options.screen, 1.0 / 60.0, options.touch, {}) {
  // Both random sources are seeded before the scene loads, so that whatever it draws while
  // starting follows from the options.
  app().random().seed(options.seed);
  accretion::DataBuilder::Seed(options.seed);
  if (!sharedAssets()) {
    platform::DataErrors errors;
    sharedAssets() = accretion::loadSceneAssets(app(), *sharedLooks(), errors);
    if (!sharedAssets()) {
      std::fprintf(stderr, "GameFixture: the scene data does not load:\n%s\n", errors.joined().c_str());
      std::abort();
    }
  }
  // Must come before loadScene, which picks its scene from this list.
  app().setBuildList(accretion::gameBuildList(sharedAssets()));
  app().loadScene(1);
  if (options.start) frame();
}

const accretion::SceneAssets& GameFixture::assets() { return *sharedAssets(); }

accretion::GravityManager& GameFixture::registry() {
  return required(scene().findObjectOfType<accretion::GravityManager>(), "GravityManager");
}
accretion::InputInterface& GameFixture::controller() {
  return required(scene().findObjectOfType<accretion::InputInterface>(), "InputInterface");
}
accretion::InputManager& GameFixture::input() {
  return required(scene().findObjectOfType<accretion::InputManager>(), "InputManager");
}
accretion::SceneSettings& GameFixture::settings() {
  return required(scene().findObjectOfType<accretion::SceneSettings>(), "SceneSettings");
}
accretion::TimeControl& GameFixture::timeControl() {
  return required(scene().findObjectOfType<accretion::TimeControl>(), "TimeControl");
}

void GameFixture::clearBodies() {
  registry().ClearAll();
  frame();
}

accretion::GravityForce* GameFixture::createBody(float mass, platform::Vec3 position, platform::Vec3 velocity,
                                                 const std::string& name) {
  // CreateObject takes velocity before mass, unlike this function. A refused body comes back as a
  // null host.
  platform::SceneObject* host = registry().CreateObject(position, velocity, mass, nullptr, name, 0.0f);
  return host ? host->getComponent<accretion::GravityForce>() : nullptr;
}

}  // namespace testing_support
