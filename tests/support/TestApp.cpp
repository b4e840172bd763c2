// Test application setup.
#include "support/TestApp.hpp"

namespace testing_support {

TestApp::TestApp(std::function<void(platform::Scene&)> build, glm::ivec2 screen)
    : TestApp(std::vector<platform::SceneEntry>{{"test", std::move(build)}}, 0, screen) {}

TestApp::TestApp(std::vector<platform::SceneEntry> buildList, int startScene, glm::ivec2 screen)
    : HeadlessRun(screen, 1.0 / 60.0, false, std::move(buildList)) {
  // Seeding comes before the scene loads, so random draws made while it is built are the same in
  // each run.
  app().random().seed(1234);
  app().loadScene(startScene);
}

}  // namespace testing_support
