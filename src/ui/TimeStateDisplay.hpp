// Shows the state of simulated time where the user looks for it: the
// fast-forward button's caption becomes the level in force ("4x") while time
// runs fast, and a "Paused" banner stands out while it is stopped, whatever
// stopped it (the pause button, a drag in the 3D view, the application going
// to the background).
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/Text.hpp"

#include <string>

namespace accretion {

class TimeStateDisplay final : public platform::Component {
  ACCRETION_COMPONENT(TimeStateDisplay)

 public:
  platform::Ref<platform::Text> fastForwardCaption;
  std::string normalCaption = ">>";  // the caption while time is not sped up
  platform::Ref<platform::SceneObject> pausedBanner;

  // "2x", "12x"; a level that is not whole keeps up to three digits ("1.5x").
  static std::string levelText(float timeScale);

 protected:
  void onStart() override { show(); }
  void onAfterUpdate() override { show(); }

 private:
  void show();
  float m_shownScale = -1.0f;
};

}  // namespace accretion
