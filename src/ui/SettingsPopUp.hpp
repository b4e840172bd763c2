// The settings popup: the body limit (slider, caption coloured by the limit),
// the physics step (slider in hundredths of a second), automatic clean-up and
// its mode, the grid and the trail, the path preview of a launch and how far
// ahead it looks (a slider in whole seconds, usable while the preview is on),
// and the readout of conserved quantities.
//
// Each time the popup opens (its object becomes active) it fills the controls
// from the registry and SceneSettings, then starts listening to the step
// slider (so opening neither applies nor reports a step); closing stops that.
// The other bindings (no scene editor makes them) are made once, in onCreate:
// the limit slider to ChangeMaxObjects and each toggle to Toggle(its object).
// The toolkit raises change listeners only on real value changes: refilling a
// control with the value it already shows reports nothing, while filling in
// a changed value runs its binding (reopening after the grid was switched
// elsewhere re-applies the grid setting and reports it). The same holds for
// the slider's bounds: the popup reads the stored limit before setting them,
// so that a slider that is not yet authored with the range [10, 250] ends on
// the stored limit, although it then reports the limit on its way there.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Gradient.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "platform/ui/UiEvent.hpp"

namespace accretion {

class SettingsPopUp final : public platform::Component {
  ACCRETION_COMPONENT(SettingsPopUp)

 public:
  static constexpr float kMaxSliderMin = 10.0f;
  static constexpr float kMaxSliderMax = 250.0f;
  static constexpr const char* kMinCaption = "10";
  static constexpr const char* kMaxCaption = "250";
  static constexpr int kMaxObjectsLimit = 250;
  static constexpr float kColorDivisor = 250.0f;
  static constexpr float kSliderToSeconds = 0.01f;
  static constexpr float kSecondsToSlider = 100.0f;

  platform::Ref<platform::Text> currentMaxObjects;
  platform::Ref<platform::Text> minObjects;
  platform::Ref<platform::Text> maxObjects;
  platform::Ref<platform::Slider> maxSlider;
  platform::Ref<platform::Slider> fixedTimeSlider;
  // The step in force, as "0.02 s", beside its slider.
  platform::Ref<platform::Text> fixedTimeValue;
  platform::Ref<platform::ToggleGroup> cleanGroup;
  platform::Ref<platform::Toggle> cleanTog;
  platform::Ref<platform::Toggle> smallerTog;
  platform::Ref<platform::Toggle> firstTog;
  platform::Ref<platform::Toggle> lastTog;
  platform::Ref<platform::Toggle> gridTog;
  platform::Ref<platform::Toggle> trailTog;
  platform::Ref<platform::Toggle> previewTog;
  platform::Ref<platform::Slider> horizonSlider;
  // The horizon in force, as "20 s", beside its slider.
  platform::Ref<platform::Text> horizonValue;
  platform::Ref<platform::Toggle> readoutTog;
  platform::Gradient colorByMaxObjects;

  // Bounds and captions of the limit slider, and the stored limit on it.
  void InitMaxSlider();
  // The mode toggles show the stored mode and can be used.
  void EnableCleanToggles();
  // The mode toggles are all off and cannot be used.
  void DisableCleanToggles();
  // Slider value in hundredths of a second; reports the step asked for
  // (SceneSettings clamps the one it applies).
  void OnValueFixedTimeChanged(float value);
  // The slider's whole value, kept between the number of bodies and 250,
  // becomes the limit; shown, coloured and reported. The slider is left as is.
  void ChangeMaxObjects();
  // Slider value in seconds of game time ahead.
  void OnValueHorizonChanged(float value);
  // Applies the toggle on `toggleObject` (one of the popup's; others do nothing).
  void Toggle(platform::SceneObject* toggleObject);

  void describe(nlohmann::json& out) const override;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void showFixedTime();
  void showHorizon();

  platform::ListenerId m_fixedTimeListener = 0;
};

}  // namespace accretion
