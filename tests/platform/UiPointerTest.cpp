// Pointer input through the EventSystem, from hit testing to scripted clicks.
//
// Hit testing order, clicks versus drags, the full-screen drag area below the
// controls, touches, selection and input mode, and locating controls.
#include "UiTestScene.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/Script.hpp"
#include "platform/ui/Selectable.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::Button;
using platform::Canvas;
using platform::DragArea;
using platform::EventSystem;
using platform::Image;
using platform::Key;
using platform::PointerEventData;
using platform::RectTransform;
using platform::SceneObject;
using platform::Transform;
using platform::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TestApp;
using ui_test::box;
using ui_test::Pointer;

namespace {

// A pixel canvas whose first child is a full-screen drag area ("world"),
// with buttons added on top of it; every event goes into `journal`.
struct PointerScene {
  TestApp test;
  platform::Scene& scene = test.scene();
  Canvas& canvas = ui_test::pixelCanvas(scene);
  EventSystem& events = ui_test::eventSystem(scene);
  // Has to be declared before `world`, whose initialiser calls makeWorld and hands this list to
  // the recorder.
  std::vector<std::string> journal;
  DragArea& world = makeWorld();

  DragArea& makeWorld() {
    auto& rect = box(scene, "World", &canvas.transform(), {0, 0}, {1280, 720});
    // Zero alpha in the image's own colour does not take it out of hit testing, so this invisible
    // image still catches what the controls above it miss. Zero alpha on a CanvasGroup does hide a
    // subtree from hits.
    rect.gameObject().addComponent<Image>().color = {0, 0, 0, 0};
    auto& area = rect.gameObject().addComponent<DragArea>();
    ui_test::record(area, journal, "world");
    return area;
  }

  // `min` counts from the parent's lower left corner, and a null parent means the canvas. The
  // click listener keeps `this`, so the scene must not be moved once it has buttons.
  Button& button(const std::string& name, Vec2 min, Vec2 size, Transform* parent = nullptr) {
    auto& rect = box(scene, name, parent ? parent : &canvas.transform(), min, size);
    rect.gameObject().addComponent<Image>();
    auto& control = rect.gameObject().addComponent<Button>();
    control.onClick.addListener([this, name] { journal.push_back(name + ":click"); });
    return control;
  }

  // A miss becomes an empty string, so the tests can compare names without handling a null object.
  std::string hitName(Vec2 at) {
    SceneObject* hit = events.raycast(at);
    return hit ? hit->name() : "";
  }
};

}  // namespace

TEST(UiPointerTest, TheTopMostRaycastTargetWinsAndOrderChangesAtRunTime) {
  PointerScene s;
  auto& a = s.button("A", {0, 0}, {100, 100});
  auto& b = s.button("B", {50, 50}, {100, 100});
  // A covers 0 to 100 and B 50 to 150 on both axes, so this point is inside both and the order
  // alone decides.
  const Vec2 overlap{75, 75};
  EXPECT_EQ(s.hitName(overlap), "B") << "the last sibling is on top";
  a.transform().setAsLastSibling();
  EXPECT_EQ(s.hitName(overlap), "A");
  a.gameObject().getComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(s.hitName(overlap), "B") << "a graphic that is no raycast target lets the hit through";
  b.gameObject().setActive(false);
  EXPECT_EQ(s.hitName(overlap), "World") << "inactive objects are ignored";
  b.gameObject().setActive(true);
  b.gameObject().getComponent<Image>()->setEnabled(false);
  EXPECT_EQ(s.hitName(overlap), "World") << "disabled graphics are ignored";
  EXPECT_EQ(s.hitName({-5, -5}), "") << "outside every rectangle";

  // A child is on top of its parent, and a later sibling's subtree on top of both.
  auto& panel = box(s.scene, "Panel", &s.canvas.transform(), {300, 300}, {200, 200});
  panel.gameObject().addComponent<Image>();
  // Placed relative to the panel, so it covers 310 to 360 on the canvas: (320, 320) is on it, and
  // (450, 450) is on the panel alone.
  s.button("Inner", {10, 10}, {50, 50}, &panel.transform());
  EXPECT_EQ(s.hitName({320, 320}), "Inner");
  EXPECT_EQ(s.hitName({450, 450}), "Panel");
  panel.transform().setAsFirstSibling();
  EXPECT_EQ(s.hitName({320, 320}), "World") << "the drag area is now above the panel";
}

