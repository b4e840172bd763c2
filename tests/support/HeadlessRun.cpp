// The application of a headless test and its recorders.
#include "support/HeadlessRun.hpp"

#include "support/SharedLooks.hpp"

namespace testing_support {

HeadlessRun::HeadlessRun(glm::ivec2 screen, double frameSeconds, bool touch,
                         std::vector<platform::SceneEntry> buildList)
    : m_backend(screen, frameSeconds, touch) {
  m_app = std::make_unique<platform::Application>(m_backend, std::move(buildList), sharedLooks());
  m_app->log().addSink(m_log);
  m_app->analytics().addSink(m_analytics);
}

}  // namespace testing_support
