// The interface driven through the real input path in the main scene: every
// tool of the palette, every control of the settings popup, following a body
// from the list and the failures of the sandbox popup, with the usage events
// they report, in order.
#include "support/GameFixture.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/ScratchDir.hpp"

#include "input/InputInterface.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/DragArea.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SandboxFile.hpp"
#include "simulation/SandboxSave.hpp"
#include "simulation/SceneSettings.hpp"
#include "ui/ObjectSelectableButton.hpp"
#include "ui/SandboxPopUp.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

using platform::Vec2;
using testing_support::GameFixture;

namespace {

// Presses and releases the primary pointer on controls, one frame each, the
// way a user would: a control scrolled out of its strip is scrolled into view
// with the wheel first.
class Clicker {
 public:
  explicit Clicker(GameFixture& game) : m_game(game) {}

  // The pointer is placed before the press so that the press lands on the point. Press and release
  // each get their own frame, and the button is up again on return, so calls can follow one
  // another.
  void pressAt(Vec2 point) {
    platform::Input& input = m_game.app().input();
    input.setPointer(point);
    input.pressButton(0);
    m_game.frame();
    input.releaseButton(0);
    m_game.frame();
  }

  // False when the control cannot be brought on screen.
  bool click(const std::string& name) {
    // Each round looks the control up afresh, because a scroll moves it. The bound of 40 ends the
    // search when scrolling never brings the control into view.
    for (int attempt = 0; attempt < 40; ++attempt) {
      if (auto centre = platform::locateControl(m_game.app(), name)) {
        pressAt(*centre);
        return true;
      }
      // No strip to scroll means that further rounds could not help, so the click fails at once.
      if (!scrollTowards(name)) return false;
    }
    return false;
  }

  // The on-screen rectangle of a control.
  platform::Rect rectOf(const std::string& name) {
    // A missing object, or one without a RectTransform, gives a default Rect instead of a null
    // dereference.
    platform::SceneObject* object = m_game.scene().findObject(name);
    auto* rect = object ? object->getComponent<platform::RectTransform>() : nullptr;
    return rect ? rect->screenRect() : platform::Rect{};
  }

 private:
  bool scrollTowards(const std::string& name) {
    platform::SceneObject* object = m_game.scene().findObject(name);
    if (!object) return false;
    // The strip is found through the control's parents; a control outside any ScrollRect cannot be
    // scrolled and ends the attempt.
    platform::ScrollRect* strip = object->getComponentInParent<platform::ScrollRect>();
    if (!strip || !strip->viewport) return false;
    const platform::Rect view = strip->viewport->screenRect();
    const platform::Rect target = object->getComponent<platform::RectTransform>()->screenRect();
    // A turn up brings what lies to the right into view.
    const float turn = target.center().x > view.center().x ? 1.0f : -1.0f;
    platform::Input& input = m_game.app().input();
    // The pointer is put over the middle of the strip so that the wheel acts on this strip and not
    // on whatever was pressed last.
    input.setPointer(view.center());
    // Three notches in a single frame. With the view centred at x 640, a control centred at 900
    // gets +3 notches and one centred at 300 gets -3.
    input.addWheel(turn * platform::Input::kWheelAxisPerNotch * 3.0f);
    m_game.frame();
    return true;
  }

  // Held by reference, so the fixture must outlive the clicker.
  GameFixture& m_game;
};

// One usage event reduced to comparable text, so that a whole run can be checked against a list
// with a single equality.
struct Report {
  std::string name;
  std::string parameter;  // "Key=value" of the single parameter, or empty
  friend bool operator==(const Report&, const Report&) = default;
};

// Tries the alternatives in turn; what is left must be a bool, or std::get throws. Floats go
// through std::to_string with six decimals, so 0.05f reads "0.050000", and expected values must be
// built the same way.
std::string text(const platform::AnalyticsValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* f = std::get_if<float>(&value)) return std::to_string(*f);
  if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  return std::get<bool>(value) ? "true" : "false";
}

