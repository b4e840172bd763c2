// Scrubbing the history from the time bar.
#include "ui/TimelineSlider.hpp"

#include "simulation/GravityManager.hpp"
#include "simulation/SandboxHistory.hpp"
#include "simulation/TimeControl.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace accretion {

// Keeps a slider and the sandbox history in step in both directions. Each update writes the
// history's span and shown index into the slider, while a value change from the slider restores
// the snapshot at that index and pauses time. m_syncing stops the first direction from setting off
// the second, and m_reportPending carries a scrub over to the update that finds the pointer
// released.
void TimelineSlider::onEnable() {
  if (platform::Slider* control = slider.get()) {
    control->setWholeNumbers(true);
    m_listener = control->onValueChanged.addListener(*this, &TimelineSlider::HandleValueChanged);
  }
}

void TimelineSlider::onDisable() {
  if (platform::Slider* control = slider.get()) control->onValueChanged.removeListener(m_listener);
  m_listener = 0;
}

void TimelineSlider::onUpdate() {
  platform::Slider* control = slider.get();
  const SandboxHistory* history = SandboxHistory::Instance();
  if (!control || !history) return;
  if (m_reportPending && !app().input().getMouseButton(0) && app().input().touchCount() == 0) {
    m_reportPending = false;
    const GravityManager* registry = GravityManager::Instance();
    const auto bodies = static_cast<int32_t>(registry ? registry->objects.size() : 0);
    app().analytics().customEvent("Rewind", {{"Bodies", bodies}});
  }
  // The span grows as the history records; the handle sits on the moment shown.
  const size_t count = history->size();
  // Indices start at 0, so 600 snapshots give a maximum of 599; the test for an empty history
  // keeps the unsigned count - 1 from wrapping.
  const float last = count > 0 ? static_cast<float>(count - 1) : 0.0f;
  const float shown = history->viewing() ? static_cast<float>(*history->viewing()) : last;
  // HandleValueChanged drops a change raised during these writes, which would otherwise count as a
  // scrub and pause time.
  m_syncing = true;
  if (control->maxValue() != last) control->setMaxValue(last);
  if (control->value() != shown) control->setValueWithoutNotify(shown);
  m_syncing = false;
}

void TimelineSlider::HandleValueChanged(float value) {
  if (m_syncing) return;
  ScrubTo(static_cast<int>(std::lround(value)));
}

void TimelineSlider::ScrubTo(int index) {
  SandboxHistory* history = SandboxHistory::Instance();
  if (!history || index < 0 || static_cast<size_t>(index) >= history->size()) return;
  // The last index while nothing is being viewed is the live state, so asking for it neither
  // restores nor pauses.
  const bool atNewest = !history->viewing() && static_cast<size_t>(index) + 1 == history->size();
  if (atNewest || history->viewing() == static_cast<size_t>(index)) return;
  history->viewAt(static_cast<size_t>(index));
  // After the restore, which puts back that moment's speed.
  if (TimeControl* time = TimeControl::Instance()) time->PauseTime();
  m_reportPending = true;
}

void TimelineSlider::describe(nlohmann::json& out) const {
  const platform::Slider* control = slider.get();
  out["value"] = control ? control->value() : 0.0f;
  out["maxValue"] = control ? control->maxValue() : 0.0f;
}

}  // namespace accretion
