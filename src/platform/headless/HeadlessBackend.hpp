// The backend without a window: a simulated clock that advances a fixed frame
// time, no drawing, and whatever input the caller (a test or a script) feeds.
#pragma once

#include "platform/Backend.hpp"

#include <string>
#include <vector>

namespace platform {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(glm::ivec2 screenSize = {1280, 720}, double frameSeconds = 1.0 / 60.0,
                           bool touchDevice = false);

  std::string_view name() const override { return "headless"; }
  double advanceClock() override { return m_frameSeconds; }
  void pollEvents(Input& input, BackendEvents& events) override;
  void render(Application&) override {}
  bool screenshot(const std::string&) override { return false; }
  // Records the address instead of opening it.
  bool openUrl(const std::string& url) override;
  glm::ivec2 screenSize() const override { return m_screenSize; }
  bool isTouchDevice() const override { return m_touchDevice; }
  bool supportsImageEffects() const override { return false; }

  void setScreenSize(glm::ivec2 size) { m_screenSize = size; }
  void setFrameSeconds(double seconds) { m_frameSeconds = seconds; }
  // Reported as window events at the next poll.
  void requestQuit() { m_quitRequested = true; }
  const std::vector<std::string>& openedUrls() const { return m_openedUrls; }

 private:
  glm::ivec2 m_screenSize;
  double m_frameSeconds;
  bool m_touchDevice;
  bool m_quitRequested = false;
  std::vector<std::string> m_openedUrls;
};

}  // namespace platform
