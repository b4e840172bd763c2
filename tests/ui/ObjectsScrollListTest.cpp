// The list of bodies driven through the bus: buttons added in order, marked
// when their body is followed, refreshed on renames and mergers, removed one
// by one or all at once, and left alone once the list is destroyed.
#include "support/TestApp.hpp"

#include "appearance/ObjectTier.hpp"
#include "appearance/WorldSkin.hpp"
#include "foundation/EventManager.hpp"
#include "foundation/ObjectData.hpp"
#include "input/InputInterface.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "simulation/GravityForce.hpp"
#include "ui/ObjectsScrollList.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace accretion {
namespace {

using platform::Color;
using platform::Scene;
using platform::SceneObject;
using testing::ElementsAre;
using testing_support::TestApp;

// Counts the follow announcements of the bus.
class FollowCounter final : public platform::Component {
  ACCRETION_COMPONENT(FollowCounter)

 public:
  int follows = 0;
  // Only announcements that a follow begins are counted. An unfollow arrives with false and leaves
  // the count as it is.
  void heard(bool follow) {
    if (follow) ++follows;
  }

 protected:
  // The bus is static and outlives the scene, so the listener added here has to be removed when
  // the component is destroyed.
  void onCreate() override { EventManager::OnFollowObject.add(*this, &FollowCounter::heard); }
  void onDestroy() override { EventManager::OnFollowObject.remove(*this, &FollowCounter::heard); }
};

ObjectTierPtr tier(const std::string& name, Color color) {
  auto made = std::make_shared<ObjectTier>();
  made->name = name;
  made->schemeColor = color;
  return made;
}

// The list button as the main scene's template makes it: background, marker
// (first child), label.
platform::ObjectTemplate buttonTemplate() {
  return platform::ObjectTemplate("listButton", [](Scene& scene) -> SceneObject& {
    SceneObject& object = platform::RectTransform::create(scene, "listButton").gameObject();
    auto& background = object.addComponent<platform::Image>();
    object.addComponent<platform::Button>();
    // The marker is created before the label so that it becomes the first child.
    platform::RectTransform::create(scene, "marker", &object.transform()).gameObject().addComponent<platform::Image>();
    platform::RectTransform::create(scene, "label", &object.transform()).gameObject().addComponent<platform::Text>();
    auto& button = object.addComponent<ObjectSelectableButton>();
    // This runs after the button, marker and label have been added, since they are what the
    // references point to.
    SelectableButton::fillReferences(button);
    button.image = background;
    // The scale of 2 is there to be undone: the first test expects 1 on each listed button, which
    // shows that the list resets it.
    object.transform().setLocalScale(platform::Vec3{2.0f});
    return object;
  });
}

// A body as far as the list sees it: a name record and a skin with a tier.
// Its pull is disabled, so no physics step looks for a registry.
struct Body {
  // The scene owns the component. Copies of a Body point to the same one, so the methods can be
  // const and still change it.
  GravityForce* force = nullptr;
  SceneObject& object() const { return force->gameObject(); }
  // This changes the record alone. The button's label follows when TriggerOnRename is raised for
  // the body.
  void rename(const std::string& name) const { force->data->name = name; }
  void setTier(ObjectTierPtr next) const { force->skin->myTier = std::move(next); }
};

// The members depend on their order: test builds and loads the scene first, and the references
// below are then looked up in it. A component missing from the scene would mean dereferencing
// null.
struct ListScene {
  TestApp test{[](Scene& scene) {
    scene.createObject("inputInterface").addComponent<InputInterface>();
    scene.createObject("followCounter").addComponent<FollowCounter>();
    SceneObject& view = platform::RectTransform::create(scene, "objectsScroll").gameObject();
    auto& scroll = view.addComponent<platform::ScrollRect>();
    // The content hangs under the scroll view, while the list component sits on a separate object.
    // Buttons placed in the content therefore do not go away with the list's object.
    scroll.content = platform::RectTransform::create(scene, "content", &view.transform());
    auto& list = scene.createObject("objectsList").addComponent<ObjectsScrollList>();
    list.buttonTemplate = buttonTemplate();
    list.scrollRect = scroll;
  }};
  ObjectsScrollList& list = *test.scene().findObjectOfType<ObjectsScrollList>();
  InputInterface& controller = *test.scene().findObjectOfType<InputInterface>();
  FollowCounter& counter = *test.scene().findObjectOfType<FollowCounter>();
  ObjectTierPtr rocky = tier("Rocky", {0.5f, 0.4f, 0.3f, 1.0f});

  // One frame runs before a test adds its first body.
  ListScene() { test.frame(); }