// Keeps the recorded order and the first parameter of each event. CreateObject is left out because
// bodies being made would otherwise mix with the events of the controls.
std::vector<Report> reports(const platform::AnalyticsRecorder& recorder) {
  std::vector<Report> out;
  for (const auto& event : recorder.events()) {
    if (event.name == "CreateObject") continue;
    Report report{event.name, {}};
    if (!event.params.empty()) report.parameter = event.params.front().key + "=" + text(event.params.front().value);
    out.push_back(report);
  }
  return out;
}

// Lets a failed comparison print readable entries, such as DoSelectPencil(Pencil=Gas), or the bare
// name when there is no parameter.
std::ostream& operator<<(std::ostream& out, const Report& report) {
  return out << report.name << (report.parameter.empty() ? "" : "(" + report.parameter + ")");
}

Report pick(const std::string& tool) { return {"DoSelectPencil", "Pencil=" + tool}; }

}  // namespace

TEST(InterfaceRunTest, EveryToolOfThePaletteIsReachableAndReportsItsPick) {
  GameFixture game;
  Clicker clicker(game);
  game.frames(20);  // panels finish opening
  // Drops what was reported during startup, so the comparison at the end begins with the first
  // click.
  game.analytics().clear();
  std::vector<Report> expected;
  // Clicks one tool, checks the pencil it sets and appends the two events it must report, edit
  // mode first. A fatal assertion leaves only this lambda: the test goes on, and the final
  // comparison may then differ as well.
  auto tool = [&](const std::string& button, const std::string& name, int value) {
    ASSERT_TRUE(clicker.click(button)) << button;
    EXPECT_EQ(static_cast<int>(game.registry().currentPencil), value) << button;
    expected.push_back({"SetInputModeAsEdit", ""});
    expected.push_back(pick(name));
  };
  // Opens a group of tools; the 20 frames let its strip settle before a tool in it is looked up.
  auto open = [&](const std::string& button, const std::string& event) {
    ASSERT_TRUE(clicker.click(button)) << button;
    game.frames(20);
    expected.push_back({"OpenScroll", ""});
    expected.push_back({event, ""});
  };
  // Leaving a group also drops the picked tool: it reports edit mode and then the pencil "None".
  auto back = [&] {
    ASSERT_TRUE(clicker.click("backButton"));
    game.frames(5);
    expected.push_back({"SetInputModeAsEdit", ""});
    expected.push_back(pick("None"));
  };

  tool("asteroidButton", "Asteroid", 1);
  tool("dwarfPlanetButton", "Dwarf", 2);
  tool("rockyPlanetButton", "Rocky", 3);
  tool("gasPlanetButton", "Gas", 4);
  tool("blackHoleButton", "Black", 9);
  open("starOptionsButton", "OnOpenStarsScrollClick");
  tool("brownStarButton", "Brown", 5);
  tool("redStarButton", "Red", 6);
  tool("yellowStarButton", "Yellow", 7);
  tool("blueStarButton", "Blue", 8);
  back();
  open("preconfsOptionsButton", "OnOpenPreconfScrollClick");
  tool("protoSystemButton", "RandomSystem", 0);
  tool("asteroidFieldButton", "AsteroidField", 10);
  tool("binaryStar1Button", "BinarySystem1", 11);
  tool("binaryStar2Button", "BinarySystem2", 12);
  tool("binaryStar3Button", "BinarySystem3", 13);
  back();
  open("solarSystemOptionsButton", "OnOpenSolarSystemScrollClick");
  // The order here is the order of the clicks and so of the expected events. It is not the order
  // of the values: Ceres, 33, comes between Mars, 17, and Jupiter, 18.
  const std::vector<std::pair<std::string, int>> bodies = {
      {"Mercury", 14}, {"Venus", 15}, {"Earth", 16},     {"Mars", 17},      {"Ceres", 33},    {"Jupiter", 18},
      {"Saturn", 19},  {"Uranus", 20}, {"Neptune", 21},  {"Pluto", 34},     {"Moon", 22},     {"Io", 23},
      {"Europa", 24},  {"Ganymede", 25}, {"Callisto", 26}, {"Enceladus", 27}, {"Tethys", 28}, {"Dione", 29},
      {"Rhea", 30},    {"Titan", 31},  {"Iapetus", 32},
  };
  for (const auto& [body, value] : bodies) {
    // The button's name is the body's with a small first letter: "Mercury" gives "mercuryButton".
    std::string button = body + "Button";
    button[0] = static_cast<char>(std::tolower(button[0]));
    tool(button, body, value);
  }
  back();
  // Compares the full sequence: 35 tools, 3 openings and 3 returns with two events each make 82
  // entries, so an extra, missing or swapped event fails.
  EXPECT_EQ(reports(game.analytics()), expected);
}

