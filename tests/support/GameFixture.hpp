// The real main scene in a headless application, for tests of the game: the
// scene assets are loaded once per test process and shared by every fixture.
#pragma once

#include "platform/core/Analytics.hpp"
#include "platform/Application.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/headless/HeadlessBackend.hpp"

#include <memory>

namespace accretion {
class GravityForce;
class GravityManager;
class InputInterface;
class InputManager;
class SceneSettings;
class TimeControl;
struct SceneAssets;
}  // namespace accretion

namespace testing_support {

class GameFixture {
 public:
  struct Options {
    glm::ivec2 screen{1280, 720};
    uint32_t seed = 7;
    bool touch = false;
    // Run the first frame (the start-up system appears in it).
    bool start = true;
  };

  GameFixture();
  explicit GameFixture(Options options);
  ~GameFixture();

  platform::Application& app() { return *m_app; }
  platform::Scene& scene() { return *m_app->scene(); }
  platform::HeadlessBackend& backend() { return m_backend; }
  platform::LogRecorder& log() { return *m_log; }
  platform::AnalyticsRecorder& analytics() { return *m_analytics; }
  static const accretion::SceneAssets& assets();

  accretion::GravityManager& registry();
  accretion::InputInterface& controller();
  accretion::InputManager& input();
  accretion::SceneSettings& settings();
  accretion::TimeControl& timeControl();

  void frame() { m_app->runFrame(); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) m_app->runFrame();
  }
  // Removes every body and runs one frame, so they are gone.
  void clearBodies();
  // A body made through the registry (clean-up rules apply); nullptr when refused.
  accretion::GravityForce* createBody(float mass, platform::Vec3 position, platform::Vec3 velocity = platform::Vec3{0.0f},
                                      const std::string& name = {});

 private:
  platform::HeadlessBackend m_backend;
  std::shared_ptr<platform::LogRecorder> m_log = std::make_shared<platform::LogRecorder>();
  std::shared_ptr<platform::AnalyticsRecorder> m_analytics = std::make_shared<platform::AnalyticsRecorder>();
  std::unique_ptr<platform::Application> m_app;
};

}  // namespace testing_support
