// Test application setup.
#include "support/TestApp.hpp"

#include "support/SharedLooks.hpp"

namespace testing_support {

TestApp::TestApp(std::function<void(platform::Scene&)> build, glm::ivec2 screen)
    : TestApp(std::vector<platform::SceneEntry>{{"test", std::move(build)}}, 0, screen) {}

TestApp::TestApp(std::vector<platform::SceneEntry> buildList, int startScene, glm::ivec2 screen)
    : m_backend(screen) {
  m_app = std::make_unique<platform::Application>(m_backend, std::move(buildList), sharedLooks());
  m_app->log().addSink(m_log);
  m_app->analytics().addSink(m_analytics);
  m_app->random().seed(1234);
  m_app->loadScene(startScene);
}

TestApp::~TestApp() { m_app.reset(); }

}  // namespace testing_support