TEST(InterfaceRunTest, EveryControlOfTheSettingsPopupChangesItsSwitch) {
  GameFixture game;
  Clicker clicker(game);
  game.frames(20);
  game.analytics().clear();
  auto& settings = game.settings();

  ASSERT_TRUE(clicker.click("ToggleSettingsPopup"));
  // The popup has to finish opening before the track rectangles are read, or the presses would aim
  // at places the tracks have left.
  game.frames(20);
  // The maximum: three quarters along the track; the step: the right end.
  const platform::Rect maxTrack = clicker.rectOf("maxSliderTrack");
  clicker.pressAt({maxTrack.x + maxTrack.width * 0.75f, maxTrack.center().y});
  // The exact value depends on where the press falls on the track, so it is checked against a
  // range and reused in the expected event.
  const int maximum = game.registry().maxObjects;
  EXPECT_GT(maximum, 150);
  EXPECT_LE(maximum, 250);
  const platform::Rect stepTrack = clicker.rectOf("fixedTimeSliderTrack");
  // One unit inside the right edge, so the press still falls on the track while giving the largest
  // step.
  clicker.pressAt({stepTrack.x + stepTrack.width - 1.0f, stepTrack.center().y});
  EXPECT_FLOAT_EQ(game.app().time().fixedDeltaTime(), 0.05f);

  ASSERT_TRUE(clicker.click("cleanTog"));
  EXPECT_TRUE(settings.enableAutoclean);
  // Last, First and Smaller are picked in turn, so First and Smaller each have to replace a
  // different mode.
  ASSERT_TRUE(clicker.click("lastTog"));
  EXPECT_EQ(settings.autocleanMode, accretion::AutoCleanMode::Last);
  ASSERT_TRUE(clicker.click("firstTog"));
  EXPECT_EQ(settings.autocleanMode, accretion::AutoCleanMode::First);
  ASSERT_TRUE(clicker.click("smallerTog"));
  EXPECT_EQ(settings.autocleanMode, accretion::AutoCleanMode::Smaller);
  ASSERT_TRUE(clicker.click("gridTog"));
  EXPECT_FALSE(settings.enableGrid);
  ASSERT_TRUE(clicker.click("trailTog"));
  EXPECT_FALSE(settings.enableTrail);
  ASSERT_TRUE(clicker.click("closeSettingsButton"));
  game.frames(20);
  EXPECT_FALSE(game.scene().findObject("settingsPopUp")) << "closed and put away";

  // The list also fixes what stays silent: the autoclean switch, its three modes and the trail
  // switch have no entry. Each slider press spans two frames yet must report once, and opening and
  // closing report the same event.
  const std::vector<Report> expected = {
      {"ToggleSettingsPopup", ""},
      {"ChangeMaxObjects", "New Max Objects=" + std::to_string(maximum)},
      {"SetFixedTimeStep", "SetFixedTimeStep=" + std::to_string(0.05f)},
      {"SetEnableGrid", "EnableGrid=false"},
      {"ToggleSettingsPopup", ""},
  };
  EXPECT_EQ(reports(game.analytics()), expected);
}

TEST(InterfaceRunTest, ABodyIsFollowedFromTheList) {
  GameFixture game;
  Clicker clicker(game);
  game.frames(20);
  // Rows are made in creation order: the last row shown is a small member.
  platform::SceneObject* row = game.scene().findObject("objectButton");
  ASSERT_NE(row, nullptr);
  auto* button = row->getComponent<accretion::ObjectSelectableButton>();
  ASSERT_TRUE(button && button->MyObject());
  // Nothing is followed before the click, so the followed body checked below can only come from
  // the row.
  game.controller().UnFollowObject();
  ASSERT_TRUE(clicker.click("objectButton"));
  EXPECT_EQ(game.controller().FollowedObject(), &button->MyObject()->transform());
  EXPECT_TRUE(button->IsMarked());
}

