// The splash scene's component: moves on to the next scene of the build list
// two seconds after it starts.
#pragma once

#include "platform/core/Component.hpp"

namespace accretion {

class SplashScene final : public platform::Component {
  ACCRETION_COMPONENT(SplashScene)

 public:
  static constexpr float kDelaySeconds = 2.0f;
  // Loads the scene after the current one in the build list.
  void LoadNext();

 protected:
  void onStart() override;
};

}  // namespace accretion
