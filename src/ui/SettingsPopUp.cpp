// Filling the settings controls and applying what the user changes.
#include "ui/SettingsPopUp.hpp"

#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "platform/math/Math.hpp"
#include "platform/core/SceneObject.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SceneSettings.hpp"

#include <cmath>
#include <cstdio>
#include <string>

namespace accretion {

// The listeners capture a Ref to the popup instead of `this` and resolve it on every event, so an
// event that arrives once the popup is gone finds null and does nothing. The step slider is not
// bound here, because onEnable and onDisable manage its listener with each opening and closing.
void SettingsPopUp::onCreate() {
  const platform::Ref<SettingsPopUp> self(*this);
  if (platform::Slider* slider = maxSlider.get()) {
    slider->onValueChanged.addListener([self](float) {
      if (SettingsPopUp* live = self.get()) live->ChangeMaxObjects();
    });
  }
  if (platform::Slider* slider = horizonSlider.get()) {
    slider->onValueChanged.addListener([self](float value) {
      if (SettingsPopUp* live = self.get()) live->OnValueHorizonChanged(value);
    });
  }
  // The toggles share one handler. Each listener hands over its own toggle's object, and Toggle
  // works out from it which setting to change.
  for (const platform::Ref<platform::Toggle>& toggle :
       {cleanTog, smallerTog, firstTog, lastTog, gridTog, trailTog, previewTog, readoutTog}) {
    platform::Toggle* live = toggle.get();
    if (!live) continue;
    const platform::Ref<platform::SceneObject> object(live->gameObject());
    live->onValueChanged.addListener([self, object](bool) {
      if (SettingsPopUp* popup = self.get()) popup->Toggle(object.get());
    });
  }
  // Only the mode toggles join the group, so choosing one replaces another. cleanTog stays outside
  // and switches independently of them.
  for (const platform::Ref<platform::Toggle>& mode : {smallerTog, firstTog, lastTog}) {
    if (platform::Toggle* live = mode.get()) live->setGroup(cleanGroup.get());
  }
}

void SettingsPopUp::onEnable() {
  InitMaxSlider();
  if (SceneSettings* settings = SceneSettings::Instance()) {
    if (platform::Toggle* clean = cleanTog.get()) clean->setIsOn(settings->enableAutoclean);
    // Called directly even though setIsOn may already have led here through Toggle: when cleanTog
    // shows the right value beforehand, no change is raised and the mode toggles would keep their
    // old state.
    if (settings->enableAutoclean) {
      EnableCleanToggles();
    } else {
      DisableCleanToggles();
    }
    if (platform::Toggle* grid = gridTog.get()) grid->setIsOn(settings->enableGrid);
    if (platform::Toggle* trail = trailTog.get()) trail->setIsOn(settings->enableTrail);
    if (platform::Toggle* preview = previewTog.get()) preview->setIsOn(settings->enablePathPreview);
    // The stored horizon is filled in even while the preview is off; the slider then shows it but
    // cannot be moved.
    if (platform::Slider* horizon = horizonSlider.get()) {
      horizon->setValue(settings->pathPreviewHorizon);
      horizon->interactable = settings->enablePathPreview;
    }
    showHorizon();
    if (platform::Toggle* readout = readoutTog.get()) readout->setIsOn(settings->enableConservedReadout);
  }
  // The step comes from the application's clock and not from SceneSettings, so this part also
  // works without settings. A step of 0.02 s puts the slider at 2.
  if (platform::Slider* step = fixedTimeSlider.get()) {
    step->setValue(app().time().fixedDeltaTime() * kSecondsToSlider);
    showFixedTime();
    // Listening starts after the fill, so opening applies and reports no step.
    m_fixedTimeListener = step->onValueChanged.addListener(*this, &SettingsPopUp::OnValueFixedTimeChanged);
  }
}

// Without the removal, each reopening would add another listener and one slider move would apply
// and report the step several times. The id goes back to 0 even if the slider is gone, since
// describe takes any other value as listening.
void SettingsPopUp::onDisable() {
  if (platform::Slider* step = fixedTimeSlider.get()) step->onValueChanged.removeListener(m_fixedTimeListener);
  m_fixedTimeListener = 0;
}

void SettingsPopUp::InitMaxSlider() {
  GravityManager* registry = GravityManager::Instance();
  // Read before the bounds move: a slider pushed into them reports a value of
  // its own, which ChangeMaxObjects would store as the limit.
  const int stored = registry ? registry->maxObjects : 0;
  if (platform::Slider* slider = maxSlider.get()) {
    slider->setMinValue(kMaxSliderMin);
    slider->setMaxValue(kMaxSliderMax);
  }
  if (platform::Text* caption = minObjects.get()) caption->setText(kMinCaption);
  if (platform::Text* caption = maxObjects.get()) caption->setText(kMaxCaption);
  if (!registry) return;
  // If setting the bounds moved the slider and so changed the limit, this puts the stored limit
  // back through the same listener.
  if (platform::Slider* slider = maxSlider.get()) slider->setValue(static_cast<float>(stored));
  if (platform::Text* current = currentMaxObjects.get()) current->setText(std::to_string(stored));
}

void SettingsPopUp::EnableCleanToggles() {
  SceneSettings* settings = SceneSettings::Instance();
  if (!settings) return;
  // Copied before the loop because setIsOn can raise a change that runs Toggle, which writes
  // autocleanMode. Every toggle is thus compared with the same mode: with First stored, only
  // firstTog is turned on.
  const AutoCleanMode mode = settings->autocleanMode;
  const std::pair<platform::Toggle*, AutoCleanMode> modes[] = {
      {smallerTog.get(), AutoCleanMode::Smaller}, {firstTog.get(), AutoCleanMode::First}, {lastTog.get(), AutoCleanMode::Last}};
  for (const auto& [toggle, shows] : modes) {
    if (!toggle) continue;
    toggle->setIsOn(mode == shows);
    toggle->interactable = true;
  }
}

void SettingsPopUp::DisableCleanToggles() {
  // A group that does not allow switching off refuses to turn its chosen
  // toggle off one by one; emptying it goes through the group.
  if (platform::ToggleGroup* group = cleanGroup.get()) group->setAllTogglesOff();
  // The loop also turns the toggles off when there is no group, and locks each of them against
  // use.
  for (const platform::Ref<platform::Toggle>& mode : {smallerTog, firstTog, lastTog}) {
    platform::Toggle* toggle = mode.get();
    if (!toggle) continue;
    toggle->setIsOn(false);
    toggle->interactable = false;
  }
}

void SettingsPopUp::OnValueFixedTimeChanged(float value) {
  const float step = value * kSliderToSeconds;
  if (SceneSettings* settings = SceneSettings::Instance()) settings->SetFixedTimeStep(step);
  app().analytics().customEvent("SetFixedTimeStep", {{"SetFixedTimeStep", step}});
  // Runs after the step is applied, because the label reads the clock and not the slider. It
  // therefore shows the step in force even where that differs from `value`.
  showFixedTime();
}

void SettingsPopUp::showFixedTime() {
  platform::Text* label = fixedTimeValue.get();
  if (!label) return;
  char text[24];
  std::snprintf(text, sizeof(text), "%.2f s", static_cast<double>(app().time().fixedDeltaTime()));
  label->setText(text);
}

void SettingsPopUp::OnValueHorizonChanged(float value) {
  if (SceneSettings* settings = SceneSettings::Instance()) settings->SetPathPreviewHorizon(value);
  // The label is rewritten from the stored setting, so it has to follow the setter.
  showHorizon();
}

void SettingsPopUp::showHorizon() {
  platform::Text* label = horizonValue.get();
  const SceneSettings* settings = SceneSettings::Instance();
  if (!label || !settings) return;
  char text[24];
  std::snprintf(text, sizeof(text), "%.0f s", static_cast<double>(settings->pathPreviewHorizon));
  label->setText(text);
}

void SettingsPopUp::ChangeMaxObjects() {
  platform::Slider* slider = maxSlider.get();
  GravityManager* registry = GravityManager::Instance();
  if (!slider || !registry) return;
  // Clamped as floats, so a slider with a wide range never overflows the cast.
  const float count = static_cast<float>(registry->objects.size());
  // The number of existing bodies is the lower bound. With 12 bodies, a slider at 57.8 gives 57;
  // with 40 bodies, a slider at 10 gives 40, so the caption can differ from the slider's position.
  const int limit = static_cast<int>(
      platform::clampMinFirst(std::floor(slider->value()), count, static_cast<float>(kMaxObjectsLimit)));
  registry->ChangeMaxObjects(limit);
  if (platform::Text* current = currentMaxObjects.get()) {
    current->setText(std::to_string(limit));
    // The limit's share of 250 picks the colour: 40 evaluates the gradient at 0.16, and 250 at its
    // end, 1.
    current->color = colorByMaxObjects.evaluate(static_cast<float>(limit) / kColorDivisor);
  }
  app().analytics().customEvent("ChangeMaxObjects", {{"New Max Objects", static_cast<int32_t>(limit)}});
}

void SettingsPopUp::Toggle(platform::SceneObject* toggleObject) {
  // A null object, such as one destroyed before its event arrived, or an object without a Toggle
  // component ends here.
  platform::Toggle* toggle = toggleObject ? toggleObject->getComponent<platform::Toggle>() : nullptr;
  if (!toggle) return;
  SceneSettings* settings = SceneSettings::Instance();
  if (!settings) return;
  const bool state = toggle->isOn();
  if (toggle == cleanTog.get()) {
    settings->SetEnableAutoclean(state);
    if (state) {
      EnableCleanToggles();
    } else {
      DisableCleanToggles();
    }
  } else if (toggle == smallerTog.get()) {
    settings->SetAutocleanMode(AutoCleanMode::Smaller);
  } else if (toggle == firstTog.get()) {
    settings->SetAutocleanMode(AutoCleanMode::First);
  } else if (toggle == lastTog.get()) {
    settings->SetAutocleanMode(AutoCleanMode::Last);
  } else if (toggle == trailTog.get()) {
    settings->SetEnableTrail(state);
  } else if (toggle == gridTog.get()) {
    settings->SetEnableGrid(state);
    app().analytics().customEvent("SetEnableGrid", {{"EnableGrid", state}});
  } else if (toggle == previewTog.get()) {
    settings->SetEnablePathPreview(state);
    // Keeps the rule onEnable applies on opening: the horizon can be changed only while the
    // preview is on.
    if (platform::Slider* horizon = horizonSlider.get()) horizon->interactable = state;
  } else if (toggle == readoutTog.get()) {
    settings->SetEnableConservedReadout(state);
  }
}

void SettingsPopUp::describe(nlohmann::json& out) const {
  // Dumps the caption as displayed, not the registry's limit, and JSON null when there is no
  // caption.
  const platform::Text* current = currentMaxObjects.get();
  out["currentMaxObjects"] = current ? nlohmann::json(current->text()) : nlohmann::json(nullptr);
  out["listensToFixedTime"] = m_fixedTimeListener != 0;
}

}  // namespace accretion
