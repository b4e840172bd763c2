// The panels the controller opens and closes, the mode toggle, the info
// panel, the counter and renaming the followed body.
#include "support/GameFixture.hpp"
#include "support/TestApp.hpp"

#include "foundation/EventManager.hpp"
#include "foundation/ObjectData.hpp"
#include "input/InputInterface.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorController.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "ui/AnimatedPanelsManager.hpp"
#include "ui/ObjectDataPanel.hpp"
#include "ui/ObjectsCounter.hpp"
#include "ui/TextField.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using accretion::AnimatedPanelsManager;
using accretion::EventArgs;
using accretion::GravityForce;
using accretion::TextField;
using platform::Animator;
using platform::SceneObject;
using testing_support::GameFixture;
using testing_support::TestApp;

// ---- Animated panels ----

// Three panels with a button each (the third's button can't be used) under one canvas.
class PanelsTest : public ::testing::Test {
 protected:
  // The lambda builds the scene while `test` is being constructed, and stores the pointers that
  // the tests use. It can write to them because they are already initialised by then.
  PanelsTest()
      : test([this](platform::Scene& scene) {
          events = &scene.createObject("eventSystem").addComponent<platform::EventSystem>();
          SceneObject& canvas = scene.createObject("canvas");
          canvas.addComponent<platform::RectTransform>();
          canvas.addComponent<platform::Canvas>();
          // Builds one panel: an animator on the panel object and two child buttons. The hidden
          // button is created first, so a search through the children meets it before the usable
          // one and has to pass it over.
          auto panel = [&](const std::string& name) -> Animator& {
            SceneObject& object = scene.createObject(name, &canvas.transform());
            object.addComponent<platform::RectTransform>();
            auto& animator = object.addComponent<Animator>();
            animator.setController(platform::makePanelController({}));
            SceneObject& hidden = scene.createObject(name + "HiddenButton", &object.transform());
            hidden.addComponent<platform::RectTransform>();
            hidden.addComponent<platform::Button>();
            hidden.setActive(false);
            SceneObject& button = scene.createObject(name + "Button", &object.transform());
            button.addComponent<platform::RectTransform>();
            button.addComponent<platform::Button>();
            return animator;
          };
          a = &panel("panelA");
          b = &panel("panelB");
          c = &panel("panelC");
          // C's second button stays active but can't be interacted with, so the search has to
          // reject it for another reason than the hidden one. Between them, C's two buttons leave
          // nothing to select.
          c->gameObject().transform().find("panelCButton")->gameObject().getComponent<platform::Button>()->interactable =
              false;
          manager = &scene.createObject("manager").addComponent<AnimatedPanelsManager>();
          manager->disableOnClose = true;
        }) {}

  // Reads the animator's parameter, which changes as soon as the manager asks for it. The
  // animation state follows some frames later, which is why the tests also use `isInState`.
  static bool isOpen(const Animator* panel) { return panel->getBool("Open"); }
  static bool active(const Animator* panel) { return panel->gameObject().activeSelf(); }
  // Finds the usable button by its name, built from the panel's own: "panelA" leads to
  // "panelAButton". Renaming the objects in the constructor breaks this lookup.
  static SceneObject* buttonOf(const Animator* panel) {
    return &panel->transform().find(panel->gameObject().name() + "Button")->gameObject();
  }

  platform::EventSystem* events = nullptr;
  Animator* a = nullptr;
  Animator* b = nullptr;
  Animator* c = nullptr;
  AnimatedPanelsManager* manager = nullptr;
  // Must stay the last member. Members are initialised in the order declared, so if this came
  // first, the nullptr initialisers above would wipe out the pointers its lambda has just stored.
  TestApp test;
};