TEST(UiPointerTest, GroupsAndMasksHideSubtreesFromHits) {
  PointerScene s;
  auto& panel = box(s.scene, "Panel", &s.canvas.transform(), {0, 0}, {200, 200});
  s.button("Inside", {20, 20}, {50, 50}, &panel.transform());
  // Reaches from 150 to 250 while the panel ends at 200. The part beyond the panel can still be
  // hit until the mask is added.
  s.button("Overhang", {150, 150}, {100, 100}, &panel.transform());
  auto& group = panel.gameObject().addComponent<platform::CanvasGroup>();
  EXPECT_EQ(s.hitName({30, 30}), "Inside");
  group.blocksRaycasts = false;
  EXPECT_EQ(s.hitName({30, 30}), "World");
  group.blocksRaycasts = true;
  group.alpha = 0.0f;
  // The panel has no graphic of its own, so once its subtree is left out the hit falls through to
  // the drag area.
  EXPECT_EQ(s.hitName({30, 30}), "World") << "a fully transparent group takes no hits";
  group.alpha = 0.5f;
  EXPECT_EQ(s.hitName({30, 30}), "Inside");

  EXPECT_EQ(s.hitName({230, 230}), "Overhang");
  panel.gameObject().addComponent<platform::RectMask>();
  EXPECT_EQ(s.hitName({230, 230}), "World") << "the part outside the mask is clipped";
  EXPECT_EQ(s.hitName({180, 180}), "Overhang");
}

TEST(UiPointerTest, CanvasesAreHitInSortingOrder) {
  PointerScene s;
  s.button("Low", {0, 0}, {100, 100});
  Canvas& top = ui_test::pixelCanvas(s.scene, "Popup", 5);
  s.button("High", {0, 0}, {100, 100}, &top.transform());
  EXPECT_EQ(s.hitName({50, 50}), "High");
  top.sortingOrder = -1;
  EXPECT_EQ(s.hitName({50, 50}), "Low");
  top.setEnabled(false);
  // This order would put the canvas on top if it were enabled, so the hit on Low can only come
  // from its being disabled.
  top.sortingOrder = 10;
  EXPECT_EQ(s.hitName({50, 50}), "Low") << "a disabled canvas takes no hits";
}

TEST(UiPointerTest, AMoveBeyondTheThresholdTurnsAPressIntoADragForTheHandlingAncestor) {
  struct Case {
    float distance;
    float threshold;
    std::vector<std::string> expected;
  };
  // The panel hears down and up even for a click, because the button under the pointer does not
  // handle them and they go to its ancestor. A drag ends before the up is sent and leaves no click
  // on the button.
  const std::vector<std::string> click{"panel:down", "panel:up", "Button:click"};
  const std::vector<std::string> drag{"panel:down", "panel:begin", "panel:drag", "panel:end", "panel:up"};
  // The distance must exceed the threshold: 10 px against 10 is still a click, and 11 px is a
  // drag.
  const Case cases[] = {
      {9, 10, click}, {10, 10, click}, {11, 10, drag}, {11, 20, click}, {0, 10, click},
  };
  for (const Case& c : cases) {
    PointerScene s;
    s.events.dragThreshold = c.threshold;
    // The button handles clicks only; its panel handles the rest.
    auto& panel = box(s.scene, "Panel", &s.canvas.transform(), {100, 100}, {300, 100});
    ui_test::record(panel.gameObject().addComponent<DragArea>(), s.journal, "panel");
    s.button("Button", {0, 0}, {100, 100}, &panel.transform());
    Pointer pointer(s.test);
    pointer.press({150, 150});
    // A single move both begins the drag and delivers its first step, so begin and drag appear
    // together in the expected list.
    pointer.moveTo({150 + c.distance, 150});
    pointer.moveTo({150 + c.distance, 150});  // held still: no step
    pointer.release();
    EXPECT_EQ(s.journal, c.expected) << c.distance << " px against " << c.threshold;
  }
}

TEST(UiPointerTest, DragStepsCarryPositionsDeltasAndTheButton) {
  PointerScene s;
  std::vector<PointerEventData> steps;
  s.world.drag.addListener([&](const PointerEventData& data) { steps.push_back(data); });
  PointerEventData began;
  PointerEventData ended;
  s.world.beginDrag.addListener([&](const PointerEventData& data) { began = data; });
  s.world.endDrag.addListener([&](const PointerEventData& data) { ended = data; });
  Pointer secondary(s.test, 1);
  secondary.drag({500, 300}, {530, 300}, 3);  // 10 px per frame: the drag begins at 20 px
  // Fatal, because the checks below index into `steps`.
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(began.position, Vec2(520, 300));
  EXPECT_EQ(began.pressPosition, Vec2(500, 300));
  EXPECT_EQ(began.button, 1);
  // The secondary button has its own pointer id, separate from its button number 1.
  EXPECT_EQ(began.pointerId, -2);
  EXPECT_EQ(began.pressObject.get(), &s.world.gameObject());
  // The first step carries the movement of its own frame, 10 px from 510 to 520, not the 20 px
  // covered since the press.
  EXPECT_EQ(steps[0].delta, Vec2(10, 0));
  EXPECT_EQ(steps[1].position, Vec2(530, 300));
  EXPECT_EQ(ended.position, Vec2(530, 300));
  EXPECT_FALSE(s.events.isDragging(1));
}

