// Time scale transitions and the time buttons' markers.
#include "simulation/TimeControl.hpp"

#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"

namespace accretion {

// Sets the application's time scale and lights the marker that goes with it. Going to pause,
// normal speed or fast-forward switches the markers first and then writes the scale; pause and
// normal also reset the fast-forward index, so the next fast-forward begins at 2x. Destroying the
// component puts the scale back to 1.
void TimeControl::onCreate() {
  fastForwards = {2.0f, 4.0f, 8.0f, 12.0f};
  SelectThis(selectedStart.get());
}

// A null marker, or one not in the list, turns every icon off.
void TimeControl::SelectThis(platform::SceneObject* marker) {
  for (const auto& icon : selectedIcons) {
    if (platform::SceneObject* object = icon.get()) object->setActive(object == marker);
  }
}

void TimeControl::DeselectAll() {
  for (const auto& icon : selectedIcons) {
    if (platform::SceneObject* object = icon.get()) object->setActive(false);
  }
}

void TimeControl::PauseTime() {
  platform::Time& time = app().time();
  if (time.timeScale() <= 0.0f) return;
  SelectThis(selectedPause.get());
  time.setTimeScale(0.0f);
  currentFastForward = 0;
}

void TimeControl::ResetTime() {
  SelectThis(selectedNormal.get());
  app().time().setTimeScale(1.0f);
  currentFastForward = 0;
}

void TimeControl::NextFastForward() {
  SelectThis(selectedFwd.get());
  app().time().setTimeScale(fastForwards[static_cast<size_t>(currentFastForward)]);
  // The index names the level of the next press: repeated presses give 2, 4, 8, 12 and then 2
  // again, and wrapping keeps the lookup above in range.
  if (++currentFastForward >= static_cast<int>(fastForwards.size())) currentFastForward = 0;
}

void TimeControl::onApplicationPause(bool paused) {
  // Back from the background the simulation stays paused until the user picks a speed.
  if (paused) PauseTime();
}

void TimeControl::onDestroy() { app().time().setTimeScale(1.0f); }

void TimeControl::describe(nlohmann::json& out) const {
  out["currentFastForward"] = currentFastForward;
  nlohmann::json shown = nullptr;
  for (const auto& icon : selectedIcons) {
    if (const platform::SceneObject* object = icon.get(); object && object->activeSelf()) shown = object->name();
  }
  out["shownMarker"] = shown;
}

}  // namespace accretion
