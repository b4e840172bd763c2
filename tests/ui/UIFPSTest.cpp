// The frame-rate label: its decimals, its colour, the text before any usable
// sample, paused frames left out, and the interval counted in game time.
#include "support/TestApp.hpp"

#include "platform/ui/RectTransform.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Text.hpp"
#include "ui/UIFPS.hpp"

#include <gtest/gtest.h>

#include <string>

namespace accretion {
namespace {

using testing_support::TestApp;

// Frames of 1/32 s: exactly representable, so every sample is exactly 32.
struct Meter {
  TestApp test{[](platform::Scene& scene) {
    platform::SceneObject& object = platform::RectTransform::create(scene, "fps").gameObject();
    auto& meter = object.addComponent<UIFPS>();
    meter.textUI = object.addComponent<platform::Text>();
    meter.colors = platform::Gradient::twoColor({0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  }};
  UIFPS& meter = *test.scene().findObjectOfType<UIFPS>();

  Meter() { test.backend().setFrameSeconds(1.0 / 32.0); }
  std::string label() const { return meter.textUI->text(); }
};

TEST(UIFPSTest, TheRateIsShownWithTheDecimalsClampedToZeroToTen) {
  struct Case {
    int decimals;
    const char* text;
  };
  const Case cases[] = {{3, "32.000 fps"}, {15, "32.0000000000 fps"}, {-2, "32 fps"}};
  for (const Case& c : cases) {
    Meter m;
    m.meter.nbDecimal = c.decimals;
    m.test.frames(20);  // the first interval ends after 0.5 s
    EXPECT_EQ(m.label(), c.text);
    EXPECT_EQ(m.meter.textUI->color, m.meter.colors.evaluate(32.0f / 60.0f));
  }
}

TEST(UIFPSTest, WithoutUpdateColorTheLabelKeepsItsColour) {
  Meter m;
  m.meter.updateColor = false;
  m.meter.textUI->color = {1.0f, 0.0f, 0.0f, 1.0f};
  m.test.frames(20);
  EXPECT_EQ(m.label(), "32.0 fps");
  EXPECT_EQ(m.meter.textUI->color, (platform::Color{1.0f, 0.0f, 0.0f, 1.0f}));
}

TEST(UIFPSTest, PausedFramesNeitherShowNorSpoilTheRate) {
  Meter m;
  m.test.frame();
  EXPECT_EQ(m.label(), "-- fps") << "no sample before the first frame";
  m.test.frames(5);
  m.test.app().time().setTimeScale(0.0f);
  m.test.frames(40);
  EXPECT_EQ(m.label(), "-- fps") << "the interval is game time: nothing is shown while paused";
  m.test.app().time().setTimeScale(1.0f);
  m.test.frames(20);
  EXPECT_EQ(m.label(), "32.0 fps");
}

TEST(UIFPSTest, AFasterGameRefreshesSoonerInRealTime) {
  Meter m;
  m.test.app().time().setTimeScale(4.0f);
  m.test.frames(6);  // 0.75 s of game time in 6 real frames
  EXPECT_EQ(m.label(), "32.0 fps") << "the rate is of real frames, whatever the time scale";
}

}  // namespace
}  // namespace accretion
