// The splash scene's component: moves on to the next scene of the build list
// two seconds after it starts.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/RectTransform.hpp"

namespace accretion {

class SplashScene final : public platform::Component {
  ACCRETION_COMPONENT(SplashScene)

 public:
  static constexpr float kDelaySeconds = 2.0f;
  // The fill of the loading bar: it grows across its track over the delay,
  // so the wait reads as loading rather than as a blank screen.
  platform::Ref<platform::RectTransform> loadingFill;
  // Loads the scene after the current one in the build list.
  void LoadNext();

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  float m_elapsed = 0.0f;
};

}  // namespace accretion
