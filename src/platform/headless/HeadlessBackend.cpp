// Headless backend: fixed clock, recorded addresses.
#include "platform/headless/HeadlessBackend.hpp"

#include <utility>

namespace platform {

// Turns quit requests into poll events and keeps opened addresses in a list for the caller to
// inspect.
HeadlessBackend::HeadlessBackend(glm::ivec2 screenSize, double frameSeconds, bool touchDevice)
    : m_screenSize(screenSize), m_frameSeconds(frameSeconds), m_touchDevice(touchDevice) {}

void HeadlessBackend::pollEvents(Input&, BackendEvents& events) {
  // Reading also clears the flag, so several requests before one poll report a single quit.
  events.quitRequested = std::exchange(m_quitRequested, false);
}

bool HeadlessBackend::openUrl(const std::string& url) {
  m_openedUrls.push_back(url);
  return true;
}

}  // namespace platform
