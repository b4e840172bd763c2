// Reports the start ("StartApp") and the end ("QuitApp") of a run. Both are
// sent whatever enableAnalytics says: the sinks decide what is kept.
#pragma once

#include "platform/core/Component.hpp"

namespace accretion {

class AnalyticsIntegration final : public platform::Component {
  ACCRETION_COMPONENT(AnalyticsIntegration)

 public:
  bool enableAnalytics = true;

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
  void onApplicationQuit() override;
};

}  // namespace accretion
