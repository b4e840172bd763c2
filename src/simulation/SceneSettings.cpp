// Applying the run switches.
#include "simulation/SceneSettings.hpp"

#include "appearance/TrailController.hpp"
#include "foundation/EventManager.hpp"
#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "platform/math/FloatText.hpp"

#include <algorithm>
#include <cmath>

namespace accretion {

// Start-up sends the field values through the setters, because the fields alone reach neither the
// trail controller, the grid object nor the grid's listeners.
void SceneSettings::onStart() {
  SetEnableTrail(enableTrail);
  SetEnableGrid(enableGrid);
  SetFixedTimeStep(0.01f);
}

void SceneSettings::SetEnableTrail(bool enabled) {
  enableTrail = enabled;
  if (TrailController* controller = trail.get()) {
    if (enabled) {
      controller->Enable();
    } else {
      controller->Disable();
    }
  }
}

void SceneSettings::SetEnableGrid(bool enabled) {
  enableGrid = enabled;
  // The reference may be empty; the event below is raised either way, so listeners still follow
  // the switch.
  if (platform::SceneObject* grid = warpGrid.get()) grid->setActive(enabled);
  if (enabled) {
    EventManager::TriggerOnGridEnabled();
  } else {
    EventManager::TriggerOnGridDisabled();
  }
}

void SceneSettings::SetFixedTimeStep(float seconds) {
  platform::Time& time = app().time();
  time.setFixedDeltaTime(std::clamp(seconds, kMinFixedTimeStep, kMaxFixedTimeStep));
  // The step is read back from the clock after clamping, so a request for 0.2 s is logged as 0.05.
  app().log().info("Set Fixed TimeStep " + platform::defaultFloatText(time.fixedDeltaTime()));
}

void SceneSettings::SetPathPreviewHorizon(float seconds) {
  // This test must come before the clamp: every comparison with NaN is false, so std::clamp would
  // hand it through. An infinite value needs no test, as it ends at a bound.
  if (std::isnan(seconds)) return;
  pathPreviewHorizon = std::clamp(seconds, kMinPreviewHorizon, kMaxPreviewHorizon);
}

void SceneSettings::describe(nlohmann::json& out) const {
  out["enableTrail"] = enableTrail;
  out["enableGrid"] = enableGrid;
  out["enableAutoclean"] = enableAutoclean;
  out["autocleanMode"] = static_cast<int>(autocleanMode);
  out["enablePathPreview"] = enablePathPreview;
  out["pathPreviewHorizon"] = platform::jsonValue(pathPreviewHorizon);
  out["enableConservedReadout"] = enableConservedReadout;
}

}  // namespace accretion
