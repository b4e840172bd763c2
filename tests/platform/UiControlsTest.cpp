// Controls: listeners, toggle groups, value changes, sliders and scroll views.
//
// Covers the rule that code changes report only real changes, slider values
// and pointer control, and scroll views clamped under drags and the wheel.
#include "UiTestScene.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/ContentSizeFitter.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using platform::Button;
using platform::Image;
using platform::RectTransform;
using platform::ScrollRect;
using platform::Slider;
using platform::SliderDirection;
using platform::Toggle;
using platform::ToggleGroup;
using platform::UiEvent;
using platform::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TestApp;
using ui_test::box;
using ui_test::Pointer;

namespace {

// A component to bind listeners to, for the object-bound form.
class Listener final : public platform::Component {
  ACCRETION_COMPONENT(Listener)

 public:
  // Sum of all amounts received, so one number shows what both ways of binding delivered.
  int heard = 0;
  void hear(int amount) { heard += amount; }
};

}  // namespace

// The first listener edits the list while it is being walked: a removal counts at once, an
// addition only from the next invocation.
TEST(UiControlsTest, ListenersRunInOrderAndChangesDuringAnInvocationWaitOrStopAtOnce) {
  UiEvent<int> event;
  std::vector<std::string> calls;
  platform::ListenerId second = 0;
  platform::ListenerId late = 0;
  event.addListener([&](int v) {
    calls.push_back("first " + std::to_string(v));
    // second is captured by reference because it gets its id only after this listener is
    // registered. From the second invocation on, the id is already gone and the call removes
    // nothing.
    event.removeListener(second);  // removed before its turn: it does not run
    // Id 0 stands for no listener, so the test on late adds the extra listener once; without it
    // every invocation would add another.
    if (!late) late = event.addListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = event.addListener([&](int) { calls.push_back("second"); });
  event.invoke(1);
  EXPECT_THAT(calls, ElementsAre("first 1")) << "the listener added during the call waits for the next one";
  calls.clear();
  event.invoke(2);
  EXPECT_THAT(calls, ElementsAre("first 2", "late 2"));
  // The first listener and the late one remain; second left the list during the first invocation.
  EXPECT_EQ(event.listenerCount(), 2u);

  // An id works once: removing it again reports false and leaves the other listeners alone.
  EXPECT_TRUE(event.removeListener(late));
  EXPECT_FALSE(event.removeListener(late));
  EXPECT_EQ(event.addListener({}), 0u) << "an empty function adds nothing";
  event.removeAllListeners();
  calls.clear();
  event.invoke(3);
  EXPECT_THAT(calls, IsEmpty());
}

TEST(UiControlsTest, ListenersBoundToAnObjectStopWhenItIsDestroyed) {
  TestApp test;
  auto& listener = test.scene().createObject("Listener").addComponent<Listener>();
  UiEvent<int> event;
  event.addListener(listener, &Listener::hear);
  // The callable form: the list passes the live object, so nothing captures it.
  event.addListener(listener, [](Listener& self, int v) { self.hear(v * 10); });
  event.invoke(2);
  // hear adds the 2 as it is, and the callable form adds 2 * 10.
  EXPECT_EQ(listener.heard, 2 + 20);
  test.scene().destroy(listener.gameObject());
  // The object's listeners are expected to be gone once this frame has run. From here on the
  // listener reference is dead and only the event may be used.
  test.frame();
  EXPECT_EQ(event.listenerCount(), 0u);
  event.invoke(5);  // must not reach freed memory
}

TEST(UiControlsTest, PickingAToggleInAGroupTurnsTheOldOneOffFirst) {
  TestApp test;
  std::vector<std::string> changes;
  auto& holder = test.scene().createObject("Tools");
  auto& group = holder.addComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (const char* name : {"A", "B", "C"}) {
    auto& object = test.scene().createObject(name, &holder.transform());
    auto& mark = object.addComponent<Image>();
    auto& toggle = object.addComponent<Toggle>();
    toggle.graphic = &mark;
    // Set silently, before the toggle joins the group and before its listener exists, so A starts
    // as the chosen one and changes starts empty.
    toggle.setIsOnWithoutNotify(std::string(name) == "A");
    toggle.setGroup(&group);
    // name is copied into the callback because the loop variable changes; the literal it points to
    // outlives the loop.
    toggle.onValueChanged.addListener([&changes, name](bool on) { changes.push_back(name + std::string(on ? ":on" : ":off")); });
    toggles.push_back(&toggle);
  }
  Toggle& a = *toggles[0];
  Toggle& b = *toggles[1];
  Toggle& c = *toggles[2];

  b.press();
  // The order matters: a listener that hears B go on has already heard A go off.
  EXPECT_THAT(changes, ElementsAre("A:off", "B:on"));
  EXPECT_EQ(group.activeToggle(), &b);
  EXPECT_FALSE(a.graphic->enabled()) << "the check mark follows the value";
  EXPECT_TRUE(b.graphic->enabled());

  changes.clear();
  // Both ways of switching off the chosen toggle, a press and a call from code, are refused while
  // the group does not allow an empty choice.
  b.press();
  b.setIsOn(false);
  EXPECT_THAT(changes, IsEmpty()) << "the chosen toggle cannot be switched off";
  EXPECT_TRUE(b.isOn());

  c.setIsOnWithoutNotify(true);
  EXPECT_THAT(changes, IsEmpty());
  EXPECT_FALSE(b.isOn()) << "silently, but still exclusive";

  group.allowSwitchOff = true;
  // C is the one that is on, so with switching off allowed the press leaves the group with none.
  c.press();
  EXPECT_THAT(changes, ElementsAre("C:off"));
  EXPECT_FALSE(group.anyTogglesOn());

  changes.clear();
  group.allowSwitchOff = false;
  a.setIsOn(true);
  // Clears the group although allowSwitchOff is false: the rule binds single toggles, not this
  // call, and the change is still reported.
  group.setAllTogglesOff();
  EXPECT_THAT(changes, ElementsAre("A:on", "A:off"));
}

TEST(UiControlsTest, CodeChangesReportOnlyRealChanges) {
  TestApp test;
  auto& object = test.scene().createObject("Controls");
  auto& toggle = object.addComponent<Toggle>();
  auto& slider = object.addComponent<Slider>();
  std::vector<std::string> heard;
  toggle.onValueChanged.addListener([&](bool on) { heard.push_back(on ? "on" : "off"); });
  // Four characters are enough to compare: 0.5 prints as 0.500000 and is kept as 0.50.
  slider.onValueChanged.addListener([&](float v) { heard.push_back(std::to_string(v).substr(0, 4)); });

  struct Step {
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  // The steps share one toggle and one slider, so their order matters. Setting false is silent in
  // the fourth step because the third already did it without notice, and 0.75 is silent for the
  // same reason. 3 is clamped to 1 and reported; 7 is clamped to the same 1 and is not. NaN
  // reports nothing. A maximum of 0.25 pulls the value down from 1, while a minimum of -1 leaves
  // it where it is.
  const Step steps[] = {
      {[&] { toggle.setIsOn(true); }, {"on"}},
      {[&] { toggle.setIsOn(true); }, {}},  // refilling with the shown value says nothing
      {[&] { toggle.setIsOnWithoutNotify(false); }, {}},
      {[&] { toggle.setIsOn(false); }, {}},
      {[&] { slider.setValue(0.5f); }, {"0.50"}},
      {[&] { slider.setValue(0.5f); }, {}},
      {[&] { slider.setValueWithoutNotify(0.75f); }, {}},
      {[&] { slider.setValue(0.75f); }, {}},
      {[&] { slider.setValue(3.0f); }, {"1.00"}},
      {[&] { slider.setValue(7.0f); }, {}},  // still clamped to 1
      {[&] { slider.setValue(std::nanf("")); }, {}},
      {[&] { slider.setMaxValue(0.25f); }, {"0.25"}},  // a narrower range moves the value
      {[&] { slider.setMinValue(-1.0f); }, {}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    heard.clear();
    steps[i].act();
    EXPECT_EQ(heard, steps[i].expected) << "step " << i;
  }
}

TEST(UiControlsTest, SliderValuesAreClampedAndRoundedHalfToEven) {
  struct Case {
    float min;
    float max;
    bool whole;
    float input;
    float expected;
  };
  // Halves go to the even neighbour: 3.5 becomes 4 but 2.5 becomes 2. A range given as 10 to 0
  // still keeps 5 and stops 12 at 10, and a range of 2 to 2 always yields 2.
  const Case cases[] = {
      {0, 10, false, 3.3f, 3.3f}, {0, 10, false, 11, 10}, {0, 10, false, -2, 0},
      {0, 10, true, 3.5f, 4},     {0, 10, true, 2.5f, 2},  {0, 10, true, 9.7f, 10},
      {10, 0, false, 5, 5},       {10, 0, false, 12, 10},  {2, 2, false, 7, 2},
  };
  TestApp test;
  auto& slider = test.scene().createObject("Slider").addComponent<Slider>();
  for (const Case& c : cases) {
    // Back to a wide, unrounded range and a value outside all the ranges above, so that nothing
    // from the previous case carries over into this one.
    slider.setWholeNumbers(false);
    slider.setMinValue(-100);
    slider.setMaxValue(100);
    slider.setValue(-50);
    slider.setMinValue(c.min);
    slider.setMaxValue(c.max);
    slider.setWholeNumbers(c.whole);
    slider.setValue(c.input);
    EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.input << " in [" << c.min << ", " << c.max << "]";
  }
  slider.setMinValue(0);
  slider.setMaxValue(10);
  slider.setWholeNumbers(false);
  slider.setValue(2.5f);
  // The stored 2.5 is rounded at once, without another setValue, and 2 out of 10 then reads as
  // 0.2.
  slider.setWholeNumbers(true);
  EXPECT_FLOAT_EQ(slider.value(), 2) << "turning whole numbers on rounds the current value";
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.2f);
}

TEST(UiControlsTest, PressingTheTrackJumpsAndDraggingTheHandleKeepsTheGrabPoint) {
  struct Case {
    SliderDirection direction;
    float jumped;  // value after pressing (150, 150) on a 200 x 200 track from (100, 100)
  };
  // The press lies (150 - 100) / 200 = 0.25 along the track on both axes. Directions that run from
  // the right or the top count from the other end and give 0.75.
  const Case cases[] = {{SliderDirection::LeftToRight, 0.25f}, {SliderDirection::RightToLeft, 0.75f},
                        {SliderDirection::BottomToTop, 0.25f}, {SliderDirection::TopToBottom, 0.75f}};
  for (const Case& c : cases) {
    TestApp test;
    auto& canvas = ui_test::pixelCanvas(test.scene());
    platform::EventSystem& events = ui_test::eventSystem(test.scene());
    auto& track = box(test.scene(), "Slider", &canvas.transform(), {100, 100}, {200, 200});
    track.gameObject().addComponent<Image>();
    auto& slider = track.gameObject().addComponent<Slider>();
    auto& fill = ui_test::element(test.scene(), "Fill", &track.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto& handle = ui_test::element(test.scene(), "Handle", &track.transform(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {20, 20}});
    handle.gameObject().addComponent<Image>();
    slider.setFillRect(&fill);
    slider.setHandleRect(&handle);
    slider.setDirection(c.direction);  // after the rectangles: switching axis must not leave them collapsed
    SCOPED_TRACE(static_cast<int>(c.direction));

    Pointer pointer(test);
    pointer.click({150, 150});
    EXPECT_FLOAT_EQ(slider.value(), c.jumped);
    // Index into Vec2, so one set of checks serves both the horizontal and the vertical
    // directions.
    const int axis = c.direction == SliderDirection::LeftToRight || c.direction == SliderDirection::RightToLeft ? 0 : 1;
    // This is a place on the track, not a value, so it is 0.25 in every direction: a right-to-left
    // value of 0.75 also lies a quarter from the left.
    EXPECT_FLOAT_EQ(handle.anchorMin()[axis], 0.25f) << "the handle sits under the press";
    // The area works for either axis: the fill keeps its full 200 px across, giving 10000 or
    // 30000. A fill left collapsed by the change of direction would give 0.
    EXPECT_FLOAT_EQ(fill.screenRect().width * fill.screenRect().height, 200 * 200 * c.jumped)
        << "the fill covers the value's share from its start";

    // Grab the handle 5 px off its centre along the axis and drag 100 px.
    Vec2 grab = handle.screenRect().center();
    // The centre is at 100 + 0.25 * 200 = 150, so the drag runs from 155 to 255. The centre must
    // end at 250; landing on 255 would mean that the handle had jumped to the pointer.
    grab[axis] += 5;
    Vec2 to = grab;
    to[axis] += 100;
    pointer.drag(grab, to, 4);
    EXPECT_FLOAT_EQ(handle.screenRect().center()[axis], 250) << "the handle followed the grab point";

    // A notch up moves the handle up or right by a twentieth of the track, whichever way the value runs.
    platform::Input& input = test.app().input();
    input.setPointer({150, 150});
    input.addWheel(platform::Input::kWheelAxisPerNotch);
    test.frame();
    // 250 plus a twentieth of the 200 px track.
    EXPECT_FLOAT_EQ(handle.screenRect().center()[axis], 260);
    EXPECT_TRUE(events.takesWheel({150, 150})) << "the slider keeps the turn";

    // Position 290 is on the track, so an active slider would answer both the click and the wheel;
    // the handle has to stay at 260.
    slider.interactable = false;
    pointer.click({290, 290});
    input.addWheel(platform::Input::kWheelAxisPerNotch);
    test.frame();
    EXPECT_FLOAT_EQ(handle.screenRect().center()[axis], 260);
  }
}

namespace {

// A 200 x 100 viewport at (100, 100) showing a top-anchored column of
// `rows` buttons 30 high that grows with them.
struct ScrollScene {
  // Members are initialized in the order they are declared, and each reference is built from
  // earlier ones: canvas from test, view from canvas, scroll and content from view. Moving a line
  // up would use something not yet built.
  TestApp test;
  platform::Canvas& canvas = ui_test::pixelCanvas(test.scene());
  platform::EventSystem& events = ui_test::eventSystem(test.scene());
  RectTransform& view = box(test.scene(), "View", &canvas.transform(), {100, 100}, {200, 100});
  ScrollRect& scroll = view.gameObject().addComponent<ScrollRect>();
  // Anchored to the full width of the view's top edge with its pivot at the top, so added rows
  // extend it downwards. Its own height starts at 0 and comes from the fitter.
  RectTransform& content = ui_test::element(test.scene(), "Content", &view.transform(),
                                            {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  // Names of the clicked rows, in the order of the clicks.
  std::vector<std::string> clicks;

  explicit ScrollScene(int rows) {
    view.gameObject().addComponent<Image>();
    view.gameObject().addComponent<platform::RectMask>();
    auto& group = content.gameObject().addComponent<platform::VerticalLayoutGroup>();
    // The group sets the rows' width but leaves their height alone, so each keeps the 30 it was
    // created with and n rows make 30 * n.
    group.setControlChildSize(true, false);
    group.setChildForceExpand(true, false);
    content.gameObject().addComponent<platform::ContentSizeFitter>().setVerticalFit(platform::FitMode::PreferredSize);
    for (int i = 0; i < rows; ++i) addRow("Row" + std::to_string(i));
    scroll.content = &content;
    scroll.horizontal = false;
    // Lays out the rows before a test reads positions, which depend on the content's height.
    test.frame();
  }

  RectTransform& addRow(const std::string& name) {
    auto& row = box(test.scene(), name, &content.transform(), {0, 0}, {0, 30});
    row.gameObject().addComponent<Image>();
    // The callback copies name, which may refer to a temporary, but keeps a pointer to this scene,
    // so the scene has to stay where it was built.
    row.gameObject().addComponent<Button>().onClick.addListener([this, name] { clicks.push_back(name); });
    return row;
  }

  // 1 is the top of the list and 0 the bottom.
  float y() const { return scroll.normalizedPosition().y; }
};

}  // namespace

TEST(UiControlsTest, DraggingScrollsWithinTheContentsBoundsAndTurnsPressesIntoScrolls) {
  ScrollScene s(10);  // 300 high in a 100 high view: 200 hidden
  EXPECT_FLOAT_EQ(s.y(), 1) << "a top-anchored list starts at its top";
  Pointer pointer(s.test);
  // The upward part counts: 50 of the 200 hidden px takes the position from 1 to 0.75. The 30 px
  // sideways must have no effect.
  pointer.drag({150, 150}, {180, 200}, 5);
  EXPECT_FLOAT_EQ(s.y(), 0.75f) << "50 px up shows a quarter further down";
  EXPECT_FLOAT_EQ(s.content.anchoredPosition().x, 0) << "the horizontal axis is off";
  EXPECT_THAT(s.clicks, IsEmpty()) << "the press on a row became a scroll";

  // Far longer than the 200 px there are to scroll, so these two drags test the clamping at each
  // end.
  pointer.drag({150, 150}, {150, 1000}, 3);
  EXPECT_FLOAT_EQ(s.y(), 0) << "clamped at the bottom end, no overshoot";
  pointer.drag({150, 150}, {150, -1000}, 3);
  EXPECT_FLOAT_EQ(s.y(), 1);

  // Back at the top, Row0 covers y 170 to 200, so the press at 185 lands on it.
  pointer.click({150, 185});
  EXPECT_THAT(s.clicks, ElementsAre("Row0")) << "a press without a drag still clicks";
}

TEST(UiControlsTest, TheWheelScrollsAndTheViewFollowsContentThatShrinks) {
  ScrollScene s(10);
  std::vector<float> reported;
  s.scroll.onValueChanged.addListener([&](Vec2 position) { reported.push_back(position.y); });
  platform::Input& input = s.test.app().input();
  input.setPointer({150, 150});
  input.addWheel(platform::Input::kWheelAxisPerNotch);  // one notch
  s.test.frame();
  EXPECT_FLOAT_EQ(s.y(), 1) << "turning up at the top moves nothing";
  EXPECT_THAT(reported, IsEmpty());
  // 40 of the 200 hidden units is 0.2, so the position goes from 1 to 0.8. This is the one change
  // that reported may contain at the end.
  input.addWheel(-platform::Input::kWheelAxisPerNotch);
  s.test.frame();
  EXPECT_FLOAT_EQ(s.y(), 0.8f) << "one turn down moves the 40 units of the sensitivity";
  input.setPointer({500, 500});
  input.addWheel(-platform::Input::kWheelAxisPerNotch);
  s.test.frame();
  EXPECT_FLOAT_EQ(s.y(), 0.8f) << "the wheel outside the view scrolls nothing";
  EXPECT_THAT(reported, ElementsAre(0.8f));

  s.scroll.setNormalizedPosition({0, 0});
  // At the bottom end the content's lower edge meets the view's lower edge at y 100.
  EXPECT_FLOAT_EQ(s.content.screenRect().y, 100);
  // Rows removed at run time: the shorter content is pulled back after the frame.
  for (int i = 9; i >= 2; --i) s.test.scene().destroy(s.content.transform().child(i)->gameObject());
  // Two rows are left, 2 * 30 = 60, less than the view's 100. The content was aligned to the
  // bottom, so it has to move until its top is at the view's top, 200.
  s.test.frames(2);
  EXPECT_FLOAT_EQ(s.content.screenRect().height, 60);
  EXPECT_FLOAT_EQ(s.content.screenRect().max().y, 200) << "content smaller than the view stays at its pivot's side";
}

TEST(UiControlsTest, ContentThatOverflowsTheViewByRoundingOnlyReadsAsFitting) {
  // The view is 100 high; the last row makes the content fit exactly, or
  // overflow by less than float rounding leaves after a layout.
  float fitting = 0.0f;
  // Three rows make 90, so the last one brings the content to 100, 100.004 or 100.0001. The exact
  // fit has to come first, since it sets the position that the others are compared with.
  for (const float lastRow : {10.0f, 10.004f, 10.0001f}) {
    ScrollScene s(3);
    box(s.test.scene(), "Last", &s.content.transform(), {0, 0}, {0, lastRow});
    s.test.frame();
    if (lastRow == 10.0f) fitting = s.y();
    EXPECT_EQ(s.y(), fitting) << "content " << s.content.screenRect().height << " high";
    // Halfway would be a real move if the tiny overflow counted as room to scroll, so the position
    // must not change.
    s.scroll.setNormalizedPosition({0, 0.5f});
    EXPECT_EQ(s.y(), fitting) << "nothing to scroll to";
  }
}

TEST(UiControlsTest, AHorizontalStripScrollsTowardsItsEndWhenTheWheelTurnsUp) {
  TestApp test;
  auto& canvas = ui_test::pixelCanvas(test.scene());
  ui_test::eventSystem(test.scene());
  auto& view = box(test.scene(), "Strip", &canvas.transform(), {0, 0}, {100, 50});
  view.gameObject().addComponent<Image>();
  auto& scroll = view.gameObject().addComponent<ScrollRect>();
  auto& content = ui_test::element(test.scene(), "Tools", &view.transform(), {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {300, 0}});
  scroll.content = &content;
  // With the vertical axis off, the wheel drives the horizontal one.
  scroll.vertical = false;
  test.frame();
  EXPECT_FLOAT_EQ(scroll.normalizedPosition().x, 0);
  test.app().input().setPointer({50, 25});
  test.app().input().addWheel(platform::Input::kWheelAxisPerNotch);  // one notch
  test.frame();
  // The strip hides 300 - 100 = 200 px, and a notch moves 40 of them. Turning up raises the
  // normalized position here just as in a vertical list, but in a strip that starts at 0 this
  // leads away from the start.
  EXPECT_FLOAT_EQ(scroll.normalizedPosition().x, 0.2f);
}
