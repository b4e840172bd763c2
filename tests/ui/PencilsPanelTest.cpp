// The tool palette in a small scene with the interaction controller and the
// registry: the start state, sub-menus, the back button, every tool button's
// tool, and what each step reports.
#include "support/TestApp.hpp"

#include "input/InputInterface.hpp"
#include "platform/core/Analytics.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Text.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/PencilsTable.hpp"
#include "simulation/SceneSettings.hpp"
#include "ui/PencilsPanel.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

namespace accretion {
namespace {

using platform::Scene;
using platform::SceneObject;
using testing::ElementsAre;
using testing_support::TestApp;
using Field = const char*;  // a button's name without its "Button"
using Group = platform::Ref<ScrollButtons> PencilsPanel::*;

struct Member {
  Field name;
};

// The palette's key of a button.
std::string key(Field name) { return name + std::string("Button"); }

// The groups' members in the order the panel lists them.
const std::vector<Member> kMain = {
    {"solarSystemOptions"}, {"preconfsOptions"},
    {"asteroid"},  {"dwarfPlanet"},
    {"rockyPlanet"}, {"gasPlanet"},
    {"starOptions"}, {"blackHole"},
};
// These buttons sit in the sub-menu that starOptions opens.
const std::vector<Member> kStars = {
    {"brownStar"}, {"redStar"},
    {"yellowStar"}, {"blueStar"},
};
const std::vector<Member> kPresets = {
    {"protoSystem"}, {"asteroidField"},
    {"binaryStar1"}, {"binaryStar2"},
    {"binaryStar3"},
};
// This is the order on the strip, not the order of the tool numbers: ceres stands between mars and
// jupiter, yet its tool is 33, after iapetus with 32.
const std::vector<Member> kSolar = {
    {"mercury"}, {"venus"},
    {"earth"},     {"mars"},
    {"ceres"},     {"jupiter"},
    {"saturn"},   {"uranus"},
    {"neptune"}, {"pluto"},
    {"moon"},       {"io"},
    {"europa"},   {"ganymede"},
    {"callisto"}, {"enceladus"},
    {"tethys"},   {"dione"},
    {"rhea"},       {"titan"},
    {"iapetus"},
};

// Builds the least that a SelectableButton needs: a platform button with a marker image as first
// child and a text label as second. The references are filled last, when these parts exist. The
// scene owns the result.
SelectableButton& makeButton(Scene& scene, const std::string& name, platform::Transform* parent) {
  SceneObject& object = platform::RectTransform::create(scene, name, parent).gameObject();
  object.addComponent<platform::Button>();
  platform::RectTransform::create(scene, name + "Marker", &object.transform()).gameObject().addComponent<platform::Image>();
  platform::RectTransform::create(scene, name + "Label", &object.transform()).gameObject().addComponent<platform::Text>();
  auto& button = object.addComponent<SelectableButton>();
  SelectableButton::fillReferences(button);
  return button;
}

// The palette's strips, each with its buttons in order.
const std::pair<Group, const std::vector<Member>*> kGroups[] = {
    {&PencilsPanel::mainScroll, &kMain},
    {&PencilsPanel::starsScroll, &kStars},
    {&PencilsPanel::preconfsScroll, &kPresets},
    {&PencilsPanel::solarSystemScroll, &kSolar},
};

// The registry makes no start-up system (no room for one); clean-up is off,
// so nothing is made to make room either.
void buildPalette(Scene& scene) {
  scene.createObject("sceneSettings").addComponent<SceneSettings>();
  scene.createObject("gravityManager").addComponent<GravityManager>().maxObjects = 0;
  scene.createObject("inputInterface").addComponent<InputInterface>();
  SceneObject& root = platform::RectTransform::create(scene, "pencilsPanel").gameObject();
  auto& panel = root.addComponent<PencilsPanel>();
  // One pass per strip: the strip is created, stored in the panel's field through the member
  // pointer, and given its buttons in the order of the table. A strip is named after its first
  // button, as in brownStarStrip.
  for (const auto& [group, members] : kGroups) {
    SceneObject& strip = platform::RectTransform::create(scene, members->front().name + std::string("Strip"), &root.transform()).gameObject();
    panel.*group = &strip.addComponent<ScrollButtons>();
    // The object is called earth, but the panel finds it under earthButton. Creation order matters
    // too, as the first test expects each group to list its buttons in the table's order.
    for (const Member& member : *members) panel.buttons[key(member.name)] = &makeButton(scene, member.name, &strip.transform());
    // Only the main strip starts visible, matching menu level 0; the back button is hidden below
    // for the same reason.
    if (group != &PencilsPanel::mainScroll) strip.setActive(false);
  }
  SceneObject& back = platform::RectTransform::create(scene, "backButton", &root.transform()).gameObject();
  panel.backButton = &back.addComponent<platform::Button>();
  back.setActive(false);
}

// The application is the first member because the three references after it are looked up in its
// loaded scene.
struct Palette {
  TestApp test{buildPalette};
  PencilsPanel& panel = *test.scene().findObjectOfType<PencilsPanel>();
  GravityManager& registry = *test.scene().findObjectOfType<GravityManager>();
  InputInterface& controller = *test.scene().findObjectOfType<InputInterface>();

