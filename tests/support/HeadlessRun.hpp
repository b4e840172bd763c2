// What every headless test application holds: the backend, the application
// over it (with the process's shared looks), and recorders of its log and
// analytics events. TestApp and
// GameFixture build their scenes on top of it.
#pragma once

#include "platform/Application.hpp"
#include "platform/core/Analytics.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/headless/HeadlessBackend.hpp"

#include <memory>
#include <vector>

namespace testing_support {

class HeadlessRun {
 public:
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  platform::Application& app() { return *m_app; }
  platform::Scene& scene() { return *m_app->scene(); }
  platform::HeadlessBackend& backend() { return m_backend; }
  platform::LogRecorder& log() { return *m_log; }
  platform::AnalyticsRecorder& analytics() { return *m_analytics; }

  void frame() { m_app->runFrame(); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) m_app->runFrame();
  }

 protected:
  // An application over `buildList` (no scene loaded yet) on a headless
  // backend with these settings, whose log and analytics go to the recorders.
  HeadlessRun(glm::ivec2 screen, double frameSeconds, bool touch, std::vector<platform::SceneEntry> buildList);
  ~HeadlessRun() = default;

 private:
  // Declared first, destroyed last: the application reads it while it shuts down.
  platform::HeadlessBackend m_backend;
  std::shared_ptr<platform::LogRecorder> m_log = std::make_shared<platform::LogRecorder>();
  std::shared_ptr<platform::AnalyticsRecorder> m_analytics = std::make_shared<platform::AnalyticsRecorder>();
  std::unique_ptr<platform::Application> m_app;
};

}  // namespace testing_support
