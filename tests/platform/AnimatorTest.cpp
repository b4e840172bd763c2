// The Animator: parameters, transition timing, interruptions and panels.
//
// Parameters by name and hash, transition timing on unscaled time, interrupted
// transitions, the panel controller and what a closed panel shows and takes.
#include "UiTestScene.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Text.hpp"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::AnimationCurve;
using platform::Animator;
using platform::AnimatorController;
using platform::CanvasGroup;
using platform::Image;
using platform::PanelAnimation;
using platform::RectTransform;
using platform::Vec2;
using testing_support::TestApp;

namespace {

// A pixel canvas with a 200 x 100 panel at (100, 100) holding a button, the
// panel animated by the panel controller (60 frames per second).
struct PanelScene {
  // Members initialise in declaration order, so test has to stay first: the references below are
  // all taken from its scene, and panel needs canvas before it.
  TestApp test;
  platform::Canvas& canvas = ui_test::pixelCanvas(test.scene());
  platform::EventSystem& events = ui_test::eventSystem(test.scene());
  RectTransform& panel = ui_test::box(test.scene(), "Panel", &canvas.transform(), {100, 100}, {200, 100});
  Animator& animator = panel.gameObject().addComponent<Animator>();
  int clicks = 0;

  // Tests that pass no animation count on the default being a 0.25 s fade with a 60 pixel drop,
  // which is 15 frames at 60 per second.
  explicit PanelScene(PanelAnimation animation = {}) {
    panel.gameObject().addComponent<Image>();
    auto& button = ui_test::box(test.scene(), "Close", &panel.transform(), {0, 0}, {50, 50});
    button.gameObject().addComponent<Image>();
    // The listener captures this, so clicks are counted in the very PanelScene that was built; a
    // copy of it would not see them.
    button.gameObject().addComponent<platform::Button>().onClick.addListener([this] { ++clicks; });
    animator.setController(platform::makePanelController(animation));
  }

  // The constructor adds no CanvasGroup of its own, so the animated panel must have one by the
  // time this is called.
  float alpha() { return panel.gameObject().getComponent<CanvasGroup>()->alpha; }
};

}  // namespace

TEST(AnimatorTest, APanelStartsClosedAndHiddenAndTakesNoClicks) {
  PanelScene s({.closedOffset = {0, -60}, .fade = true, .closedScale = 1, .duration = 0.25f});
  // No frame has been run yet, so the state, the alpha and the offset must already be applied by
  // setController.
  EXPECT_EQ(s.animator.currentStateName(), "Closed");
  EXPECT_FALSE(s.animator.isInTransition());
  EXPECT_FLOAT_EQ(s.alpha(), 0) << "hidden before the first frame";
  EXPECT_EQ(s.panel.animatedOffset(), Vec2(0, -60));
  // Open, the button covers (100, 100) to (150, 150); the closed offset of -60 shifts it to y 40
  // to 90. One click goes to each place, so neither the shifted nor the resting position may take
  // it.
  ui_test::Pointer pointer(s.test);
  pointer.click({120, 60});  // where the button shows once the closed panel's offset applies
  pointer.click({120, 120});
  EXPECT_EQ(s.clicks, 0);
  std::vector<platform::UiDrawItem> items;
  s.canvas.collectDrawItems(items);
  EXPECT_TRUE(items.empty()) << "nothing of a transparent panel is drawn";
}

TEST(AnimatorTest, OpeningTakesTheTransitionsDurationAndThenSwitchesTheState) {
  PanelScene s;
  s.test.app().time().setTimeScale(0.0f);  // a paused simulation does not stop the interface
  s.animator.setBool("Open", true);
  // The frame that notices the parameter also advances the transition by 1/60 s, so this one and
  // the six below make 7 of 15.
  s.test.frame();
  EXPECT_TRUE(s.animator.isInTransition());
  EXPECT_EQ(s.animator.currentStateName(), "Closed") << "the state name switches only at completion";
  EXPECT_EQ(s.animator.nextStateName(), "Open");
  s.test.frames(6);  // 7 of 15 frames
  EXPECT_NEAR(s.alpha(), 7.0f / 15.0f, 1e-4f);
  // The offset runs from -60 to 0, so with 8 of 15 frames left it stands at -32, in step with the
  // alpha.
  EXPECT_NEAR(s.panel.animatedOffset().y, -60.0f * 8.0f / 15.0f, 1e-3f);
  s.test.frames(7);  // 14 frames: 0.2333 s
  EXPECT_TRUE(s.animator.isInTransition());
  // Completion has to land on exactly the fifteenth frame: rounding in the summed frame times must
  // not push it to a sixteenth.
  s.test.frame();  // 15 frames: 0.25 s
  EXPECT_FALSE(s.animator.isInTransition());
  EXPECT_TRUE(s.animator.isInState("Open"));
  EXPECT_FLOAT_EQ(s.alpha(), 1);
  EXPECT_EQ(s.panel.animatedOffset(), Vec2(0, 0));

  // This is a point that counted no click while the panel was closed.
  ui_test::Pointer(s.test).click({120, 120});
  EXPECT_EQ(s.clicks, 1) << "an open panel's button works";

  s.animator.setBool("Open", false);
  // Closing takes the same 15 frames, again counting the one that starts it.
  s.test.frames(15);
  EXPECT_TRUE(s.animator.isInState("Closed")) << "a closing animation ends in the state named Closed";
  EXPECT_FLOAT_EQ(s.alpha(), 0);
}

