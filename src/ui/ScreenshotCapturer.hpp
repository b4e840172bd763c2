// Holds the supersampling factor for screenshots; capturing itself is the
// runner's job (PNG screenshots at exit), so this component does nothing.
#pragma once

#include "platform/core/Component.hpp"

namespace accretion {

class ScreenshotCapturer final : public platform::Component {
  ACCRETION_COMPONENT(ScreenshotCapturer)

 public:
  void describe(nlohmann::json& out) const override;

 private:
  int superSampling = 1;
};

}  // namespace accretion
