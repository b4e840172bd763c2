// The user's run switches (trail, grid, automatic clean-up and its mode, the
// path preview and its horizon, the readout of conserved quantities) and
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
  // The predicted path of the body being launched, and how far ahead it looks
  // in seconds of game time.
  static constexpr float kMinPreviewHorizon = 5.0f;
  static constexpr float kMaxPreviewHorizon = 60.0f;
  bool enablePathPreview = true;
  float pathPreviewHorizon = 20.0f;
  // The panel of total momentum and energy.
  bool enableConservedReadout = false;
  platform::Ref<TrailController> trail;
  platform::Ref<platform::SceneObject> warpGrid;

  void SetEnableTrail(bool enabled);
  void SetEnableGrid(bool enabled);
  void SetEnableAutoclean(bool enabled) { enableAutoclean = enabled; }
  void SetAutocleanMode(AutoCleanMode mode) { autocleanMode = mode; }
  void SetEnablePathPreview(bool enabled) { enablePathPreview = enabled; }
  // Clamped to [5, 60] s; a value that is not a number is ignored.
  void SetPathPreviewHorizon(float seconds);
  void SetEnableConservedReadout(bool enabled) { enableConservedReadout = enabled; }
  // Clamps to [0.01, 0.05] s and logs "Set Fixed TimeStep " with the step in force.
  void SetFixedTimeStep(float seconds);

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
};

}  // namespace accretion