// The list of bodies goes behind its button only on an upright phone, and a
// new size of the same kind keeps what the user chose: turning the phone on
// its side shows the list for good, turning it back closes it again.
TEST(InterfaceRunTest, TheListClosesBehindItsButtonOnlyOnAnUprightPhoneAndKeepsTheChoiceOverResizes) {
  GameFixture game(GameFixture::Options{.screen = {390, 844}});
  Clicker clicker(game);
  game.frames(2);
  auto shown = [&](const char* name) { return game.scene().findObject(name) != nullptr; };
  EXPECT_FALSE(shown("objectsListPanel"));
  ASSERT_TRUE(clicker.click("listToggle"));
  EXPECT_TRUE(shown("objectsListPanel"));
  struct Step {
    glm::ivec2 screen;
    bool list, button;
  };
  for (const Step& step : {Step{{412, 915}, true, true}, Step{{844, 390}, true, false}, Step{{390, 844}, false, true}}) {
    SCOPED_TRACE(step.screen.x);
    game.backend().setScreenSize(step.screen);
    game.frames(2);
    EXPECT_EQ(shown("objectsListPanel"), step.list);
    EXPECT_EQ(shown("listToggle"), step.button);
  }
}

// The controls keep their bindings when the controller goes: a press, a zoom
// step or a drag then reaches nothing (rather than a destroyed controller).
TEST(InterfaceRunTest, ControlsBoundToADestroyedControllerDoNothing) {
  GameFixture game;
  game.frames(5);
  // A count above zero is needed for the comparison at the end to show that nothing was removed.
  const size_t bodies = game.registry().objects.size();
  ASSERT_GT(bodies, 0u);
  game.scene().destroy(game.controller().gameObject());
  game.frame();  // the controller's object is gone at the end of this frame
  // Cleared only after the controller is gone, so any event found later comes from the presses
  // below.
  game.analytics().clear();

  const char* controls[] = {"ToggleSettingsPopup", "closeSettingsButton", "ToggleAboutPopup", "closeAboutButton",
                            "GoToInfoUrl",         "ClearAll",            "DestroyLast",      "ToggleViewCameraFullScreen",
                            "SetInputModeAsEdit",  "SetInputModeAsCamera", "deleteSelectedButton", "leftArrow",
                            "rightArrow"};
  for (const char* name : controls) {
    // Some sit in closed popups or are hidden: pressed all the same.
    platform::SceneObject* object = game.scene().findObjectIncludingInactive(name);
    ASSERT_NE(object, nullptr) << name;
    auto* button = object->getComponent<platform::Button>();
    ASSERT_NE(button, nullptr) << name;
    button->press();
  }
  platform::SceneObject* zoom = game.scene().findObject("zoomSlider");
  ASSERT_NE(zoom, nullptr);
  zoom->getComponent<platform::Slider>()->setValue(0.7f);
  platform::SceneObject* area = game.scene().findObject("dragArea");
  ASSERT_NE(area, nullptr);
  auto* drag = area->getComponent<platform::DragArea>();
  // The three handlers are invoked directly, in the order of a real drag, to reach the bindings
  // without depending on what lies under the pointer.
  platform::PointerEventData data;
  data.position = {640.0f, 360.0f};
  drag->beginDrag.invoke(data);
  drag->drag.invoke(data);
  drag->endDrag.invoke(data);
  game.frame();

  EXPECT_EQ(game.registry().objects.size(), bodies) << "neither cleared, undone nor deleted";
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(game.analytics().events().empty()) << game.analytics().events().front().name;
}

