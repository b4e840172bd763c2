// A headless application for tests: a fixed 1/60 s frame, a scene that the
// test builds, and recorders for the log and the analytics events.
#pragma once

#include "platform/core/Analytics.hpp"
#include "platform/Application.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/headless/HeadlessBackend.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

class TestApp {
 public:
  // Builds a one-scene application whose scene is made by `build` (may be empty).
  explicit TestApp(std::function<void(platform::Scene&)> build = {}, glm::ivec2 screen = {1280, 720});
  // An application over a given build list; loads scene `startScene`.
  TestApp(std::vector<platform::SceneEntry> buildList, int startScene, glm::ivec2 screen = {1280, 720});
  ~TestApp();

  platform::Application& app() { return *m_app; }
  platform::Scene& scene() { return *m_app->scene(); }
  platform::HeadlessBackend& backend() { return m_backend; }
  platform::LogRecorder& log() { return *m_log; }
  platform::AnalyticsRecorder& analytics() { return *m_analytics; }

  void frame() { m_app->runFrame(); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) m_app->runFrame();
  }

 private:
  platform::HeadlessBackend m_backend;
  std::shared_ptr<platform::LogRecorder> m_log = std::make_shared<platform::LogRecorder>();
  std::shared_ptr<platform::AnalyticsRecorder> m_analytics = std::make_shared<platform::AnalyticsRecorder>();
  std::unique_ptr<platform::Application> m_app;
};

}  // namespace testing_support