  Palette() {
    // Clearing comes before the first frame, so the events left for a test are the ones the
    // panel's start causes during that frame.
    test.analytics().clear();  // the controller's own start-up report ("Enable Editor Mode")
    test.frame();
  }
  // Presses the platform button rather than calling a handler, so the click wiring made by the
  // panel is tested as well. The name must be one from the tables above.
  void press(Field name) { panel.button(key(name))->button->press(); }
  void back() { panel.backButton->press(); }
  // Reads the strip's own active flag, the one that opening and closing a menu changes.
  bool shown(Group group) const { return (panel.*group)->gameObject().activeSelf(); }
  // The names come back in the order of the given table, whatever the order of the clicks, and the
  // result is empty when nothing is marked.
  std::vector<std::string> marked(const std::vector<Member>& members) const {
    std::vector<std::string> names;
    for (const Member& member : members) {
      if (panel.button(key(member.name))->IsMarked()) names.push_back(member.name);
    }
    return names;
  }
  std::vector<std::string> events() { return test.analytics().names(); }
  // At least one event must have been recorded since the last clear, because back() on an empty
  // list is undefined.
  const platform::AnalyticsEvent& last() { return test.analytics().events().back(); }
};

// Returns the tool's name from a selection report. An event with no parameter, several parameters,
// another key or a value that is not a string gives "?", so a malformed report fails the
// comparison instead of crashing the test.
std::string pencilOf(const platform::AnalyticsEvent& event) {
  if (event.params.size() != 1 || event.params[0].key != "Pencil") return "?";
  const auto* text = std::get_if<std::string>(&event.params[0].value);
  return text ? *text : "?";
}

TEST(PencilsPanelTest, StartsWithTheRockyPlanetChosenMarkedAndReported) {
  Palette palette;
  EXPECT_EQ(palette.registry.currentPencil, Pencils::Rocky);
  EXPECT_THAT(palette.marked(kMain), ElementsAre("rockyPlanet"));
  // The start goes through the same two steps as a click on a tool: edit mode first, then the
  // tool.
  EXPECT_THAT(palette.events(), ElementsAre("SetInputModeAsEdit", "DoSelectPencil"));
  EXPECT_EQ(pencilOf(palette.last()), "Rocky");
  EXPECT_EQ(palette.panel.currentMenuLevel, 0);

  // Each group lists its buttons in the palette's order, at its level.
  for (const auto& [group, members] : kGroups) {
    const ScrollButtons& strip = *(palette.panel.*group);
    // Both checks are fatal because the loop indexes the strip's buttons by the table's size.
    ASSERT_TRUE(strip.buttons.has_value());
    ASSERT_EQ(strip.buttons->size(), members->size());
    for (size_t i = 0; i < members->size(); ++i) {
      // The strip must hold the very button that the panel keeps under the key, not merely one of
      // the same name.
      EXPECT_EQ((*strip.buttons)[i], palette.panel.button(key((*members)[i].name))) << (*members)[i].name;
    }
    // The main strip is level 0 and each sub-menu level 1, the values that currentMenuLevel takes
    // while they are open.
    EXPECT_EQ(strip.NestLevel(), group == &PencilsPanel::mainScroll ? 0 : 1);
  }
}

TEST(PencilsPanelTest, OpeningTheStarsShowsThemAndTheBackButtonAndKeepsTheTool) {
  Palette palette;
  // Drops the two reports of the start, so the list below holds only what the press caused.
  palette.test.analytics().clear();
  palette.press("starOptions");
  EXPECT_THAT(palette.events(), ElementsAre("OpenScroll", "OnOpenStarsScrollClick"));
  EXPECT_TRUE(palette.shown(&PencilsPanel::starsScroll));
  EXPECT_FALSE(palette.shown(&PencilsPanel::mainScroll));
  EXPECT_TRUE(palette.panel.backButton->gameObject().activeSelf());
  EXPECT_EQ(palette.panel.currentMenuLevel, 1);
  // An opener selects no tool, so the one chosen at the start stays in force while the menu is
  // open.
  EXPECT_EQ(palette.registry.currentPencil, Pencils::Rocky);
  EXPECT_TRUE(palette.marked(kMain).empty()) << "hiding the main strip cleared its markers";
  EXPECT_TRUE(palette.marked(kStars).empty());
}

TEST(PencilsPanelTest, AStarChosenInCameraModeSwitchesBackToEditMode) {
  Palette palette;
  palette.controller.SetInputModeAsCamera();
  palette.press("starOptions");
  // The reports of the start, of the switch to camera mode and of the opened menu are dropped
  // here, leaving those of the star alone.
  palette.test.analytics().clear();
  palette.press("yellowStar");
  EXPECT_EQ(palette.controller.inputMode(), InputInterface::InputMode::EditControl);
  EXPECT_EQ(static_cast<int>(palette.registry.currentPencil), 7);
  // The order matters: the mode is switched back before the tool is selected.
  EXPECT_THAT(palette.events(), ElementsAre("SetInputModeAsEdit", "DoSelectPencil"));
  EXPECT_EQ(pencilOf(palette.last()), "Yellow");
  EXPECT_THAT(palette.marked(kStars), ElementsAre("yellowStar"));
}

TEST(PencilsPanelTest, BackFromASubMenuClearsTheToolAndRestoresTheMainStrip) {
  Palette palette;
  palette.press("solarSystemOptions");
  palette.press("earth");
  palette.test.analytics().clear();
  palette.back();
  EXPECT_EQ(palette.registry.currentPencil, Pencils::None);
  // The check is fatal because last() needs an event to return.
  ASSERT_FALSE(palette.test.analytics().events().empty());
  // Only the last event is examined, so the test does not fix which other reports the way back may
  // send before it.
  EXPECT_EQ(palette.last().name, "DoSelectPencil");
  EXPECT_EQ(pencilOf(palette.last()), "None");
  EXPECT_TRUE(palette.shown(&PencilsPanel::mainScroll));
  EXPECT_TRUE(palette.marked(kMain).empty()) << "showing the strip again marks nothing";
  for (Group sub : {&PencilsPanel::starsScroll, &PencilsPanel::preconfsScroll, &PencilsPanel::solarSystemScroll}) {
    EXPECT_FALSE(palette.shown(sub));
  }
  EXPECT_FALSE(palette.panel.backButton->gameObject().activeSelf());
}

TEST(PencilsPanelTest, BackOnTheMainStripOnlyClearsTheTool) {
  Palette palette;
  // The button is hidden on the main strip, so the test shows it by hand. If going back at level 0
  // touched the menus, it would be hidden again, and the last check would notice.
  palette.panel.backButton->gameObject().setActive(true);
  palette.back();
  EXPECT_EQ(palette.registry.currentPencil, Pencils::None);
  EXPECT_TRUE(palette.panel.backButton->gameObject().activeSelf()) << "level 0: the menus are left as they are";
}

TEST(PencilsPanelTest, APresetChosenFromItsMenuIsReportedAfterTheOpening) {
  Palette palette;
  palette.test.analytics().clear();
  palette.press("preconfsOptions");
  palette.press("asteroidField");
  // The first two events belong to the opening and the last two to the choice. The mode is
  // reported even though the controller is already in edit mode.
  EXPECT_THAT(palette.events(), ElementsAre("OpenScroll", "OnOpenPreconfScrollClick", "SetInputModeAsEdit", "DoSelectPencil"));
  EXPECT_EQ(pencilOf(palette.last()), "AsteroidField");
  EXPECT_EQ(palette.registry.currentPencil, Pencils::AsteroidField);
}

TEST(PencilsPanelTest, EveryToolButtonSelectsItsOwnTool) {
  // One row per tool: how to reach the button, the handler that must do the same as the click, and
  // the number both must select.
  struct Case {
    Field opener;  // nullptr: on the main strip
    Field button;
    void (PencilsPanel::*handler)();  // the button's named click handler
    int tool;
  };
  const Field stars = "starOptions";
  const Field presets = "preconfsOptions";
  const Field solar = "solarSystemOptions";
  // The 35 rows cover the tools 0 to 34 once each. Rocky is already selected at the start, so its
  // row comes after others: the back() calls have cleared the tool by then, and only a working
  // click can bring 3 back.
  const Case cases[] = {
      {nullptr, "asteroid", &PencilsPanel::OnAsteroidButtonClick, 1},
      {nullptr, "dwarfPlanet", &PencilsPanel::OnDwarfPlanetButtonClick, 2},
      {nullptr, "gasPlanet", &PencilsPanel::OnGasPlanetButtonClick, 4},
      {nullptr, "blackHole", &PencilsPanel::OnBlackHoleButtonClick, 9},
      {nullptr, "rockyPlanet", &PencilsPanel::OnRockyPlanetButtonClick, 3},
      {stars, "brownStar", &PencilsPanel::OnBrownStarButtonClick, 5},
      {stars, "redStar", &PencilsPanel::OnRedStarButtonClick, 6},
      {stars, "yellowStar", &PencilsPanel::OnYellowStarButtonClick, 7},
      {stars, "blueStar", &PencilsPanel::OnBlueStarButtonClick, 8},
      {presets, "protoSystem", &PencilsPanel::OnProtoSystemButtonClick, 0},
      {presets, "asteroidField", &PencilsPanel::OnAsteroidFieldButtonClick, 10},
      {presets, "binaryStar1", &PencilsPanel::OnBinaryStarSystem1ButtonClick, 11},
      {presets, "binaryStar2", &PencilsPanel::OnBinaryStarSystem2ButtonClick, 12},
      {presets, "binaryStar3", &PencilsPanel::OnBinaryStarSystem3ButtonClick, 13},
      {solar, "mercury", &PencilsPanel::OnMercuryButtonClick, 14},
      {solar, "venus", &PencilsPanel::OnVenusButtonClick, 15},
      {solar, "earth", &PencilsPanel::OnEarthButtonClick, 16},
      {solar, "mars", &PencilsPanel::OnMarsButtonClick, 17},
      {solar, "jupiter", &PencilsPanel::OnJupiterButtonClick, 18},
      {solar, "saturn", &PencilsPanel::OnSaturnButtonClick, 19},
      {solar, "uranus", &PencilsPanel::OnUranusButtonClick, 20},
      {solar, "neptune", &PencilsPanel::OnNeptuneButtonClick, 21},
      {solar, "moon", &PencilsPanel::OnMoonButtonClick, 22},
      {solar, "io", &PencilsPanel::OnIoButtonClick, 23},
      {solar, "europa", &PencilsPanel::OnEuropaButtonClick, 24},
      {solar, "ganymede", &PencilsPanel::OnGanymedeButtonClick, 25},
      {solar, "callisto", &PencilsPanel::OnCallistoButtonClick, 26},
      {solar, "enceladus", &PencilsPanel::OnEnceladusButtonClick, 27},
      {solar, "tethys", &PencilsPanel::OnTethysButtonClick, 28},
      {solar, "dione", &PencilsPanel::OnDioneButtonClick, 29},
      {solar, "rhea", &PencilsPanel::OnRheaButtonClick, 30},
      {solar, "titan", &PencilsPanel::OnTitanButtonClick, 31},
      {solar, "iapetus", &PencilsPanel::OnIapetusButtonClick, 32},
      {solar, "ceres", &PencilsPanel::OnCeresButtonClick, 33},
      {solar, "pluto", &PencilsPanel::OnPlutoButtonClick, 34},
  };
  // One palette serves all rows, so each row has to end on the main strip with no tool selected,
  // or the next one would start from the wrong menu.
  Palette palette;
  for (const Case& c : cases) {
    // For earth this opens the solar system strip first; for a button on the main strip there is
    // nothing to open.
    if (c.opener) palette.press(c.opener);
    palette.press(c.button);
    EXPECT_EQ(static_cast<int>(palette.registry.currentPencil), c.tool);
    // The report must carry the name that belongs to the tool's number, so a correct selection
    // with a wrong report still fails.
    EXPECT_EQ(pencilOf(palette.last()), pencilName(static_cast<Pencils>(c.tool)));
    // Going back resets the tool to None and closes the sub-menu. Without it the handler check
    // below would pass on the value left by the click.
    palette.back();
    (palette.panel.*c.handler)();
    EXPECT_EQ(static_cast<int>(palette.registry.currentPencil), c.tool) << c.button << "'s handler";
    // The handler opened no menu, so this second step back happens at level 0 and just clears the
    // tool for the next row.
    palette.back();
  }
}

// A row copied for a new tool and not fully edited would share a button (the
// palette would show one of them) or a tool (the switch would run one twice).
TEST(PencilsPanelTest, EveryRowOfTheToolsTableHasItsOwnButtonAndTool) {
  // Both sets rely on insert returning false for a value already present, so the second row of a
  // duplicate pair is the one named in the failure.
  std::set<std::string_view> buttons;
  std::set<Pencils> tools;
  for (const PencilRow& row : pencilsTable()) {
    EXPECT_TRUE(buttons.insert(row.button).second) << row.button;
    // Opener rows lead to a menu and select no tool. Their button has to be unique like the
    // others, but the checks on the tool do not apply.
    if (row.isOpener()) continue;
    EXPECT_TRUE(tools.insert(row.pencil).second) << row.name;
    // Compares addresses: looking up the tool must lead back to this very row of the table, not to
    // another row with equal contents.
    EXPECT_EQ(pencilRow(row.pencil), &row) << row.name;
    // This works in both directions: a Catalogue row must name a record, and a row with another
    // creator must leave it empty.
    EXPECT_EQ(row.record.empty(), row.creator != PencilCreator::Catalogue) << row.name;
  }
}

}  // namespace
}  // namespace accretion
