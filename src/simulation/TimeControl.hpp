// The speed of simulated time: pause, normal speed and four fast-forward
// levels, with a marker showing which time button is active.
#pragma once

#include "foundation/SceneSingleton.hpp"

#include <array>
#include <vector>

namespace accretion {

class TimeControl final : public SceneSingleton<TimeControl> {
  ACCRETION_COMPONENT(TimeControl)

 public:
  std::vector<platform::Ref<platform::SceneObject>> selectedIcons;
  platform::Ref<platform::SceneObject> selectedStart;
  platform::Ref<platform::SceneObject> selectedPause;
  platform::Ref<platform::SceneObject> selectedNormal;
  platform::Ref<platform::SceneObject> selectedFwd;
  int currentFastForward = 0;
  std::array<float, 4> fastForwards{};

  void PauseTime();
  void ResetTime();
  void NextFastForward();
  void SelectThis(platform::SceneObject* marker);
  void DeselectAll();

  void describe(nlohmann::json& out) const override;

 protected:
  void onCreate() override;
  void onApplicationPause(bool paused) override;
  void onDestroy() override;
};

}  // namespace accretion