TEST_F(PanelsTest, OpeningAnotherPanelClosesTheFirstAndDrawsTheNewOneOnTop) {
  // The second pass starts with both panels deactivated by the first one, so it also shows that
  // `OpenPanel` makes an inactive panel active again.
  for (const bool disableOnClose : {true, false}) {
    SCOPED_TRACE(disableOnClose ? "disableOnClose" : "kept active");
    manager->disableOnClose = disableOnClose;
    manager->OpenPanel(a);
    // Lets A get on with opening, so that B's opening interrupts a panel that is really on screen.
    test.frames(30);
    manager->OpenPanel(b);
    EXPECT_FALSE(isOpen(a));
    EXPECT_TRUE(isOpen(b));
    EXPECT_EQ(manager->m_Open.get(), b);
    EXPECT_GT(b->transform().siblingIndex(), a->transform().siblingIndex()) << "drawn above A";
    // Later siblings are drawn over earlier ones. The canvas has three panels as children, so B
    // has to end up at index 2.
    EXPECT_EQ(b->transform().siblingIndex(), b->transform().parent()->childCount() - 1);
    EXPECT_TRUE(active(a)) << "closing, not closed yet";
    // Enough frames for the closing animation to finish. Deactivation is expected only after that,
    // so checking `active(a)` against the flag any earlier would prove nothing.
    test.frames(60);
    EXPECT_TRUE(a->isInState("Closed"));
    EXPECT_EQ(active(a), !disableOnClose);
    EXPECT_TRUE(active(b));
    manager->CloseCurrent();
    test.frames(60);
    EXPECT_EQ(active(b), !disableOnClose);
    EXPECT_EQ(manager->m_Open.get(), nullptr);
  }
}

TEST_F(PanelsTest, APanelReopenedBeforeItHasClosedStaysActiveAndOpen) {
  manager->OpenPanel(a);
  test.frames(30);
  manager->CloseCurrent();
  // A single frame leaves A in the middle of closing, with the manager still due to deactivate it
  // because the fixture sets `disableOnClose`.
  test.frame();
  manager->OpenPanel(a);
  // Long enough for the first, abandoned close to have run its course. If reopening did not cancel
  // it, A would be inactive by now.
  test.frames(60);
  EXPECT_TRUE(active(a));
  EXPECT_TRUE(isOpen(a));
  EXPECT_TRUE(a->isInState("Open"));
  EXPECT_EQ(manager->m_Open.get(), a);
}

TEST_F(PanelsTest, OpeningTheOpenPanelOrClosingNothingChangesNothing) {
  manager->CloseCurrent();
  EXPECT_EQ(manager->m_Open.get(), nullptr);
  manager->OpenPanel(a);
  manager->OpenPanel(b);
  // Puts A in front by hand, so that a second `OpenPanel(b)` would give itself away by moving B
  // back to the end.
  a->transform().setAsLastSibling();
  manager->OpenPanel(b);
  EXPECT_GT(a->transform().siblingIndex(), b->transform().siblingIndex()) << "not brought forward again";
  EXPECT_TRUE(isOpen(b));
  // A null panel is ignored; it does not count as a request to close the one that is open.
  manager->OpenPanel(nullptr);
  EXPECT_EQ(manager->m_Open.get(), b);
}

TEST_F(PanelsTest, KeyboardNavigationSelectsThePanelsFirstUsableControl) {
  // Pointer use: nothing stays selected.
  manager->OpenPanel(a);
  EXPECT_EQ(events->currentSelected(), nullptr);

  // An arrow key is what puts the event system into navigation mode. The key has to be down during
  // a frame to be noticed, hence the frame between press and release.
  test.app().input().pressKey(platform::Key::DownArrow);
  test.frame();
  test.app().input().releaseKey(platform::Key::DownArrow);
  ASSERT_TRUE(events->isNavigationMode());
  manager->OpenPanel(b);
  EXPECT_EQ(events->currentSelected(), buttonOf(b)) << "the inactive button is passed over";
  manager->OpenPanel(c);
  EXPECT_EQ(events->currentSelected(), nullptr) << "C has no usable control";
  // Closing C hands the selection back to the control that had it before. That is B's button,
  // although opening C has closed B; no frame has run since, so B has not been deactivated yet.
  manager->CloseCurrent();
  EXPECT_EQ(events->currentSelected(), buttonOf(b)) << "what was selected before C opened";
  // The search gives null when it finds nothing usable; it does not fall back on a disabled
  // control.
  EXPECT_EQ(AnimatedPanelsManager::FindFirstEnabledSelectable(c->gameObject()), nullptr);
}