TEST(UiPointerTest, DragsFromEmptyScreenReachTheDragAreaAndDragsFromControlsDoNot) {
  PointerScene s;
  s.button("Tool", {0, 0}, {100, 100});
  Pointer pointer(s.test);
  // The drag area is a sibling of the button and not its ancestor, so it is not offered a press
  // that the button took, even though it lies below it.
  pointer.drag({50, 50}, {300, 300}, 5);
  EXPECT_THAT(s.journal, IsEmpty()) << "a drag from a button neither clicks nor reaches the area";

  pointer.drag({600, 400}, {700, 400}, 4);  // 25 px a frame: the first step begins the drag
  EXPECT_THAT(s.journal, ElementsAre("world:down", "world:begin", "world:drag", "world:drag", "world:drag",
                                     "world:drag", "world:end", "world:up"));
  s.journal.clear();
  // Released within one frame: a tap on empty screen is a click of the area.
  s.test.app().input().setPointer({600, 400});
  s.test.app().input().pressButton(0);
  s.test.app().input().releaseButton(0);
  s.test.frame();
  EXPECT_THAT(s.journal, ElementsAre("world:down", "world:up", "world:click"));
}

TEST(UiPointerTest, ClicksNeedThePrimaryButtonTheSameControlAndAnInteractableOne) {
  PointerScene s;
  auto& a = s.button("A", {0, 0}, {100, 100});
  s.button("B", {100, 0}, {100, 100});
  Pointer(s.test, 1).click({50, 50});
  EXPECT_THAT(s.journal, IsEmpty()) << "secondary clicks do not press buttons";

  Pointer pointer(s.test);
  pointer.press({95, 50});
  // The distance equals the threshold, so this is no drag, and the missing click is due to the
  // change of control alone.
  pointer.moveTo({105, 50});  // 10 px: still a press, now over B
  pointer.release();
  EXPECT_THAT(s.journal, IsEmpty()) << "released over another control";

  // The control stays a hit target while it is not interactable, which is why the press does not
  // fall through to the area below.
  a.interactable = false;
  pointer.click({50, 50});
  EXPECT_THAT(s.journal, IsEmpty()) << "not interactable: it swallows the click, and the area below gets nothing";
  a.interactable = true;
  pointer.click({50, 50});
  EXPECT_THAT(s.journal, ElementsAre("A:click"));
}

TEST(UiPointerTest, ASecondFingerKeepsAPressFromBecomingADragOrAClick) {
  PointerScene s;
  platform::Input& input = s.test.app().input();
  s.button("Tool", {0, 0}, {100, 100});
  input.setTouch(0, {50, 50});
  s.test.frame();
  input.setTouch(1, {400, 400});
  // 2 px is far below the drag threshold, so without the second finger this would end as a click.
  input.setTouch(0, {52, 50});
  s.test.frame();
  input.removeTouch(1);
  s.test.frame();
  input.removeTouch(0);
  s.test.frame();
  EXPECT_THAT(s.journal, IsEmpty()) << "a pinch that began on a button does not click it";

  input.setTouch(0, {600, 400});
  s.test.frame();
  input.setTouch(1, {900, 400});
  // The 100 px move arrives in the same frame as the second finger and must not begin a drag. The
  // next 50 px, after that finger has left, must not begin one either.
  input.setTouch(0, {700, 400});
  s.test.frame();
  input.removeTouch(1);
  input.setTouch(0, {750, 400});
  s.test.frame();
  input.removeTouch(0);
  s.test.frame();
  EXPECT_THAT(s.journal, ElementsAre("world:down", "world:up")) << "no drag starts during a pinch, nor after it";

  s.journal.clear();
  input.setTouch(0, {600, 400});
  s.test.frame();
  // Here the first finger passes the threshold alone, so the drag is already running when the
  // second finger lands.
  input.setTouch(0, {650, 400});
  s.test.frame();
  input.setTouch(1, {900, 400});
  input.setTouch(0, {700, 400});
  s.test.frame();
  input.removeTouch(1);
  // Both fingers leave in one frame without moving, so the drag ends with no further step.
  input.removeTouch(0);
  s.test.frame();
  EXPECT_THAT(s.journal, ElementsAre("world:down", "world:begin", "world:drag", "world:drag", "world:end", "world:up"))
      << "a drag already under way goes on";
}