  // Makes a body without announcing it, so the list has no button for it. Tests use this for
  // bodies that the list does not know; created() adds the announcement.
  Body body(const std::string& name) {
    SceneObject& object = test.scene().createObject(name);
    auto& force = object.addComponent<GravityForce>();
    force.setEnabled(false);
    auto& data = object.addComponent<ObjectData>();
    data.name = name;
    auto& skin = object.addComponent<WorldSkin>();
    skin.myTier = rocky;
    force.data = data;
    force.skin = skin;
    return Body{&force};
  }
  // Sends an event as the registry would, with the body's object as sender. The arguments live on
  // the stack, so they are valid only during the trigger call.
  static void raise(void (*trigger)(const EventArgs*), const Body& body) {
    EventArgs args;
    args.sender = body.object();
    trigger(&args);
  }
  Body created(const std::string& name) {
    Body made = body(name);
    raise(&EventManager::TriggerOnCreatedObject, made);
    return made;
  }
  // The list must already hold buttons and the index must be in range, as neither is checked. The
  // cast holds because the template puts an ObjectSelectableButton on each button it makes.
  ObjectSelectableButton& button(size_t index) const {
    return static_cast<ObjectSelectableButton&>(*(*list.buttons)[index]);
  }
  // Reads the labels in list order, so a test can check the order and the texts in one comparison.
  // The list must have had its first creation, or there is no vector to walk.
  std::vector<std::string> labels() const {
    std::vector<std::string> texts;
    for (const auto& member : *list.buttons) texts.push_back(member->descriptionText->text());
    return texts;
  }
  // Gives one flag per button in list order: with the second of three marked the result is {false,
  // true, false}.
  std::vector<bool> marks() const {
    std::vector<bool> shown;
    for (const auto& member : *list.buttons) shown.push_back(member->IsMarked());
    return shown;
  }
};

TEST(ObjectsScrollListTest, EachCreatedBodyGetsAnUnmarkedButtonAtTheEndOfTheContent) {
  ListScene s;
  const Body first = s.created("Aba 120");
  const Body second = s.created("Bec 7");
  const Body third = s.created("Cid 4410");
  ASSERT_TRUE(s.list.buttons.has_value());
  EXPECT_THAT(s.labels(), ElementsAre("Aba 120", "Bec 7", "Cid 4410"));
  EXPECT_EQ(s.marks(), (std::vector<bool>{false, false, false}));
  const Body bodies[] = {first, second, third};
  platform::Transform& content = s.list.scrollRect->content->transform();
  for (size_t i = 0; i < 3; ++i) {
    // Each button is checked for its links to the body and the list, for the tier's colour, and
    // for its place in the content, where the sibling index must equal the position in the list.
    ObjectSelectableButton& button = s.button(i);
    EXPECT_EQ(button.MyObject(), bodies[i].force);
    EXPECT_EQ(button.myScroll.get(), &s.list);
    EXPECT_EQ(button.image->color, s.rocky->schemeColor);
    EXPECT_EQ(button.transform().parent(), &content);
    EXPECT_EQ(button.transform().siblingIndex(), static_cast<int>(i));
    EXPECT_EQ(button.transform().localScale(), platform::Vec3{1.0f});
  }
  EXPECT_EQ(s.list.NestLevel(), 0);
}

TEST(ObjectsScrollListTest, FollowingABodyMarksOnlyItsButtonAndUnfollowingClearsTheMarks) {
  ListScene s;
  s.created("Aba");
  const Body second = s.created("Bec");
  s.created("Cid");
  // The test calls the controller only; the mark reaches the list through the follow announcement
  // on the bus.
  s.controller.FollowObject(&second.object().transform());
  EXPECT_EQ(s.marks(), (std::vector<bool>{false, true, false}));

  // Announcing "following" while nothing is followed changes nothing.
  s.controller.followedObject.reset();
  // The controller has no followed object to offer now, so the list cannot tell which button is
  // meant and the mark stays on Bec.
  EventManager::TriggerOnFollowObject(true);
  EXPECT_EQ(s.marks(), (std::vector<bool>{false, true, false}));

  EventManager::TriggerOnFollowObject(false);
  EXPECT_EQ(s.marks(), (std::vector<bool>{false, false, false}));
}

TEST(ObjectsScrollListTest, ARenameRefreshesOnlyThatButtonAndAClickStillFollowsOnce) {
  ListScene s;
  s.created("Aba");
  const Body second = s.created("Bec");
  s.created("Cid");
  second.rename("Home");
  // Three refreshes in a row would show up in the click below: if each one added another click
  // action, a single press would announce several follows.
  for (int i = 0; i < 3; ++i) ListScene::raise(&EventManager::TriggerOnRename, second);
  EXPECT_THAT(s.labels(), ElementsAre("Aba", "Home", "Cid"));

  const int before = s.counter.follows;
  // The press goes the whole way round: the button's click action asks the controller to follow,
  // and the controller's announcement reaches both the counter and the list.
  s.button(1).button->press();
  EXPECT_EQ(s.counter.follows, before + 1) << "one follow per click, however often the button was refreshed";
  EXPECT_EQ(s.controller.FollowedObject(), &second.object().transform());
  EXPECT_EQ(s.marks(), (std::vector<bool>{false, true, false}));
  // Pressing the button of the body already followed announces the follow again, so the count goes
  // up to before + 2.
  s.button(1).button->press();
  EXPECT_EQ(s.counter.follows, before + 2);
}

TEST(ObjectsScrollListTest, AMergerRemovesTheAbsorbedBodysButtonAndRecoloursTheSurvivor) {
  ListScene s;
  const Body big = s.created("Big");
  const Body small = s.created("Small");
  const Body other = s.created("Other");
  // Taken before the merger, because index 1 belongs to Other once the button of Small has gone.
  SceneObject& smallButton = s.button(1).gameObject();
  const ObjectTierPtr gas = tier("Gas", {0.2f, 0.6f, 0.9f, 1.0f});
  // The tier changes silently. The button takes the new colour when the merger is announced with
  // this body as sender.
  big.setTier(gas);

  // The registry's order: the absorbed body is deleted, then the merger is announced.
  ListScene::raise(&EventManager::TriggerOnDestroyedObject, small);
  ListScene::raise(&EventManager::TriggerOnFusedObjects, big);
  // Three buttons less the absorbed one leave 2. The check is fatal because button(1) is read
  // next.
  ASSERT_EQ(s.list.buttons->size(), 2u);
  EXPECT_EQ(s.button(0).MyObject(), big.force);
  EXPECT_EQ(s.button(1).MyObject(), other.force);
  EXPECT_THAT(s.labels(), ElementsAre("Big", "Other"));
  EXPECT_EQ(s.button(0).image->color, gas->schemeColor);
  EXPECT_EQ(s.button(1).image->color, s.rocky->schemeColor);
  // Removing the entry from the list is not enough: the button's object has to be on its way out
  // of the scene as well. No frame has run since, so it can still be asked.
  EXPECT_TRUE(smallButton.isDestroying());

  // A body without a button: nothing happens.
  const Body stranger = s.body("Stranger");
  ListScene::raise(&EventManager::TriggerOnDestroyedObject, stranger);
  ListScene::raise(&EventManager::TriggerOnFusedObjects, stranger);
  EXPECT_EQ(s.list.buttons->size(), 2u);
}

TEST(ObjectsScrollListTest, WithoutMembersEveryOperationIsHarmlessAndCreationsStillAdd) {
  ListScene s;
  // This body is never announced, so the list has not yet made its vector of buttons when the
  // events below arrive.
  const Body lone = s.body("Lone");
  EventManager::TriggerOnDestroyedAll();
  ListScene::raise(&EventManager::TriggerOnDestroyedObject, lone);
  ListScene::raise(&EventManager::TriggerOnRename, lone);
  EventManager::TriggerOnFollowObject(false);
  s.list.SelectButton(lone.force);
  // None of the five calls above may create the vector. It comes into being with the first created
  // body.
  EXPECT_FALSE(s.list.buttons.has_value());

  s.created("Aba");
  s.created("Bec");
  SceneObject& firstButton = s.button(0).gameObject();
  EventManager::TriggerOnDestroyedAll();
  // After a removal of all buttons the vector exists but is empty, unlike the state before the
  // first creation, where there is no vector.
  ASSERT_TRUE(s.list.buttons.has_value());
  EXPECT_TRUE(s.list.buttons->empty());
  EXPECT_TRUE(firstButton.isDestroying());
  // The frame lets the destruction of the old buttons go through before a new one is added.
  s.test.frame();

  s.created("Cid");
  EXPECT_THAT(s.labels(), ElementsAre("Cid"));
}

TEST(ObjectsScrollListTest, ADestroyedListStopsListeningAndLeavesItsButtonsClickable) {
  ListScene s;
  const Body body = s.created("Aba");
  ObjectSelectableButton& button = s.button(0);
  // The frame after this completes the destruction. From then on s.list refers to a destroyed
  // component, so the rest of the test uses the button reference taken above.
  s.test.scene().destroy(s.list.gameObject());
  s.test.frame();

  s.created("Bec");
  EXPECT_EQ(s.test.scene().findObject("listButton"), &button.gameObject()) << "no button for a later creation";
  const int before = s.counter.follows;
  // The counter and the controller are still in the scene, so the click can be followed to its end
  // without the list.
  button.button->press();
  EXPECT_EQ(s.counter.follows, before + 1) << "the list's destruction removes no click action";
  EXPECT_EQ(button.MyObject(), body.force);
}

}  // namespace
}  // namespace accretion