// ---- The main scene's info, counter, toggle and rename ----

class RenameLog final : public platform::Component {
  ACCRETION_COMPONENT(RenameLog)

 public:
  // One entry per rename event, in the order raised, so the size doubles as the number of events.
  std::vector<platform::Ref<SceneObject>> renamed;
  // An event without arguments is still recorded, as an empty reference, so that it isn't lost
  // from the count.
  void onRename(const EventArgs* args) { renamed.push_back(args ? args->sender : nullptr); }

 protected:
  // `OnRename` is static and outlives the scene of any one test, so the handler added here is
  // taken out again in `onDestroy`.
  void onCreate() override { accretion::EventManager::OnRename.add(*this, &RenameLog::onRename); }
  void onDestroy() override { accretion::EventManager::OnRename.remove(*this, &RenameLog::onRename); }
};

class InfoTest : public ::testing::Test {
 protected:
  // The log and the field are looked up once the game is running. Analytics are cleared last, so
  // that events sent while the scene was starting don't enter the counts the tests make.
  explicit InfoTest(GameFixture::Options options = {}) : game(options) {
    renames = &game.scene().createObject("renameLog").addComponent<RenameLog>();
    SceneObject* label = game.scene().findObjectIncludingInactive("objectName");
    field = label ? label->getComponent<TextField>() : nullptr;
    game.analytics().clear();
  }
  accretion::ObjectDataPanel& panel() { return *accretion::ObjectDataPanel::Instance(); }
  bool panelShown() { return panel().objectDataPanel->activeSelf(); }
  // Dereferences `field`, which is null when the scene has no "objectName" object, so tests that
  // use it assert `field` first.
  std::string label() { return field->guiText->text(); }
  // Counts the analytics events with this name since the last clear, which the constructor does
  // before each test.
  size_t reported(const std::string& name) {
    const auto names = game.analytics().names();
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
  }
  // Gives null when no body is followed, so callers have to check before they use the result.
  platform::SceneObject* followed() {
    platform::Transform* t = game.controller().FollowedObject();
    return t ? &t->gameObject() : nullptr;
  }
  std::string nameOf(SceneObject* body) { return body->getComponent<accretion::ObjectData>()->name; }

  GameFixture game;
  RenameLog* renames = nullptr;
  TextField* field = nullptr;
};

TEST_F(InfoTest, ThePanelHidesOnlyWhenItsBodyGoesOrAllAreCleared) {
  ASSERT_TRUE(panelShown());
  auto& registry = game.registry();
  GravityForce* other = nullptr;
  // Picks some body other than the followed one; with several, the last in the list is taken.
  for (const auto& body : registry.objects) {
    if (&body->transform() != game.controller().FollowedObject()) other = body.get();
  }
  ASSERT_NE(other, nullptr);
  const std::string shownName = panel().objectName->text();
  registry.DeleteObject(other, false);
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(panel().objectName->text(), shownName);

  // Deleting the body on display hides the panel, unlike the deletion of a bystander above.
  registry.DeleteObject(followed()->getComponent<GravityForce>(), false);
  EXPECT_FALSE(panelShown());

  // Two bodies have been deleted by now, so the scene has to start with at least three for
  // `front()` to be valid here.
  game.controller().FollowObject(&registry.objects.front()->transform());
  EXPECT_TRUE(panelShown());
  game.controller().ClearAll();
  EXPECT_FALSE(panelShown());
}

