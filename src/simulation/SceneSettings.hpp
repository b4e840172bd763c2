// The user's run switches (trail, grid, automatic clean-up and its mode) and
// the physics step: applied when the scene starts, passed on when changed.
#pragma once

#include "foundation/SceneSingleton.hpp"
#include "simulation/AutoCleanMode.hpp"

namespace accretion {

class TrailController;

class SceneSettings final : public SceneSingleton<SceneSettings> {
  ACCRETION_COMPONENT(SceneSettings)

 public:
  static constexpr float kMinFixedTimeStep = 0.01f;
  static constexpr float kMaxFixedTimeStep = 0.05f;

  bool enableTrail = true;
  bool enableGrid = true;
  bool enableAutoclean = false;
  AutoCleanMode autocleanMode = AutoCleanMode::Smaller;
  platform::Ref<TrailController> trail;
  platform::Ref<platform::SceneObject> warpGrid;

  void SetEnableTrail(bool enabled);
  void SetEnableGrid(bool enabled);
  void SetEnableAutoclean(bool enabled) { enableAutoclean = enabled; }
  void SetAutocleanMode(AutoCleanMode mode) { autocleanMode = mode; }
  // Clamps to [0.01, 0.05] s and logs "Set Fixed TimeStep " with the step in force.
  void SetFixedTimeStep(float seconds);

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
};

}  // namespace accretion