TEST(UiPointerTest, PressingSelectsAndTintsControlsAndKeysSwitchToNavigationMode) {
  PointerScene s;
  auto& play = s.button("Play", {0, 0}, {100, 100});
  Image& image = *play.gameObject().getComponent<Image>();
  Pointer pointer(s.test);
  pointer.press({50, 50});
  EXPECT_EQ(play.state(), platform::SelectionState::Pressed);
  EXPECT_EQ(image.tint(), play.colors.pressed);
  pointer.release();
  // The selection is made by the press and outlasts the release; the pointer resting on the
  // control only decides which state is shown.
  EXPECT_EQ(s.events.currentSelected(), &play.gameObject());
  EXPECT_EQ(play.state(), platform::SelectionState::Highlighted) << "the pointer still rests on it";
  pointer.moveTo({600, 600});
  EXPECT_EQ(play.state(), platform::SelectionState::Selected);
  pointer.click({600, 600});
  EXPECT_EQ(s.events.currentSelected(), nullptr) << "pressing empty screen clears the selection";
  EXPECT_EQ(image.tint(), play.colors.normal);
  play.interactable = false;
  // The tint is read after another frame because `interactable` is a plain field that was just
  // written directly.
  s.test.frame();
  EXPECT_EQ(image.tint(), play.colors.disabled);

  EXPECT_FALSE(s.events.isNavigationMode());
  s.test.app().input().pressKey(Key::Tab);
  s.test.frame();
  EXPECT_TRUE(s.events.isNavigationMode());
  s.test.app().input().releaseKey(Key::Tab);
  s.test.frame();
  EXPECT_TRUE(s.events.isNavigationMode()) << "the mode lasts until the pointer is used";
  pointer.moveTo({610, 600});
  EXPECT_FALSE(s.events.isNavigationMode());

  // The control is still not interactable here, so selecting it from code does not depend on that
  // flag.
  s.events.setSelected(&play.gameObject());
  EXPECT_TRUE(play.isSelected());
  s.events.setSelected(nullptr);
  EXPECT_FALSE(play.isSelected());
}

TEST(UiPointerTest, OnlyTheFirstEventSystemOfASceneProcessesInput) {
  PointerScene s;
  s.button("Play", {0, 0}, {100, 100});
  ui_test::eventSystem(s.scene);
  // Adding the second event system leaves a single log entry.
  EXPECT_EQ(s.test.log().entries().size(), 1u);
  Pointer(s.test).click({50, 50});
  EXPECT_THAT(s.journal, ElementsAre("Play:click")) << "one click, not two";
}

TEST(UiPointerTest, LocateControlFindsTheFirstActiveNamedElementAfterLayout) {
  PointerScene s;
  auto& hidden = s.button("Play", {0, 0}, {100, 100});
  // This one comes first and has the same name, so the search has to pass over inactive objects to
  // reach the button in the strip.
  hidden.gameObject().setActive(false);
  auto& strip = box(s.scene, "Strip", &s.canvas.transform(), {200, 200}, {400, 50});
  strip.gameObject().addComponent<platform::HorizontalLayoutGroup>();
  // Both buttons are created at the strip's lower left. Layout puts Play after the 60 px spacer,
  // so its centre is 200 + 60 + 20 = 280 across and 200 + 25 = 225 up. No frame runs before the
  // lookup, so the lookup itself has to bring the layout up to date.
  s.button("Spacer", {0, 0}, {60, 50}, &strip.transform());
  s.button("Play", {0, 0}, {40, 50}, &strip.transform());
  s.scene.createObject("Loose").addComponent<RectTransform>();

  platform::Application& app = s.test.app();
  EXPECT_EQ(platform::locateControl(app, "Play"), std::optional<Vec2>(Vec2(280, 225))) << "placed by the strip's layout";
  EXPECT_EQ(platform::locateControl(app, "Nothing"), std::nullopt);
  EXPECT_EQ(platform::locateControl(app, "Loose"), std::nullopt) << "not under a canvas";
  // Switching off the canvas hides the controls below it, although the button's own active flag is
  // untouched.
  s.canvas.gameObject().setActive(false);
  EXPECT_EQ(platform::locateControl(app, "Play"), std::nullopt);
  s.canvas.gameObject().setActive(true);

  // A script's click presses the located centre in one frame and releases in the next.
  std::string error;
  auto script = platform::parseScript("click Play\n", "test.script", error);
  // Fatal, because the script is dereferenced below; on failure the parser's message is printed.
  ASSERT_TRUE(script) << error;
  platform::ScriptPlayer::Services services;
  // The player finds controls through this service, so the script's click goes to the same active
  // Play that was located above.
  services.locateControl = platform::locateControl;
  platform::ScriptPlayer player(std::move(*script), std::move(services));
  while (player.beforeFrame(app)) s.test.frame();
  EXPECT_FALSE(player.error());
  EXPECT_THAT(s.journal, ElementsAre("Play:click"));
}
