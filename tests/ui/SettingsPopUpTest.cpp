// The settings popup over a registry and the run switches: what opening
// fills in, the body limit, the physics step, clean-up and its mode, grid
// and trail, the path preview and its horizon, the readout, and what each
// change reports.
#include "support/TestApp.hpp"

#include "platform/core/Analytics.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SceneSettings.hpp"
#include "ui/SettingsPopUp.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace accretion {
namespace {

using platform::Scene;
using platform::SceneObject;
using platform::Toggle;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TestApp;

// Builds a small scene with the run switches, a registry and a closed popup wired to its controls,
// then acts as the user who opens it, moves sliders and presses toggles. Tests work on a fresh
// Settings fixture, so stored values and recorded events do not carry over between them. Results
// are read from three sides: the stored settings and registry, the state of the controls, and the
// analytics events. Where an exact list of events is expected, the recorder is cleared just before
// the action under test.
platform::Transform* under(SceneObject& object) { return &object.transform(); }

// The toggle's graphic is an Image on a child object, named after the toggle with "Check" added.
Toggle& makeToggle(Scene& scene, const std::string& name, platform::Transform* parent) {
  SceneObject& object = platform::RectTransform::create(scene, name, parent).gameObject();
  auto& toggle = object.addComponent<Toggle>();
  toggle.graphic = &platform::RectTransform::create(scene, name + "Check", &object.transform()).gameObject().addComponent<platform::Image>();
  return toggle;
}

// The bounds are set before the popup is handed the slider, so the popup does not hear these
// changes.
platform::Slider& makeSlider(Scene& scene, const std::string& name, platform::Transform* parent, float min, float max) {
  auto& slider = platform::RectTransform::create(scene, name, parent).gameObject().addComponent<platform::Slider>();
  slider.setMinValue(min);
  slider.setMaxValue(max);
  return slider;
}

platform::Text& makeText(Scene& scene, const std::string& name, platform::Transform* parent) {
  return platform::RectTransform::create(scene, name, parent).gameObject().addComponent<platform::Text>();
}

// The popup as the main scene builds it: closed, its controls inside, the
// limit slider authored on [10, 250] and the step slider on [1, 10].
void buildSettings(Scene& scene) {
  auto& settings = scene.createObject("sceneSettings").addComponent<SceneSettings>();
  // A bare object is enough for the grid, since the tests only look at whether it is active.
  settings.warpGrid = scene.createObject("warpGrid");
  scene.createObject("gravityManager").addComponent<GravityManager>().maxObjects = 0;  // no start-up system
  SceneObject& popup = platform::RectTransform::create(scene, "settingsPopUp").gameObject();
  auto& panel = popup.addComponent<SettingsPopUp>();
  panel.currentMaxObjects = makeText(scene, "currentMaxObjects", under(popup));
  panel.minObjects = makeText(scene, "minObjects", under(popup));
  panel.maxObjects = makeText(scene, "maxObjects", under(popup));
  panel.maxSlider = makeSlider(scene, "maxSlider", under(popup), 10.0f, 250.0f);
  panel.fixedTimeSlider = makeSlider(scene, "fixedTimeSlider", under(popup), 1.0f, 10.0f);
  // No toggle joins the group in this function, though the tests expect one chosen mode at a time.
  panel.cleanGroup = &platform::RectTransform::create(scene, "cleanGroup", under(popup)).gameObject().addComponent<platform::ToggleGroup>();
  panel.cleanTog = makeToggle(scene, "cleanTog", under(popup));
  panel.smallerTog = makeToggle(scene, "smallerTog", under(popup));
  panel.firstTog = makeToggle(scene, "firstTog", under(popup));
  panel.lastTog = makeToggle(scene, "lastTog", under(popup));
  panel.gridTog = makeToggle(scene, "gridTog", under(popup));
  panel.trailTog = makeToggle(scene, "trailTog", under(popup));
  panel.previewTog = makeToggle(scene, "previewTog", under(popup));
  panel.horizonSlider = makeSlider(scene, "horizonSlider", under(popup), 5.0f, 60.0f);
  panel.horizonValue = makeText(scene, "horizonValue", under(popup));
  panel.readoutTog = makeToggle(scene, "readoutTog", under(popup));
  // Black to white, so that different limits give different label colours.
  panel.colorByMaxObjects = platform::Gradient::twoColor({0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  // Closing comes last, so every control is wired before a test opens the popup.
  popup.setActive(false);
}

// The application must stay the first member: members are initialised in the order they are
// declared, and the three references below are looked up in its scene.
struct Settings {
  TestApp test{buildSettings};
  SceneSettings& settings = *test.scene().findObjectOfType<SceneSettings>();
  GravityManager& registry = *test.scene().findObjectOfType<GravityManager>();
  // The popup is closed at this point, so the search has to include inactive objects.
  SettingsPopUp& popup = *test.scene().findObjectsOfType<SettingsPopUp>(true).front();

  // The first frame runs while the limit is still the 0 set by buildSettings, which keeps the
  // start-up system away. Only then does the limit become 100, so setting it earlier would change
  // what the registry starts with.
  Settings() {
    test.frame();
    registry.maxObjects = 100;
  }
  void open() { popup.gameObject().setActive(true); }
  void close() { popup.gameObject().setActive(false); }
  // Reopens and forgets what was reported so far.
  void openQuietly() {
    open();
    test.analytics().clear();
  }
  std::vector<std::string> events() { return test.analytics().names(); }
  // Needs at least one recorded event that has a parameter; the tests compare the event names
  // before they call this.
  const platform::AnalyticsParam& lastParam() { return test.analytics().events().back().params.at(0); }
  // The order is smaller, first, last, here and in modesInteractable, and the expected lists in
  // the tests follow it.
  std::vector<bool> modes() const { return {popup.smallerTog->isOn(), popup.firstTog->isOn(), popup.lastTog->isOn()}; }
  std::vector<bool> modesInteractable() const {
    return {popup.smallerTog->interactable, popup.firstTog->interactable, popup.lastTog->interactable};
  }
};

TEST(SettingsPopUpTest, OpeningFillsTheControlsFromTheStoredSettings) {
  Settings s;
  // The settings are changed before opening, because opening is what copies them into the
  // controls.
  s.registry.maxObjects = 120;
  s.settings.enableAutoclean = true;
  s.settings.autocleanMode = AutoCleanMode::First;
  s.settings.enableTrail = false;
  s.settings.SetFixedTimeStep(0.02f);
  s.open();
  EXPECT_EQ(s.popup.maxSlider->minValue(), 10.0f);
  EXPECT_EQ(s.popup.maxSlider->maxValue(), 250.0f);
  EXPECT_EQ(s.popup.minObjects->text(), "10");
  EXPECT_EQ(s.popup.maxObjects->text(), "250");
  EXPECT_EQ(s.popup.maxSlider->value(), 120.0f);
  EXPECT_EQ(s.popup.currentMaxObjects->text(), "120");
  // Filling the slider must not write a different limit back to the registry.
  EXPECT_EQ(s.registry.maxObjects, 120);
  EXPECT_TRUE(s.popup.cleanTog->isOn());
  EXPECT_EQ(s.modes(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(s.modesInteractable(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(s.settings.autocleanMode, AutoCleanMode::First);
  EXPECT_TRUE(s.popup.gridTog->isOn());
  EXPECT_FALSE(s.popup.trailTog->isOn());
  // The slider counts hundredths of a second, so a step of 0.02 shows as 2.
  EXPECT_FLOAT_EQ(s.popup.fixedTimeSlider->value(), 2.0f);
  EXPECT_FLOAT_EQ(s.test.app().time().fixedDeltaTime(), 0.02f) << "opening applies no step";
  // Opening may report other events here; only the step event is ruled out.
  for (const std::string& name : s.events()) EXPECT_NE(name, "SetFixedTimeStep");
}

TEST(SettingsPopUpTest, ALimitSliderWithoutAuthoredBoundsStillEndsOnTheStoredLimit) {
  Settings s;
  s.registry.maxObjects = 120;
  // With a range of 0 to 1 the slider cannot hold 120, so opening has to widen it first. Moving
  // the bounds can move the value too, and that passing value must not replace the stored limit.
  s.popup.maxSlider->setMinValue(0.0f);
  s.popup.maxSlider->setMaxValue(1.0f);
  s.open();
  EXPECT_EQ(s.registry.maxObjects, 120) << "the bounds pushed the slider to 10 on the way";
  EXPECT_EQ(s.popup.maxSlider->value(), 120.0f);
  EXPECT_EQ(s.popup.currentMaxObjects->text(), "120");
}

TEST(SettingsPopUpTest, TheLimitIsTheSlidersWholeValueKeptBetweenTheBodyCountAnd250) {
  struct Case {
    int bodies;
    float slider;
    int limit;
  };
  // With 40 bodies a request for 20 gives 40, as the limit cannot fall below the count. 57.9 is
  // cut to 57, not rounded to 58, and 300 is held at 250.
  const Case cases[] = {{40, 20.0f, 40}, {0, 57.9f, 57}, {3, 300.0f, 250}};
  for (const Case& c : cases) {
    Settings s;
    for (int i = 0; i < c.bodies; ++i) {
      auto& body = s.test.scene().createObject("body").addComponent<GravityForce>();
      // The bodies are switched off and put straight into the registry's list, because only their
      // number matters to the limit.
      body.setEnabled(false);
      s.registry.objects.push_back(body);
    }
    s.openQuietly();
    // This has to follow opening and precede the new value: with the maximum still at 250, the
    // request for 300 would be clamped by the slider itself. The current value of 100 stays inside
    // the wider range, so no extra event is expected.
    s.popup.maxSlider->setMaxValue(400.0f);  // room to ask for more than 250
    s.popup.maxSlider->setValue(c.slider);
    EXPECT_EQ(s.registry.maxObjects, c.limit) << c.slider;
    EXPECT_EQ(s.popup.currentMaxObjects->text(), std::to_string(c.limit));
    // The colour is taken at the limit's share of 250: a limit of 40 gives 0.16 and 250 gives 1.
    EXPECT_EQ(s.popup.currentMaxObjects->color, s.popup.colorByMaxObjects.evaluate(static_cast<float>(c.limit) / 250.0f));
    EXPECT_FLOAT_EQ(s.popup.maxSlider->value(), c.slider) << "the slider is not moved back";
    EXPECT_THAT(s.events(), ElementsAre("ChangeMaxObjects"));
    EXPECT_EQ(s.lastParam().key, "New Max Objects");
    // The value must be held as a 32-bit integer; the same number held as a float would not
    // compare equal.
    EXPECT_EQ(s.lastParam().value, platform::AnalyticsValue(int32_t{c.limit}));
  }
}

TEST(SettingsPopUpTest, TheStepSliderSetsHundredthsAndReportsTheStepAskedFor) {
  struct Case {
    float slider;
    float applied;
    float reported;
  };
  // A slider at 3 applies and reports 0.03. At 8 the applied step stops at 0.05, while the report
  // still carries the 0.08 asked for.
  const Case cases[] = {{3.0f, 0.03f, 0.03f}, {8.0f, 0.05f, 0.08f}};
  for (const Case& c : cases) {
    Settings s;
    s.openQuietly();
    s.popup.fixedTimeSlider->setValue(c.slider);
    EXPECT_FLOAT_EQ(s.test.app().time().fixedDeltaTime(), c.applied);
    EXPECT_THAT(s.events(), ElementsAre("SetFixedTimeStep"));
    EXPECT_EQ(s.lastParam().key, "SetFixedTimeStep");
    // Stops the test here if the value is of another type, since std::get would throw on the next
    // line.
    ASSERT_TRUE(std::holds_alternative<float>(s.lastParam().value));
    EXPECT_FLOAT_EQ(std::get<float>(s.lastParam().value), c.reported);

    s.close();
    s.test.analytics().clear();
    // 4 differs from both case values, so the slider really changes and a popup still listening
    // would report it.
    s.popup.fixedTimeSlider->setValue(4.0f);
    EXPECT_THAT(s.events(), IsEmpty()) << "a closed popup does not listen to the step";
  }
}

TEST(SettingsPopUpTest, SwitchingCleanUpOffEmptiesTheModesAndOnAgainShowsTheStoredOne) {
  Settings s;
  s.settings.enableAutoclean = true;
  s.settings.autocleanMode = AutoCleanMode::Last;
  s.open();
  // The first press switches clean-up off. The mode toggles then show nothing, but the stored mode
  // stays Last, and that is what lets the second press bring back the third toggle.
  s.popup.cleanTog->press();
  EXPECT_FALSE(s.settings.enableAutoclean);
  EXPECT_EQ(s.modes(), (std::vector<bool>{false, false, false})) << "the group's chosen toggle goes off too";
  EXPECT_EQ(s.modesInteractable(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(s.settings.autocleanMode, AutoCleanMode::Last);

  s.popup.cleanTog->press();
  EXPECT_TRUE(s.settings.enableAutoclean);
  EXPECT_EQ(s.modes(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(s.modesInteractable(), (std::vector<bool>{true, true, true}));

  // Choosing another mode must both store it and switch the previous toggle off.
  s.popup.firstTog->press();
  EXPECT_EQ(s.settings.autocleanMode, AutoCleanMode::First);
  EXPECT_EQ(s.modes(), (std::vector<bool>{false, true, false}));
}

TEST(SettingsPopUpTest, TheGridToggleSwitchesAndReportsTheGridAndTheTrailToggleReportsNothing) {
  Settings s;
  s.openQuietly();
  // The grid starts switched on, so one press turns it off in the setting, in the scene object and
  // in the report.
  s.popup.gridTog->press();
  EXPECT_FALSE(s.settings.enableGrid);
  EXPECT_FALSE(s.settings.warpGrid->activeSelf());
  EXPECT_THAT(s.events(), ElementsAre("SetEnableGrid"));
  EXPECT_EQ(s.lastParam().key, "EnableGrid");
  EXPECT_EQ(s.lastParam().value, platform::AnalyticsValue(false));

  // The grid event has to go first, or the check that the trail reports nothing would find it.
  s.test.analytics().clear();
  s.popup.trailTog->press();
  EXPECT_FALSE(s.settings.enableTrail);
  EXPECT_THAT(s.events(), IsEmpty());
}

TEST(SettingsPopUpTest, ThePreviewSwitchGatesItsHorizonSliderAndTheReadoutHasItsSwitch) {
  Settings s;
  // Both values are stored before opening, so the checks below show them being read rather than
  // the controls' own starting values.
  s.settings.SetEnablePathPreview(false);
  s.settings.SetPathPreviewHorizon(45.0f);
  s.openQuietly();
  EXPECT_FALSE(s.popup.previewTog->isOn());
  EXPECT_FLOAT_EQ(s.popup.horizonSlider->value(), 45.0f);
  EXPECT_EQ(s.popup.horizonValue->text(), "45 s");
  EXPECT_FALSE(s.popup.horizonSlider->interactable) << "a horizon for a preview that is off";
  EXPECT_FALSE(s.popup.readoutTog->isOn()) << "the readout starts off";

  s.popup.previewTog->press();
  EXPECT_TRUE(s.settings.enablePathPreview);
  EXPECT_TRUE(s.popup.horizonSlider->interactable);
  // 12 lies inside the slider's range of 5 to 60, so it arrives unclamped in the setting and in
  // the label.
  s.popup.horizonSlider->setValue(12.0f);
  EXPECT_EQ(s.settings.pathPreviewHorizon, 12.0f);
  EXPECT_EQ(s.popup.horizonValue->text(), "12 s");

  s.popup.readoutTog->press();
  EXPECT_TRUE(s.settings.enableConservedReadout);
  s.popup.readoutTog->press();
  EXPECT_FALSE(s.settings.enableConservedReadout);
  EXPECT_THAT(s.events(), IsEmpty()) << "these switches report nothing";

  // Reopening fills the controls again, so the switch and the horizon must come back as the user
  // left them.
  s.close();
  s.open();
  EXPECT_TRUE(s.popup.previewTog->isOn());
  EXPECT_FLOAT_EQ(s.popup.horizonSlider->value(), 12.0f);
}

TEST(SettingsPopUpTest, ReopeningReportsOnlyWhatChangedWhileClosed) {
  Settings s;
  // The first opening brings the controls in line with the settings, so the second has nothing to
  // change.
  s.open();
  s.close();
  s.test.analytics().clear();
  s.open();
  EXPECT_THAT(s.events(), IsEmpty()) << "refilling the values the controls show reports nothing";

  s.close();
  s.settings.SetEnableGrid(false);
  // Cleared after the setting is changed, so that only what opening itself reports is counted. The
  // toggle still shows the grid on, and filling it with off is a real change, which gives the one
  // event.
  s.test.analytics().clear();
  s.open();
  EXPECT_FALSE(s.popup.gridTog->isOn());
  EXPECT_THAT(s.events(), ElementsAre("SetEnableGrid")) << "a changed value runs its binding";
}

}  // namespace
}  // namespace accretion