TEST(AnimatorTest, ReopeningBeforeClosedTurnsBackFromWhereThePanelIs) {
  PanelScene s;
  // The parameter is set before the jump: in the Open state with Open still false, the next frame
  // would start closing the panel and the assertion below would stop the test.
  s.animator.setBool("Open", true);
  s.animator.play("Open");
  s.test.frame();
  ASSERT_FALSE(s.animator.isInTransition());
  s.animator.setBool("Open", false);
  s.test.frames(6);  // 6 / 15 of the way closed: alpha 0.6
  ASSERT_NEAR(s.alpha(), 0.6f, 1e-4f);
  s.animator.setBool("Open", true);
  s.test.frame();
  EXPECT_TRUE(s.animator.isInTransition());
  // The interrupted transition was leaving Open, so Open is still the current state and is now the
  // target as well.
  EXPECT_EQ(s.animator.currentStateName(), "Open") << "it never got to Closed";
  EXPECT_EQ(s.animator.nextStateName(), "Open");
  // From the 0.6 shown at the interruption towards 1 over a fresh 0.25 s.
  EXPECT_NEAR(s.alpha(), 0.6f + 0.4f / 15.0f, 1e-4f);
  // With the frame above this makes 15: the turn back takes the full duration although only 0.4 of
  // the fade was left.
  s.test.frames(14);
  EXPECT_FALSE(s.animator.isInTransition());
  EXPECT_FLOAT_EQ(s.alpha(), 1);
}

TEST(AnimatorTest, ParametersAreReachedByNameOrHashAndUnknownOnesAreReported) {
  PanelScene s;
  const int open = Animator::stringToHash("Open");
  // The second string is put together at run time, so equal hashes must come from the characters
  // and not from a shared literal. The next line shows that case counts.
  EXPECT_EQ(open, Animator::stringToHash(std::string("Op") + "en")) << "stable";
  EXPECT_NE(open, Animator::stringToHash("open"));
  EXPECT_TRUE(s.animator.hasParameter(open));
  s.animator.setBool(open, true);
  EXPECT_TRUE(s.animator.getBool("Open"));
  s.animator.setBool("Open", false);
  EXPECT_FALSE(s.animator.getBool(open));

  s.animator.setBool("Missing", true);
  // This stands for any number that is not the hash of a parameter.
  s.animator.setBool(12345, true);
  EXPECT_FALSE(s.animator.getBool("Missing"));
  // Three uses of unknown parameters precede this count, two writes and a read, yet just two
  // entries are expected. Building the scene must log nothing either.
  EXPECT_EQ(s.test.log().entries().size(), 2u);

  nlohmann::json out;
  s.animator.describe(out);
  EXPECT_EQ(out["state"], "Closed");
  // nlohmann turns a list of pairs that start with a string into an object, so any parameter
  // besides Open would fail the comparison.
  EXPECT_EQ(out["parameters"], nlohmann::json({{"Open", false}}));
}

TEST(AnimatorTest, TheGroupAlphaFadesEveryGraphicBelowThePanel) {
  PanelScene s;
  auto& label = ui_test::box(s.test.scene(), "Label", &s.panel.transform(), {0, 60}, {100, 20});
  auto& text = label.gameObject().addComponent<platform::Text>();
  text.color = {1, 1, 1, 0.5f};
  s.animator.setBool("Open", true);
  // 3 of 15 frames give a group alpha of 0.2. The text multiplies it by its own 0.5 to get 0.1,
  // while the panel image shows the plain 0.2.
  s.test.frames(3);  // alpha 0.2
  EXPECT_NEAR(text.finalColor().a, 0.1f, 1e-4f);
  std::vector<platform::UiDrawItem> items;
  s.canvas.collectDrawItems(items);
  ASSERT_EQ(items.size(), 3u) << "panel, button and label, in draw order";
  // The label was added after the button that PanelScene creates, so it is drawn last.
  EXPECT_EQ(items[2].graphic, &text);
  EXPECT_NEAR(items[2].color.a, 0.1f, 1e-4f);
  EXPECT_NEAR(items[0].color.a, 0.2f, 1e-4f);
}

TEST(AnimatorTest, ClipsPlayCurvesOverTimeAndLoop) {
  TestApp test;
  auto& canvas = ui_test::pixelCanvas(test.scene());
  auto& badge = ui_test::box(test.scene(), "Badge", &canvas.transform(), {0, 0}, {10, 10});
  auto controller = std::make_shared<AnimatorController>();
  platform::AnimatorState pulse;
  pulse.name = "Pulse";
  // The scale goes from 1 to 2 in half a second, that is 2 units per second.
  pulse.clip.scaleX = AnimationCurve::linear(0, 1, 0.5f, 2);
  pulse.clip.loop = true;
  controller->states = {pulse};
  // A transition without a condition would fire at once: it is refused.
  controller->transitions = {{"", "Pulse", {}, 0.1f}};
  auto& animator = badge.gameObject().addComponent<Animator>();
  animator.setController(controller);
  // The refusal is logged by setController, before a frame has run, and the controller still plays
  // its state below.
  EXPECT_EQ(test.log().entries().size(), 1u);

  test.frames(15);  // 0.25 s: half way up
  EXPECT_NEAR(badge.transform().localScale().x, 1.5f, 1e-3f);
  EXPECT_FLOAT_EQ(badge.transform().localScale().y, 1) << "an undriven track is left alone";
  // Looping wraps 0.75 s to 0.25 s, which reads 1.5 again; a clip that held its end would read 2.
  test.frames(30);  // 0.75 s: a loop and a half
  EXPECT_NEAR(badge.transform().localScale().x, 1.5f, 1e-3f);
}
