// Palette buttons and their groups: references an editor reset would fill,
// click actions removed one by one, initial choice, marking rules, hiding and
// teardown, and the order of marking and actions on a click.
#include "support/TestApp.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Text.hpp"
#include "ui/ScrollButtons.hpp"
#include "ui/SelectableButton.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace accretion {
namespace {

using platform::Scene;
using platform::SceneObject;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TestApp;

// A palette button as the scene builds one: the button, its marker on the
// first child, its label on a deeper child.
SelectableButton& makeButton(Scene& scene, const std::string& name, platform::Transform* parent = nullptr) {
  // Creation order matters here. The marker comes before the caption, so they become child 0 and
  // child 1, the positions the reference search and the first test rely on. The label sits one
  // level further down, under the caption.
  SceneObject& object = platform::RectTransform::create(scene, name, parent).gameObject();
  object.addComponent<platform::Image>();
  object.addComponent<platform::Button>();
  platform::RectTransform::create(scene, name + "Marker", &object.transform()).gameObject().addComponent<platform::Image>();
  SceneObject& caption = platform::RectTransform::create(scene, name + "Caption", &object.transform()).gameObject();
  platform::RectTransform::create(scene, name + "Label", &caption.transform()).gameObject().addComponent<platform::Text>();
  auto& button = object.addComponent<SelectableButton>();
  // Runs last, because it can only pick up components and children that already exist.
  SelectableButton::fillReferences(button);
  return button;
}

// The result keeps the order of the given list, so for a Strip the flags read as a, b, c.
std::vector<bool> marks(const std::vector<SelectableButton*>& buttons) {
  std::vector<bool> shown;
  for (const SelectableButton* button : buttons) shown.push_back(button->IsMarked());
  return shown;
}

// A group with three members (not its children, so they outlive it).
struct Strip {
  // Null until buildStrip runs. The scene owns the group and the members; the Strip only points at
  // them.
  ScrollButtons* group = nullptr;
  std::vector<SelectableButton*> members;
  std::vector<std::string> ran;  // the actions run, by member name
};

// Leaves the group uninitialized: the tests call Initialize themselves, since its arguments are
// what they vary. The members get no parent, so hiding or destroying the group's object does not
// reach them through the hierarchy.
void buildStrip(Scene& scene, Strip& strip) {
  strip.group = &scene.createObject("strip").addComponent<ScrollButtons>();
  for (const char* name : {"a", "b", "c"}) strip.members.push_back(&makeButton(scene, name));
}

// Pairs each member with an action that logs its name, in member order, so entry 2 belongs to c.
// The actions refer to the strip, which has to outlive every click.
ScrollButtons::ActionMap actionsOf(Strip& strip) {
  ScrollButtons::ActionMap map;
  for (SelectableButton* member : strip.members) {
    // Captured by copy below, because the action runs long after this loop variable is gone.
    const std::string name = member->gameObject().name();
    map.push_back({member, ClickAction([&strip, name] { strip.ran.push_back(name); })});
  }
  return map;
}

TEST(ScrollButtonsTest, FillReferencesTakesTheOwnButtonTheFirstChildsMarkerAndTheFirstLabelBelow) {
  TestApp test;
  SelectableButton& button = makeButton(test.scene(), "tool");
  SceneObject& object = button.gameObject();
  EXPECT_EQ(button.button.get(), object.getComponent<platform::Button>());
  EXPECT_EQ(button.selectedSprite.get(), object.transform().child(0)->gameObject().getComponent<platform::Image>())
      << "the marker is the first child's image, not the button's own background";
  EXPECT_EQ(button.descriptionText.get(), object.transform().child(1)->child(0)->gameObject().getComponent<platform::Text>());

  // Palettes are built hidden: the label is still found, and a bare object leaves the references empty.
  object.setActive(false);
  SelectableButton::fillReferences(button);
  EXPECT_TRUE(button.descriptionText);
  auto& bare = test.scene().createObject("bare").addComponent<SelectableButton>();
  SelectableButton::fillReferences(bare);
  EXPECT_FALSE(bare.button);
  EXPECT_FALSE(bare.selectedSprite);
  EXPECT_FALSE(bare.descriptionText);
  // This call and the two without an expectation below pass simply by returning while all three
  // references are empty.
  bare.Select(true);
  bare.SetText("no label");
  EXPECT_FALSE(bare.AddListenerOnClick(ClickAction([] {}))) << "without a button nothing is added";
  bare.RemoveAllListenersOnClick();
}

TEST(ScrollButtonsTest, ACallerRemovesExactlyTheActionItAdded) {
  TestApp test;
  SelectableButton& button = makeButton(test.scene(), "tool");
  std::vector<std::string> ran;
  const ClickAction first([&] { ran.push_back("first"); });
  const ClickAction second([&] { ran.push_back("second"); });
  const ClickAction copyOfFirst = first;
  EXPECT_TRUE(button.AddListenerOnClick(first));
  EXPECT_TRUE(button.AddListenerOnClick(second));
  // The listeners are now first, second, first. Removing one "first" must take the last entry and
  // leave first, second; taking the earliest would leave second, first, and the order check below
  // would fail.
  EXPECT_TRUE(button.AddListenerOnClick(first));
  EXPECT_FALSE(button.AddListenerOnClick(ClickAction())) << "an empty action is never added";

  EXPECT_TRUE(button.RemoveListenerOnClick(copyOfFirst)) << "a copy names the same action";
  button.button->press();
  EXPECT_THAT(ran, ElementsAre("first", "second")) << "only the latest addition of that action went";

  ran.clear();
  EXPECT_FALSE(button.RemoveListenerOnClick(ClickAction([&] { ran.push_back("first"); })))
      << "an equal-looking new action is another action";
  EXPECT_TRUE(button.RemoveListenerOnClick(second));
  // The result tells whether something was removed, so a repeat for the same action yields false.
  // One "first" is left for the next press.
  EXPECT_FALSE(button.RemoveListenerOnClick(second));
  button.button->press();
  EXPECT_THAT(ran, ElementsAre("first"));

  // Goes straight to the button's own event, bypassing AddListenerOnClick, so that the removal
  // below is tested on a listener the wrapper never saw.
  button.button->onClick.addListener([&] { ran.push_back("direct"); });
  button.RemoveAllListenersOnClick();
  ran.clear();
  button.button->press();
  EXPECT_THAT(ran, IsEmpty()) << "every listener code added goes, not only those added here";
  EXPECT_FALSE(button.RemoveListenerOnClick(first));
}

TEST(ScrollButtonsTest, InitializeWithAnEmptyMapMakesAnEmptyMemberList) {
  TestApp test;
  auto& group = test.scene().createObject("strip").addComponent<ScrollButtons>();
  EXPECT_FALSE(group.buttons.has_value()) << "no member list before Initialize";
  // Both calls have to cope with a member list that does not exist yet, which is a different state
  // from an empty one.
  group.DeselectAll();
  // The cast picks the overload: ActivateSelection also takes a SceneObject pointer, so a plain
  // nullptr would be ambiguous.
  group.ActivateSelection(static_cast<SelectableButton*>(nullptr));
  int ran = 0;
  group.Initialize(2, {}, &group.gameObject(), ClickAction([&] { ++ran; }));
  ASSERT_TRUE(group.buttons.has_value());
  EXPECT_THAT(*group.buttons, IsEmpty());
  EXPECT_EQ(group.NestLevel(), 2);
  EXPECT_EQ(ran, 1) << "the initial object need not be a member";
}

TEST(ScrollButtonsTest, TheInitialChoiceNeedsBothAnObjectAndAnAction) {
  enum class Initial { Member, NonMember, None };
  struct Case {
    Initial object;
    bool action;
    std::vector<bool> marked;
    int runs;
  };
  // Without an object or without an action nothing is marked and nothing runs. A non-member with
  // an action still runs it once, but there is no marker to show.
  const Case cases[] = {
      {Initial::Member, true, {false, true, false}, 1},
      {Initial::Member, false, {false, false, false}, 0},
      {Initial::None, true, {false, false, false}, 0},
      {Initial::NonMember, true, {false, false, false}, 1},
  };
  for (const Case& c : cases) {
    TestApp test;
    Strip strip;
    buildStrip(test.scene(), strip);
    // Every marker starts lit, so a false in the table means that Initialize cleared it, not that
    // it was never set.
    for (SelectableButton* member : strip.members) member->Select(true);
    SceneObject& outsider = test.scene().createObject("outsider");
    // Member stands for b, the middle one, which matches the single true in the first row.
    SceneObject* initial = c.object == Initial::Member      ? &strip.members[1]->gameObject()
                           : c.object == Initial::NonMember ? &outsider
                                                            : nullptr;
    int runs = 0;
    strip.group->Initialize(0, actionsOf(strip), initial, c.action ? ClickAction([&] { ++runs; }) : ClickAction());
    // The loop variable is a reference into the array, so this pointer difference is the row's
    // index.
    EXPECT_EQ(marks(strip.members), c.marked) << "case " << &c - cases;
    EXPECT_EQ(runs, c.runs) << "case " << &c - cases;
    EXPECT_THAT(strip.ran, IsEmpty()) << "the initial action runs directly, not through a click";
  }
}

TEST(ScrollButtonsTest, ActivationMarksOnlyASelectableMember) {
  struct Case {
    const char* target;  // a member's name, "outsider" (no SelectableButton), "foreign" (not a member) or ""
    std::vector<bool> marked;
  };
  const Case cases[] = {
      {"a", {true, false, false}},
      {"b", {false, false, false}},  // b is not selectable: activating it clears every marker
      {"foreign", {false, false, false}},
      {"outsider", {false, false, false}},
      {"", {false, false, false}},
  };
  for (const Case& c : cases) {
    TestApp test;
    Strip strip;
    buildStrip(test.scene(), strip);
    strip.group->Initialize(0, actionsOf(strip), nullptr, {});
    // Only b loses its selectable flag, so rows a and b differ in nothing but that flag.
    strip.members[1]->SetAsSelectable(false);
    SelectableButton& foreign = makeButton(test.scene(), "foreign");
    test.scene().createObject("outsider");
    // Lights all three, including b, because Select does not look at the selectable flag. The
    // foreign button gets no such call: it counts as marked from its creation, so the last check
    // would notice the group clearing it.
    for (SelectableButton* member : strip.members) member->Select(true);
    // An empty name becomes a null target, which must clear the markers like any other target that
    // is not a selectable member.
    SceneObject* target = *c.target ? test.scene().findObject(c.target) : nullptr;
    strip.group->ActivateSelection(target);
    EXPECT_EQ(marks(strip.members), c.marked) << c.target;
    EXPECT_TRUE(foreign.IsMarked()) << "a button outside the group is left alone";
  }
}

TEST(ScrollButtonsTest, SelectShowsTheMarkerOfANonSelectableButton) {
  TestApp test;
  SelectableButton& button = makeButton(test.scene(), "tool");
  // The flag limits what ActivateSelection marks; a direct Select call still works in both
  // directions.
  button.SetAsSelectable(false);
  EXPECT_FALSE(button.IsSelectable());
  button.Select(true);
  EXPECT_TRUE(button.IsMarked());
  button.Select(false);
  EXPECT_FALSE(button.IsMarked());
}

TEST(ScrollButtonsTest, HidingTheGroupClearsItsMarkersAndShowingItMarksNothing) {
  TestApp test;
  Strip strip;
  buildStrip(test.scene(), strip);
  strip.group->Initialize(0, actionsOf(strip), &strip.members[2]->gameObject(), ClickAction([] {}));
  ASSERT_EQ(marks(strip.members), (std::vector<bool>{false, false, true}));
  // The members are not children of the group and stay active themselves, so the cleared marker is
  // the group's own doing.
  strip.group->gameObject().setActive(false);
  EXPECT_EQ(marks(strip.members), (std::vector<bool>{false, false, false}));
  // Initialize's choice of c is not replayed when the group comes back.
  strip.group->gameObject().setActive(true);
  EXPECT_EQ(marks(strip.members), (std::vector<bool>{false, false, false}));
}

TEST(ScrollButtonsTest, DestroyingTheGroupRemovesTheClickActionsOfItsSurvivingMembers) {
  TestApp test;
  Strip strip;
  buildStrip(test.scene(), strip);
  strip.group->Initialize(0, actionsOf(strip), nullptr, {});
  // Added outside the group's map. The count of zero below therefore means that teardown empties a
  // member's whole click event, not just the group's own entry.
  strip.members[0]->button->onClick.addListener([] {});
  // Destroyed before the group, so the group's teardown meets a member that is already going away.
  // The loop below stops at two because this pointer must not be used again.
  test.scene().destroy(strip.members[2]->gameObject());
  test.scene().destroy(strip.group->gameObject());
  test.frame();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(strip.members[i]->button->onClick.listenerCount(), 0u) << i;

  // A group that never had members tears down quietly.
  test.scene().destroy(test.scene().createObject("empty").addComponent<ScrollButtons>().gameObject());
  test.frame();
}

TEST(ScrollButtonsTest, AClickMarksItsButtonBeforeItsActionRuns) {
  TestApp test;
  Strip strip;
  buildStrip(test.scene(), strip);
  ScrollButtons::ActionMap map = actionsOf(strip);
  std::vector<std::vector<bool>> seen;
  // Replaces c's logging action with one that samples the markers while it runs. The initial
  // choice lit a, so seeing only c lit proves that a was cleared and c marked before the action
  // started.
  map[2].second = ClickAction([&] { seen.push_back(marks(strip.members)); });
  strip.group->Initialize(0, map, &strip.members[0]->gameObject(), ClickAction([] {}));
  strip.members[2]->button->press();
  EXPECT_THAT(seen, ElementsAre(std::vector<bool>{false, false, true}));
  // The second click uses b's unchanged action. The log holds only "b" because c's replacement
  // never writes to it, and the marker moves from c to b.
  strip.members[1]->button->press();
  EXPECT_THAT(strip.ran, ElementsAre("b"));
  EXPECT_EQ(marks(strip.members), (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace accretion