TEST_F(InfoTest, TheCounterShowsTheCountAndTheMaximumOnEveryCountChange) {
  game.clearBodies();
  SceneObject* counter = game.scene().findObject("objectsCounter");
  ASSERT_NE(counter, nullptr);
  const platform::Text& text = *counter->getComponent<accretion::ObjectsCounter>()->text;
  EXPECT_EQ(text.text(), "0/100");
  game.registry().ChangeMaxObjects(50);
  EXPECT_EQ(text.text(), "0/100") << "a new maximum alone does not refresh it";
  // The bodies stand 40 units apart, from x = 0 to x = 480, so no two share a place. Their
  // creation changes the count, and that brings the new maximum of 50 into the text along with it.
  for (int i = 0; i < 13; ++i) game.createBody(100.0f, {i * 40.0f, 0.0f, 0.0f});
  EXPECT_EQ(text.text(), "13/50");
  game.registry().DeleteObject(game.registry().objects.back().get(), false);
  EXPECT_EQ(text.text(), "12/50");
}

TEST_F(InfoTest, TheModeToggleShowsTheButtonOfTheOtherMode) {
  SceneObject* toCamera = game.scene().findObjectIncludingInactive("SetInputModeAsCamera");
  SceneObject* toEdit = game.scene().findObjectIncludingInactive("SetInputModeAsEdit");
  ASSERT_TRUE(toCamera && toEdit);
  // The game starts in edit mode, so the button on offer is the one that leads to camera mode.
  EXPECT_TRUE(toCamera->activeSelf());
  EXPECT_FALSE(toEdit->activeSelf());
  game.controller().SetInputModeAsCamera();
  EXPECT_FALSE(toCamera->activeSelf());
  EXPECT_TRUE(toEdit->activeSelf());
  game.controller().SetInputModeAsCamera();  // no change, no swap
  EXPECT_TRUE(toEdit->activeSelf());
  game.controller().ToggleInputModes();
  EXPECT_TRUE(toCamera->activeSelf());
  EXPECT_FALSE(toEdit->activeSelf());

  // With its whole panel hidden, a swap changes nothing.
  SceneObject* toggle = game.scene().findObject("inputModePanel");
  ASSERT_NE(toggle, nullptr);
  // `activeSelf` reads an object's own flag and not that of its parents, so the buttons can still
  // be checked below while the panel is hidden.
  toggle->setActive(false);
  game.controller().ToggleInputModes();
  EXPECT_TRUE(toCamera->activeSelf());
  EXPECT_FALSE(toEdit->activeSelf());
}

TEST_F(InfoTest, TypedCharactersRenameTheFollowedBody) {
  ASSERT_NE(field, nullptr);
  SceneObject* body = followed();
  ASSERT_NE(body, nullptr);
  const std::string before = nameOf(body);
  ASSERT_EQ(label(), before);
  // Kept to check that the colour from before editing comes back at the end.
  const platform::Color idle = field->guiText->color;
  // Starting an edit already goes through the rename path once, with the old name. That is why one
  // "Rename" is reported here and two after the edit is finished.
  field->ToggleInput();
  EXPECT_TRUE(field->enabled());
  EXPECT_EQ(field->guiText->color, platform::Color{1.0f}) << "white while editing";
  EXPECT_EQ(nameOf(body), before) << "starting writes the unchanged name";
  EXPECT_EQ(reported("Rename"), 1u);
  ASSERT_EQ(renames->renamed.size(), 1u);
  EXPECT_EQ(renames->renamed[0].get(), body);

  platform::Input& input = game.app().input();
  // The three extra backspaces reach a label that is already empty and must do nothing.
  input.addText(std::string(before.size() + 3, '\b'));  // more backspaces than characters
  game.frame();
  EXPECT_EQ(label(), "");
  // Fifteen letters are typed and the first eleven, A to K, are kept; L to O are dropped. The
  // backspace further down then removes K, which makes room for Z.
  input.addText("ABCDEFGHIJKLMNO");
  game.frame();
  EXPECT_EQ(label(), "ABCDEFGHIJK") << "at most eleven characters";
  input.addText("\b");
  game.frame();
  input.addText("Z");
  game.frame();
  EXPECT_EQ(label(), "ABCDEFGHIJZ");
  // Emptied so that the message looked for below can only come from the newline.
  game.log().clear();
  // A newline ends the edit: the text is written to the body, the field is disabled and its colour
  // is restored.
  input.addText("\n");
  game.frame();
  EXPECT_TRUE(game.log().contains(platform::LogLevel::Info, "User entered his name: ABCDEFGHIJZ"));
  EXPECT_FALSE(field->enabled());
  EXPECT_EQ(field->guiText->color, idle);
  EXPECT_EQ(nameOf(body), "ABCDEFGHIJZ");
  EXPECT_EQ(reported("Rename"), 2u);
  EXPECT_EQ(renames->renamed.size(), 2u);

  input.addText("more");
  game.frame();
  EXPECT_EQ(label(), "ABCDEFGHIJZ") << "not editing any more";
}