TEST(InterfaceRunTest, EveryRowOfTheListReadsAtFourAndAHalfToOneOnItsTierColour) {
  GameFixture game;
  game.clearBodies();
  std::vector<accretion::GravityForce*> made;
  for (const auto& tier : game.registry().tiers) {
    // One above the tier's minimum, capped at 80000: a minimum of 100 gives 101, and a minimum of
    // 90000 would give 80000.
    const float mass = std::min(tier->minMass + 1.0f, 80000.0f);
    // Bodies are spaced 100 apart along x, counted by those already made, so a tier that yields no
    // body leaves no gap and is not expected to have a row.
    if (accretion::GravityForce* body = game.createBody(mass, {100.0f * static_cast<float>(made.size()), 0.0f, 300.0f}, {}, tier->name)) {
      made.push_back(body);
    }
  }
  game.frame();
  // Guards against a pass with hardly any bodies, where the loop below would check little.
  ASSERT_GE(made.size(), 6u);
  size_t rows = 0;
  for (auto* row : game.scene().findObjectsOfType<accretion::ObjectSelectableButton>()) {
    const platform::Text* label = row->descriptionText.get();
    ASSERT_TRUE(label && row->image);
    // Adds the row's text to a failure inside this iteration, which names the tier colour at
    // fault.
    SCOPED_TRACE(label->text());
    EXPECT_GE(accretion::ObjectSelectableButton::contrastRatio(label->color, row->image->color), 4.5f);
    ++rows;
  }
  // One row for each body made: a missing row, or one left from the cleared bodies, would break
  // the equality.
  EXPECT_EQ(rows, made.size());
}

// A save that cannot be written, and a listed save that no longer reads when
// it is chosen, each show their message naming the file in the popup's status
// line, report nothing and leave the sandbox as it was (time is paused, so
// the sandbox's save holds its whole simulated state).
TEST(InterfaceRunTest, ASaveThatFailsToWriteOrToReadSaysSoAndLeavesTheSandboxAsItWas) {
  struct Case {
    const char* name;
    bool folderIsAFile;       // the saves folder cannot be made
    const char* failedEvent;  // the report that must not come
    const char* message;      // the status line starts so
  };
  const Case cases[] = {
      {"unwritable folder", true, "SaveSandbox", "Not saved: "},
      {"damaged after listing", false, "OpenSandbox", "Not opened: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing_support::ScratchDir data;
    if (c.folderIsAFile) data.write("accretion", "a file where the folder goes");
    const testing_support::ScopedEnvironment saves{{"XDG_DATA_HOME", data.path().string()}};
    GameFixture game;
    Clicker clicker(game);
    game.frames(20);
    ASSERT_TRUE(clicker.click("PauseTime"));
    ASSERT_TRUE(clicker.click("ToggleSandboxPopup"));
    auto* popup = game.scene().findObject("sandboxPopUp")->getComponent<accretion::SandboxPopUp>();
    std::string saved;
    if (!c.folderIsAFile) {
      ASSERT_TRUE(clicker.click("saveButton"));
      ASSERT_EQ(popup->entries().size(), 1u);
      saved = popup->entries().front().path;
      testing_support::writeFile(saved, "{\"format\": \"accretion-sandbox\", \"version\": ");
    }
    // The camera still eases towards the followed body: the view is no part of the state.
    const auto state = [&] {
      nlohmann::json saved =
          nlohmann::json::parse(accretion::writeSandboxFile(accretion::gatherSandbox(game.registry(), "", "")));
      saved.erase("view");
      return saved;
    };
    const nlohmann::json before = state();
    ASSERT_TRUE(clicker.click(c.folderIsAFile ? "saveButton" : "saveRow0"));
    game.frames(5);
    const nlohmann::json after = state();
    EXPECT_TRUE(after == before) << nlohmann::json::diff(before, after).dump().substr(0, 600);
    const std::string status = popup->status->text();
    EXPECT_EQ(status.rfind(c.message, 0), 0u) << status;
    EXPECT_NE(status.find(c.folderIsAFile ? data.file("accretion") : saved), std::string::npos) << status;
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "the popup stays open";
    EXPECT_TRUE(popup->entries().empty()) << "nothing that reads is listed";
    const auto names = game.analytics().names();
    EXPECT_EQ(std::count(names.begin(), names.end(), c.failedEvent), 0);
  }
}