TEST_F(InfoTest, WithNothingToRenameTheFieldOnlySwitchesItsState) {
  ASSERT_NE(field, nullptr);
  // With no body followed there is no target, so the field goes on and off without an analytics
  // report or a rename event.
  game.controller().UnFollowObject();
  field->ToggleInput();
  EXPECT_TRUE(field->enabled());
  field->ToggleInput();
  EXPECT_FALSE(field->enabled());
  EXPECT_EQ(reported("Rename"), 0u);
  EXPECT_TRUE(renames->renamed.empty());

  // The body edited last is gone: still nothing is written.
  game.controller().FollowObject(&game.registry().objects.front()->transform());
  // A full edit of a real body reports twice, at the start and at the end. It also gives the field
  // a last edited body, which is then removed to show that the field does not write to it.
  field->ToggleInput();
  field->ToggleInput();
  ASSERT_EQ(reported("Rename"), 2u);
  game.clearBodies();
  field->ToggleInput();
  field->ToggleInput();
  EXPECT_EQ(reported("Rename"), 2u);
}

class TouchInfoTest : public InfoTest {
 protected:
  // Runs the same scene with touch switched on, which makes the field ask for the on-screen
  // keyboard when an edit starts.
  TouchInfoTest() : InfoTest(GameFixture::Options{.touch = true}) {}
};

TEST_F(TouchInfoTest, TheOnScreenKeyboardRenamesTheFollowedBody) {
  ASSERT_NE(field, nullptr);
  SceneObject* body = followed();
  ASSERT_NE(body, nullptr);
  const std::string before = nameOf(body);
  field->ToggleInput();
  // The keyboard request is checked after a frame has run with the field enabled, not straight
  // after the toggle.
  game.frame();
  platform::Input& input = game.app().input();
  const platform::ScreenKeyboard& keyboard = input.screenKeyboard();
  EXPECT_TRUE(keyboard.active);
  EXPECT_TRUE(field->iskBoardOpen);
  // The old name is only the placeholder, and the text starts empty, so the user types a new name
  // instead of editing the old one.
  EXPECT_EQ(keyboard.request.placeholder, before);
  EXPECT_EQ(keyboard.request.text, "");
  EXPECT_FALSE(keyboard.request.multiline);
  EXPECT_FALSE(keyboard.request.autocorrection);
  EXPECT_FALSE(keyboard.request.secure);
  EXPECT_EQ(label(), "") << "empty until the user types";

  input.addText("Nova");
  game.frame();
  EXPECT_EQ(label(), "Nova");
  EXPECT_TRUE(field->enabled());
  input.addText("\n");
  game.frame();
  EXPECT_FALSE(field->enabled());
  EXPECT_FALSE(field->iskBoardOpen);
  EXPECT_EQ(nameOf(body), "Nova");
  EXPECT_EQ(reported("Rename"), 2u);
  ASSERT_EQ(renames->renamed.size(), 2u);
  // Entry 0 comes from the start of the edit; entry 1 is the one that carries the typed name.
  EXPECT_EQ(renames->renamed[1].get(), body);
}

}  // namespace
