// The main scene played through the real input path: scripts of pointer,
// touch, wheel and key input run by the `accretion` binary, checked through
// its dumps, log and analytics.
//
// World and screen: the world camera looks straight down with an
// orthographic size of 100 on a 1280 x 720 screen, so 3.6 pixels make one
// world unit, screen right is world +x and screen up is world +z.
#include "support/Runner.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::makeTempDir;
using testing_support::readFile;
using testing_support::readJsonLines;
using testing_support::runAccretion;
using testing_support::writeFile;

// Half the 720-pixel height over the orthographic size gives 3.6, so a 200-pixel drag is worth 200
// / 3.6 = 55.56 world units. The figure holds only at zoom 100 on the default screen. A test that
// zooms or passes "--size" has to take its scale from the dump, as worldUnder does for the zoom.
constexpr float kPixelsPerUnit = 360.0f / 100.0f;
// The middle of the default 1280 x 720 screen. worldUnder measures from here, so it is meant for
// runs that leave the screen size alone.
constexpr float kCentreX = 640.0f;
constexpr float kCentreY = 360.0f;

// The members default to zero, so a bare {} stands for the origin or for a body at rest when it is
// passed to distance.
struct V3 {
  float x = 0, y = 0, z = 0;
};
// Needs an array of at least three numbers: the const index operator does no range check, while an
// element that is not a number makes get throw.
V3 vec(const json& array) { return {array[0].get<float>(), array[1].get<float>(), array[2].get<float>()}; }
// Folding the three axes into one number lets a test compare a whole vector with one EXPECT_NEAR
// against zero, and an unwanted drift on an axis the test does not mention still counts.
float distance(V3 a, V3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)); }

// One scripted run in a directory of its own; "@DIR@" in the script stands for it.
struct Play {
  // Set by play before the binary starts; the readers below build their file names from it, with
  // no trailing slash.
  std::string dir;
  testing_support::RunResult result;

  // Takes the name without its extension and parses the file anew on each call; text that is not
  // JSON throws and so fails the test. The result is a value, while object and component return
  // references into it. Keep the dump in a named variable if such a reference has to outlive the
  // statement.
  json dump(const std::string& name) const { return json::parse(readFile(dir + "/" + name + ".json")); }
  std::vector<json> analytics() const { return readJsonLines(dir + "/analytics.jsonl"); }
  std::string log() const { return readFile(dir + "/log.txt"); }
  // Counts events by exact name. A name that was misspelt would count zero, so an expectation of
  // no events deserves a look at a test that expects the same name to appear.
  size_t reported(const std::string& name) const {
    const auto events = analytics();
    return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](const json& e) { return e["name"] == name; }));
  }
};

// Fills the script's placeholder with a new directory, writes the result there and runs the binary
// on it. The caller checks result.status first, because the dumps mean little after a failed run.
// The directory differs from run to run, so one test can play two scripts without mixing their
// files.
Play play(const std::string& script, const std::vector<std::string>& extra = {}) {
  Play run;
  run.dir = makeTempDir("scripted-" + script);
  std::string text = readFile(std::string(ACCRETION_SOURCE_DIR) + "/tests/e2e/scripts/" + script + ".txt");
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns a Play.
  EXPECT_FALSE(text.empty()) << "missing script " << script;
  // The 5 is the length of "@DIR@". The search resumes at the start of the inserted path, so it
  // relies on the path not holding the marker itself.
  for (size_t at = text.find("@DIR@"); at != std::string::npos; at = text.find("@DIR@", at)) text.replace(at, 5, run.dir);
  writeFile(run.dir + "/script.txt", text);
  // The fixed seed gives every scripted run the same starting conditions, which is what lets tests
  // name exact values. "end.json" comes from the command line and not from the script, so
  // dump("end") can be read in any test whose run writes its final dump.
  std::vector<std::string> args{"--headless", "--scene",    "main", "--seed", "11", "--script", run.dir + "/script.txt",
                                "--dump",     run.dir + "/end.json", "--log", run.dir + "/log.txt",
                                "--analytics", run.dir + "/analytics.jsonl"};
  // Options such as "--touch" or "--size" come after the common arguments, each flag and its value
  // as separate strings.
  args.insert(args.end(), extra.begin(), extra.end());
  run.result = runAccretion(args);
  return run;
}

// Returns the first object with that name, as a reference into the dump. Names can repeat, as the
// list's rows called "objectButton" do, and such objects need a loop of their own. A missing name
// records a failure and yields null, and indexing that null with a key throws, so the test stops
// with the name already reported.
const json& object(const json& dump, const std::string& name) {
  // Static, so that the reference returned for a missing object stays valid after the call.
  static const json none;
  for (const auto& o : dump["objects"]) {
    if (o["name"] == name) return o;
  }
  ADD_FAILURE() << "no object " << name;
  return none;
}

// Follows the same contract as object: the first match by reference, or a recorded failure and
// null. Where the absence of a component is a normal answer, ask hasComponent first, since this
// function turns it into a test failure.
const json& component(const json& o, const std::string& type) {
  static const json none;
  for (const auto& c : o["components"]) {
    if (c["type"] == type) return c;
  }
  ADD_FAILURE() << o.value("name", std::string("?")) << " has no " << type;
  return none;
}

// The quiet counterpart of component, used to filter objects without recording a failure for those
// that lack the type.
bool hasComponent(const json& o, const std::string& type) {
  return std::any_of(o["components"].begin(), o["components"].end(), [&](const json& c) { return c["type"] == type; });
}

// A body is recognised by its GravityForce component. The order of the dump is kept, and the tests
// read it as creation order: index 0 is the first body made. The entries are copies, so the result
// stays usable when the dump passed in was a temporary.
std::vector<json> bodies(const json& dump) {
  std::vector<json> found;
  for (const auto& o : dump["objects"]) {
    if (hasComponent(o, "GravityForce")) found.push_back(o);
  }
  return found;
}

// Nearly every check on selection, mode and zoom goes through this component. The modes seen in
// the tests are 0 for edit control and 1 for camera control in "_inputMode".
const json& controller(const json& dump) { return component(object(dump, "inputInterface"), "InputInterface"); }
V3 cameraAt(const json& dump) { return vec(object(dump, "mainCamera")["position"]); }
// The orthographic size is half the visible height in world units, so a larger number means zoomed
// out.
float zoomOf(const json& dump) { return controller(dump)["orthographicSize"].get<float>(); }
// The name the user sees and can edit. It is separate from the scene object's "name", which is
// what "followedObject" holds, so the two must not be compared with each other.
std::string displayName(const json& body) { return component(body, "ObjectData")["name"]; }
// What the data panel displays. The panel can keep the last body after following ends, so this
// does not prove that a body is still followed; that takes "followedObject".
std::string shownName(const json& dump) {
  return component(object(dump, "objectDataPanelController"), "ObjectDataPanel")["objectName"];
}
// Reads the object's own flag and takes no account of a hidden parent. Use activeInHierarchy where
// an ancestor may be switched off.
bool active(const json& dump, const std::string& name) { return object(dump, name)["active"].get<bool>(); }

// The world point under a screen point, with the world camera as dumped.
V3 worldUnder(const json& dump, float sx, float sy) {
  // At zoom 100 a pixel is 100 / 360 = 0.278 units. With the camera over the origin, the point
  // (411, 400) lies 229 pixels left and 40 up of the centre, which gives x = -63.6 and z = 11.1.
  // The height is fixed at 0, the plane where bodies are placed.
  const V3 camera = cameraAt(dump);
  const float unitsPerPixel = zoomOf(dump) / kCentreY;  // half the height in units over half in pixels
  return {camera.x + (sx - kCentreX) * unitsPerPixel, 0.0f, camera.z + (sy - kCentreY) * unitsPerPixel};
}

// Signed horizontal turn from a to b about the upward axis, in degrees (the
// sense in which turning +x by 90 gives -z).
float turnAboutUp(V3 a, V3 b) {
  // Turning (1, 0, 0) into (0, 0, -1) gives a cross of 0 x 0 - 1 x (-1) = 1 and a dot of 0, hence
  // +90 degrees. The result lies between -180 and 180, so a turn of more than half a circle would
  // come back as the shorter one the other way.
  const float cross = a.z * b.x - a.x * b.z;
  const float dot = a.x * b.x + a.z * b.z;
  return std::atan2(cross, dot) * 180.0f / 3.14159265f;
}

// ---- Spawning ----

TEST(ScriptedSpawnTest, AMouseDragDrawsARockyPlanetWithTheDragAsItsVelocity) {
  const Play run = play("spawn_two_bodies");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const json before = run.dump("before");
  // An empty start is what allows the checks below to take made[0] as the body the drag created.
  ASSERT_TRUE(bodies(before).empty());

  // While drawing: the arrow runs from the drag's start to the pointer.
  const json drawing = run.dump("drawing");
  EXPECT_TRUE(active(drawing, "arrowController"));
  const json& arrow = component(object(drawing, "arrowController"), "ArrowController");
  // The arrow lives in the interface camera's world, 10 units high on 720 pixels, so 100 pixels
  // are 1.39 units here and would be 27.8 in the main camera's world. Mixing up the two scales
  // would fail by a wide margin.
  EXPECT_NEAR(distance(vec(arrow["direction"]), {100.0f * 10.0f / 720.0f, 0.0f, 0.0f}), 0.0f, 1e-4f)
      << "100 pixels in the interface camera's world (orthographic size 5)";
  EXPECT_EQ(controller(drawing)["screenInitialPosition"], json::array({411.0, 400.0}));

  // Released 200 pixels to the right: 200 / 3.6 world units per second.
  const json first = run.dump("first");
  const auto made = bodies(first);
  // Has to be fatal, because indexing an empty vector on the next line would be undefined.
  ASSERT_EQ(made.size(), 1u);
  const json& planet = made[0];
  EXPECT_EQ(component(planet, "Rigidbody")["mass"], 250.0);
  EXPECT_EQ(component(planet, "WorldSkin")["myTier"], "Rocky planet");
  EXPECT_NEAR(distance(vec(planet["position"]), worldUnder(before, 411.0f, 400.0f)), 0.0f, 1e-3f)
      << "the world point under the start of the drag";
  const float length = 200.0f / kPixelsPerUnit;
  EXPECT_NEAR(distance(vec(component(planet, "Rigidbody")["velocity"]), {length, 0.0f, 0.0f}), 0.0f, 1e-3f);
  EXPECT_FALSE(active(first, "arrowController"));
  EXPECT_FALSE(active(first, "leftArrow")) << "one body: nothing to step through";
  EXPECT_FALSE(active(first, "rightArrow"));
  EXPECT_EQ(component(object(first, "objectsCounter"), "Text")["text"], "1/100");
  EXPECT_EQ(shownName(first), displayName(planet)) << "the only body is followed";

  // The second is drawn 200 pixels down, relative to the followed first body.
  const json second = run.dump("second");
  const auto both = bodies(second);
  ASSERT_EQ(both.size(), 2u);
  const json& next = both[1];
  // Screen down is world -z, so the second drag alone is (0, 0, -55.56). Adding the followed
  // body's (55.56, 0, 0) gives the expected diagonal. Without that addition the x component would
  // be zero and the new body would fall behind the one it was drawn beside.
  EXPECT_NEAR(distance(vec(component(next, "Rigidbody")["velocity"]), {length, 0.0f, -length}), 0.0f, 1e-2f)
      << "the drag plus the followed body's velocity";
  EXPECT_TRUE(active(second, "leftArrow"));
  EXPECT_TRUE(active(second, "rightArrow"));
  EXPECT_EQ(component(object(second, "objectsCounter"), "Text")["text"], "2/100");

  // The two drawn bodies are read from the end of the list, so any earlier creation events do not
  // shift them. The size check below also keeps size() - 2 from wrapping around.
  std::vector<json> creations;
  for (const auto& e : run.analytics()) {
    if (e["name"] == "CreateObject") creations.push_back(e);
  }
  ASSERT_GE(creations.size(), 2u);
  const json& a = creations[creations.size() - 2]["params"];
  const json& b = creations.back()["params"];
  EXPECT_EQ(a["Mass"], 250.0);
  EXPECT_EQ(a["Relative to something"], false);
  // The first body was drawn with nothing to follow and the second while the first was followed,
  // so this flag records whether a velocity was added to the drag.
  EXPECT_EQ(b["Relative to something"], true);
  EXPECT_EQ(b["Is Solar System"], false);
}

TEST(ScriptedSpawnTest, AQuickFlickPlacesTheBodyWhereThePressWentDown) {
  const Play run = play("flick");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const json before = run.dump("before");
  const auto made = bodies(run.dump("flicked"));
  ASSERT_EQ(made.size(), 1u);
  // The press is at (400, 400). Placing the body where the drag was recognised would put it 72 /
  // 3.6 = 20 units to the right, far beyond the tolerance. The velocity check below covers the
  // same risk: all 144 pixels count, giving 40 units per second, not just those after the
  // threshold.
  EXPECT_NEAR(distance(vec(made[0]["position"]), worldUnder(before, 400.0f, 400.0f)), 0.0f, 1e-3f)
      << "not where the drag threshold was crossed, 72 pixels on";
  EXPECT_NEAR(distance(vec(component(made[0], "Rigidbody")["velocity"]), {144.0f / kPixelsPerUnit, 0.0f, 0.0f}), 0.0f,
              1e-3f)
      << "the whole flick, press to release";
}

TEST(ScriptedSpawnTest, PreviousAndNextShowWheneverMoreThanOneBodyExistsFromTheStart) {
  const Play run = play("arrows_at_start");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const json start = run.dump("start");
  // Without several bodies at the start the arrows would rightly be hidden, and the two checks
  // below would fail for the wrong reason.
  ASSERT_GT(bodies(start).size(), 1u);
  EXPECT_TRUE(active(start, "leftArrow"));
  EXPECT_TRUE(active(start, "rightArrow"));
  const json cleared = run.dump("cleared");
  EXPECT_FALSE(active(cleared, "leftArrow"));
  EXPECT_FALSE(active(cleared, "rightArrow"));
}

TEST(ScriptedSpawnTest, AFingerDrawsLikeTheMouseAndAPinchCancelsADrawing) {
  const Play run = play("touch_gestures", {"--touch"});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const json spawned = run.dump("spawned");
  // Each call to bodies builds a new vector, and the references taken from it in the next check
  // last until the end of that statement. Storing one of them would need the vector kept in a
  // variable.
  ASSERT_EQ(bodies(spawned).size(), 1u);
  EXPECT_NEAR(distance(vec(component(bodies(spawned)[0], "Rigidbody")["velocity"]), {200.0f / kPixelsPerUnit, 0.0f, 0.0f}),
              0.0f, 1e-3f);

  // Shows that a drawing really was under way before the second finger came down; otherwise the
  // later checks could pass without anything having been cancelled.
  EXPECT_TRUE(active(run.dump("drawing"), "arrowController"));
  const json pinching = run.dump("pinching");
  EXPECT_TRUE(component(object(pinching, "inputManager"), "InputManager")["isPinching"].get<bool>());
  EXPECT_TRUE(active(pinching, "arrowController")) << "the arrow stays until the pinch ends";
  EXPECT_EQ(controller(pinching)["_inputMode"], 1) << "a pinch in edit control switches to camera control";
  EXPECT_FALSE(active(run.dump("pinch_ended"), "arrowController"));
  // Still the one body from the first gesture, now that the fingers are up.
  EXPECT_EQ(bodies(run.dump("released")).size(), 1u) << "the interrupted drawing made nothing";
}

TEST(ScriptedSpawnTest, ADragThatBeginsOnABodyFollowsItAndSwitchesToCameraControl) {
  const Play run = play("drag_from_body");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const json placed = run.dump("placed");
  const auto one = bodies(placed);
  ASSERT_EQ(one.size(), 1u);
  const json& body = one[0];
  // The empty braces are the zero vector. A press and release at one point has no drag to turn
  // into velocity, so the body stays where later steps of the script expect to find it.
  EXPECT_NEAR(distance(vec(component(body, "Rigidbody")["velocity"]), {}), 0.0f, 1e-6f)
      << "released where it began: at rest";
  EXPECT_NEAR(distance(vec(body["position"]), worldUnder(run.dump("before"), 411.0f, 400.0f)), 0.0f, 1e-3f);
  const json centred = run.dump("centred");
  // The body must lie under the middle of the screen before the script starts a drag there, or
  // that drag would begin on empty space. The position is checked against the camera as dumped,
  // with 0.05 units allowed because the camera comes to rest over the body gradually.
  EXPECT_NEAR(distance(vec(bodies(centred)[0]["position"]), worldUnder(centred, kCentreX, kCentreY)), 0.0f, 0.05f);
  EXPECT_EQ(controller(centred)["_inputMode"], 0);

  const json after = run.dump("after");
  ASSERT_EQ(bodies(after).size(), 1u) << "nothing is spawned on a body";
  const std::string name = body["name"];
  // The log uses the scene object's name, so the search is built from body["name"] and not from
  // displayName.
  EXPECT_NE(run.log().find("info hit object " + name + ". we cant instantiate here"), std::string::npos) << run.log();
  EXPECT_EQ(controller(after)["followedObject"], name);
  // A "cameraState" of 1 is the tracking state; the right-drag test sees it fall to 0 when panning
  // takes over while the body stays selected.
  EXPECT_EQ(controller(after)["cameraState"], 1);
  EXPECT_EQ(controller(after)["_inputMode"], 1);
  EXPECT_TRUE(component(object(after, "cameraPanel"), "Animator")["parameters"]["Open"].get<bool>());
  EXPECT_FALSE(component(object(after, "pencilsPanel"), "Animator")["parameters"]["Open"].get<bool>());
  // The grid's background colour tells the user which mode is in force, so it has to differ from
  // the edit-mode dump. The test compares the two dumps and names no colour, which leaves the
  // palette free to change.
  EXPECT_NE(component(object(after, "gridCamera"), "Camera")["backgroundColor"],
            component(object(centred, "gridCamera"), "Camera")["backgroundColor"]);
  // The button shown is the one that leads to the other mode: in camera control that is the way
  // back to edit.
  EXPECT_TRUE(active(after, "SetInputModeAsEdit"));
  EXPECT_FALSE(active(after, "SetInputModeAsCamera"));
  // The mode changed as a result of the drag, and the event belongs to the button. The camera drag
  // test, which uses the button, expects exactly one.
  EXPECT_EQ(run.reported("SetInputModeAsFreeCamera"), 0u) << "not a button press";
}

TEST(ScriptedSpawnTest, TheToolInForceIsShownAndADragWithoutOneSaysSo) {
  const Play run = play("current_tool");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  // With no declared return type the lambda returns a copy of the text, so it can be handed a dump
  // that exists only for that statement.
  auto shownTool = [](const json& dump) { return component(object(dump, "currentToolLabel"), "Text")["text"]; };
  EXPECT_EQ(shownTool(run.dump("back_in_edit")), "Rocky") << "no palette tile is marked after camera mode";
  const json drawing = run.dump("drawing");
  // Checks only that the old tool's name is gone, so the wording shown when no tool is chosen can
  // change without touching this test.
  EXPECT_NE(shownTool(drawing), "Rocky");
  EXPECT_TRUE(active(drawing, "noToolHint"));
  EXPECT_FALSE(active(drawing, "arrowController")) << "an arrow that would create nothing";
  const json released = run.dump("released");
  EXPECT_FALSE(active(released, "noToolHint"));
  EXPECT_TRUE(bodies(released).empty());
}

TEST(ScriptedSpawnTest, TheFastForwardLevelAndAPauseAreShown) {
  const Play run = play("time_state");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  // One label serves both purposes: a multiple such as "4x" while time is sped up, and ">>" at
  // normal speed. Pausing has its own banner, which must stay hidden during fast forward.
  auto caption = [](const json& dump) { return component(object(dump, "NextFastForwardLabel"), "Text")["text"]; };
  EXPECT_EQ(caption(run.dump("fast")), "4x");
  EXPECT_FALSE(active(run.dump("fast"), "pausedBanner"));
  EXPECT_TRUE(active(run.dump("paused"), "pausedBanner"));
  EXPECT_EQ(caption(run.dump("normal")), ">>");
  EXPECT_FALSE(active(run.dump("normal"), "pausedBanner"));
}

// ---- Camera ----

TEST(ScriptedCameraTest, CameraControlDragsPanAndDragsInTheViewDoNothing) {
  const Play run = play("camera_control_drags");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const json viewBefore = run.dump("view_before");
  const json viewAfter = run.dump("view_after");
  EXPECT_EQ(controller(viewBefore)["viewState"], 1);
  EXPECT_TRUE(bodies(viewAfter).empty()) << "no spawning in the view";
  // The drag in the 3D view must leave the world camera where it was as well as create nothing; a
  // pan that leaked through would show up here.
  EXPECT_NEAR(distance(cameraAt(viewAfter), cameraAt(viewBefore)), 0.0f, 1e-6f);

  const json panBefore = run.dump("pan_before");
  const json panAfter = run.dump("pan_after");
  EXPECT_EQ(controller(panBefore)["_inputMode"], 1);
  // From the drag's start (411, 400) to (611, 440): d x 100 x 60 / 20000 = 0.3 d.
  const V3 moved{cameraAt(panAfter).x - cameraAt(panBefore).x, cameraAt(panAfter).y - cameraAt(panBefore).y,
                 cameraAt(panAfter).z - cameraAt(panBefore).z};
  // The drag is 200 pixels right and 40 up, so the camera moves 60 and 12 units. The 0.3 units per
  // pixel is the pan's own rate and not the 0.278 of the screen scale, which would give 55.6 and
  // 11.1. Do not replace it with kPixelsPerUnit.
  EXPECT_NEAR(distance(moved, {60.0f, 0.0f, 12.0f}), 0.0f, 1e-3f);
  EXPECT_TRUE(bodies(panAfter).empty());
  EXPECT_EQ(run.reported("SetInputModeAsFreeCamera"), 1u);
  EXPECT_EQ(run.reported("Enable 3D View Mode"), 1u);
  EXPECT_EQ(run.reported("Enable Editor Mode"), 2u);
}

TEST(ScriptedCameraTest, RightClicksPickABodyOrClearTheFollowingAndRightDragsPan) {
  const Play run = play("right_clicks");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const json centred = run.dump("centred");
  ASSERT_EQ(bodies(centred).size(), 1u);
  const std::string name = bodies(centred)[0]["name"];
  const std::string display = displayName(bodies(centred)[0]);

  const json surface = run.dump("surface");
  // Clearing the selection removes the delete button but leaves the info panel, so the panel being
  // visible is no sign that something is followed. Deleting the body, in contrast, closes the
  // panel too.
  EXPECT_TRUE(controller(surface)["followedObject"].is_null());
  EXPECT_FALSE(active(surface, "deleteSelectedButton"));
  EXPECT_TRUE(active(surface, "objectDataPanel")) << "the info panel keeps the last body";
  EXPECT_EQ(shownName(surface), display);

  const json body = run.dump("body");
  EXPECT_EQ(controller(body)["followedObject"], name);
  EXPECT_TRUE(active(body, "deleteSelectedButton"));

  const json dragging = run.dump("right_dragging");
  EXPECT_FALSE(active(dragging, "arrowController")) << "the right button never draws";
  EXPECT_EQ(controller(dragging)["followedObject"], name) << "held: the selection stays";
  EXPECT_EQ(controller(dragging)["cameraState"], 0) << "but the camera stops tracking";
  // The pan of 100 pixels at 0.3 units each is 30 units, measured from the dump in which the body
  // had just been picked. It uses the same rate as a left drag in camera control.
  EXPECT_NEAR(cameraAt(dragging).x - cameraAt(body).x, 100.0f * 0.3f, 1e-3f);
  const json dragged = run.dump("right_dragged");
  // The selection is settled on release: while the button is held the body stays selected, and
  // letting go over empty space clears it as a plain right click there would.
  EXPECT_TRUE(controller(dragged)["followedObject"].is_null()) << "released over the surface";
  EXPECT_EQ(bodies(dragged).size(), 1u);
}

TEST(ScriptedCameraTest, APinchZoomsByItsStepsButNotOnItsFirstSample) {
  const Play run = play("pinch");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const json recognised = run.dump("recognised");
  // The first sample has no earlier distance to compare with, so it is stored as 95 and the zoom
  // stays put. Treating the idle value of -1 as a real distance would make the view jump as soon
  // as the fingers touch.
  EXPECT_FLOAT_EQ(zoomOf(recognised), 100.0f);
  EXPECT_EQ(controller(recognised)["lastDistance"], 95.0);
  EXPECT_EQ(controller(recognised)["_inputMode"], 1);
  // 10 pixels closer on a 720-pixel screen: 10 x 768 / 720 x 2 = 21.33, a step of 14.2 rounded up.
  const json closer = run.dump("closer");
  EXPECT_NEAR(controller(closer)["deltaDistance"].get<float>(), 21.333334f, 1e-4f);
  EXPECT_FLOAT_EQ(zoomOf(closer), 115.0f);
  // The slider shows the zoom as a share of 500, so 115 / 500 = 0.23. A pinch has to move it
  // along, or the next touch of the slider would start from a stale value.
  EXPECT_NEAR(component(object(closer, "zoomSlider"), "Slider")["value"].get<float>(), 0.23f, 1e-6f);
  const json apart = run.dump("apart");
  // Rounding up works towards zero for a negative step: -28.4 becomes -28, and 115 - 28 = 87.
  // Rounding to the larger magnitude would give 86.
  EXPECT_FLOAT_EQ(zoomOf(apart), 87.0f) << "20 pixels apart: -28.4 rounded up";
  const json lifted = run.dump("lifted");
  // -1 marks that no pinch is in progress, so the next one starts with a fresh first sample
  // instead of measuring from the last finger distance.
  EXPECT_EQ(controller(lifted)["lastDistance"], -1.0);
  EXPECT_FLOAT_EQ(zoomOf(lifted), 87.0f);
}

TEST(ScriptedCameraTest, TheWheelAndTheSliderZoomTheWorldOrTheOrbit) {
  const Play run = play("zoom_controls");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  auto slider = [](const json& dump) { return component(object(dump, "zoomSlider"), "Slider")["value"].get<float>(); };
  auto orbit = [](const json& dump) {
    return component(object(dump, "viewCamera"), "ViewCamera")["currentDistance"].get<float>();
  };
  const json in = run.dump("wheel_in");
  // The zoom goes from 100 to 80, then from 80 to 120, so the scripted turn outwards counts twice
  // the turn inwards. The orbit steps of -10 and +20 further down have the same proportion. Each
  // dump continues from the one before, so a change to an early step in the script shifts the
  // later values.
  EXPECT_FLOAT_EQ(zoomOf(in), 80.0f);
  EXPECT_FLOAT_EQ(slider(in), 0.16f);
  const json out = run.dump("wheel_out");
  EXPECT_FLOAT_EQ(zoomOf(out), 120.0f);
  const json clicked = run.dump("slider");
  EXPECT_FLOAT_EQ(slider(clicked), 0.5f) << "a click on the middle of the slider";
  EXPECT_FLOAT_EQ(zoomOf(clicked), 250.0f);

  const json view = run.dump("view");
  const json viewIn = run.dump("view_wheel_in");
  const json viewOut = run.dump("view_wheel_out");
  const float minimum = component(object(view, "viewCamera"), "ViewCamera")["minDistance"].get<float>();
  // The orbit stops at the camera's own minimum distance, which is read from the dump so that the
  // expectation holds whether or not the step reaches it. The next check starts from the distance
  // actually reached, not from the unclamped one.
  EXPECT_FLOAT_EQ(orbit(viewIn), std::max(orbit(view) - 10.0f, minimum));
  EXPECT_FLOAT_EQ(orbit(viewOut), orbit(viewIn) + 20.0f);
  // In the 3D view the same slider stands for a share of 200 units of orbit distance, where in the
  // edit view it stands for a share of 500 units of zoom.
  EXPECT_NEAR(slider(viewOut), orbit(viewOut) / 200.0f, 1e-6f);
  EXPECT_FLOAT_EQ(zoomOf(viewOut), 250.0f) << "the wheel leaves the world camera alone in the view";
}

TEST(ScriptedCameraTest, TheWheelOverAControlThatScrollsIsThatControlsAlone) {
  const Play run = play("wheel_over_controls");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  auto slider = [](const json& dump) { return component(object(dump, "zoomSlider"), "Slider")["value"].get<float>(); };
  auto orbit = [](const json& dump) {
    return component(object(dump, "viewCamera"), "ViewCamera")["currentDistance"].get<float>();
  };
  const json world = run.dump("world");
  EXPECT_FLOAT_EQ(zoomOf(world), 80.0f) << "over the world the wheel zooms as ever";
  // The value is still the 80 left by the notch over the world, so a wheel turn that reached both
  // the list and the camera would show up as a second step.
  EXPECT_FLOAT_EQ(zoomOf(run.dump("list")), 80.0f) << "over the list of bodies";
  EXPECT_FLOAT_EQ(zoomOf(run.dump("strip")), 80.0f) << "over the solar-system strip";
  const json slid = run.dump("slider");
  EXPECT_NEAR(slider(slid), slider(world) - 0.05f, 1e-6f) << "one notch: a twentieth of the slider";
  // From a zoom of 80 the slider stands at 0.16, and one notch takes it to 0.11, which is a zoom
  // of 55. If the wheel also zoomed the world directly, the zoom and the slider would no longer
  // agree.
  EXPECT_FLOAT_EQ(zoomOf(slid), slider(slid) * 500.0f) << "the zoom follows the slider, once";
  EXPECT_FLOAT_EQ(orbit(run.dump("view_list")), orbit(run.dump("view"))) << "the orbit distance stays too";
}

TEST(ScriptedCameraTest, NextAndPreviousWrapAndDeletionEndsTheFollowing) {
  const Play run = play("select_and_delete");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const json made = run.dump("made");
  const auto three = bodies(made);
  ASSERT_EQ(three.size(), 3u);
  // The names are taken once, before any selection changes, and the later dumps are matched
  // against them. This tells the bodies apart only while their display names differ.
  const std::string a = displayName(three[0]), b = displayName(three[1]), c = displayName(three[2]);
  EXPECT_EQ(shownName(made), a) << "the first body made is followed";
  EXPECT_EQ(shownName(run.dump("next1")), b);
  EXPECT_EQ(shownName(run.dump("next2")), c);
  EXPECT_EQ(shownName(run.dump("next3")), a) << "after the last comes the first";
  // The previous dump had wrapped round to the first body, so this single step back has to wrap
  // the other way. It also leaves C selected, which is the body the script then deletes.
  EXPECT_EQ(shownName(run.dump("previous")), c) << "before the first comes the last";

  const json deleted = run.dump("deleted");
  const auto two = bodies(deleted);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(displayName(two[0]), a);
  EXPECT_EQ(displayName(two[1]), b);
  // Deleting does not move on to a neighbour: nothing is followed until the user chooses again,
  // even though two bodies remain.
  EXPECT_TRUE(controller(deleted)["followedObject"].is_null());
  EXPECT_FALSE(active(deleted, "deleteSelectedButton"));
  EXPECT_FALSE(active(deleted, "objectDataPanel"));
  EXPECT_TRUE(active(deleted, "leftArrow")) << "two bodies remain";
  EXPECT_EQ(run.reported("Destroy Selected Object"), 1u);

  // Undo: C's creation is used up with nothing left to remove, then B goes.
  EXPECT_EQ(bodies(run.dump("undo1")).size(), 2u);
  const auto last = bodies(run.dump("undo2"));
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(displayName(last[0]), a);
  // Both presses are reported, including the first one, which removed nothing.
  EXPECT_EQ(run.reported("DestroyLast"), 2u);
}

TEST(ScriptedCameraTest, EscapeEndsTheRunAtOnce) {
  const Play run = play("escape");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  // The final dump carries the number of the last frame, so an exact match shows that the run
  // stopped on the key press and did not go on for another frame. The number depends on the steps
  // in the script and changes with them.
  EXPECT_EQ(run.dump("end")["frame"], 6);
}

TEST(ScriptedCameraTest, EscapeBacksOutOfWhatIsOpenBeforeItQuits) {
  const Play run = play("escape_backs_out");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  // Takes the name of the object that carries the text field, so one helper serves both the body's
  // name and the save's name.
  const auto editing = [](const json& dump, const std::string& field) {
    return component(object(dump, field), "TextField")["editing"].get<bool>();
  };
  EXPECT_FALSE(editing(run.dump("rename"), "objectName")) << "the rename ends, the run goes on";
  const json typing = run.dump("typing");
  EXPECT_FALSE(editing(typing, "saveName"));
  // A press of Escape closes one thing at a time: the first ends the typing and the next closes
  // the popup. If one press did both, a user who wanted to correct a name would lose the popup as
  // well.
  EXPECT_TRUE(active(typing, "sandboxPopUp")) << "ending the typed name leaves its popup open";
  EXPECT_FALSE(active(run.dump("sandbox"), "sandboxPopUp"));
  EXPECT_FALSE(active(run.dump("settings"), "settingsPopUp"));
  const json about = run.dump("about");
  EXPECT_FALSE(active(about, "aboutPopUp"));
  // The final dump comes one frame after the one in which the last popup was closed, so the
  // quitting press takes effect without delay. It is stated relative to the "about" dump and so
  // does not depend on the length of the script.
  EXPECT_EQ(run.dump("end")["frame"], about["frame"].get<int>() + 1) << "with nothing open, Escape quits";
}

// ---- Popups ----

// The screen rectangle of an object's RectTransform: x, y, width, height.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
};
// The order in the dump is x, y, width, height, unlike a pair of corners; the right and top edges
// have to be computed by adding.
ScreenRect screenRect(const json& o) {
  const json& r = component(o, "RectTransform")["screenRect"];
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}
// Touching the border counts as inside, so a panel that fills the screen exactly passes. There is
// no tolerance here: an edge even slightly outside fails.
bool inside(const ScreenRect& r, float width, float height) {
  return r.x >= 0.0f && r.y >= 0.0f && r.x + r.width <= width && r.y + r.height <= height;
}

class ScriptedPopupTest : public ::testing::TestWithParam<std::pair<int, int>> {};

// Runs once for each screen size listed below. The script is the same for all of them, so the
// dumps it names must exist at every size.
TEST_P(ScriptedPopupTest, PopupsFitTheScreenLieOverEveryPanelAndTakeEveryPress) {
  const auto [width, height] = GetParam();
  const Play run = play("popups", {"--size", std::to_string(width) + "x" + std::to_string(height)});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const json about = run.dump("about");
  for (const char* name : {"aboutPopUp", "closeAboutButton", "GoToInfoUrl"}) {
    EXPECT_TRUE(inside(screenRect(object(about, name)), width, height)) << name;
  }
  EXPECT_EQ(run.reported("OnOpenStarsScrollClick"), 0u) << "the palette behind the popup took a press";
  // Where the link lies over the stars opener, the first press is the link's too.
  EXPECT_GE(run.reported("GoToInfoUrl"), 1u) << "the link did not get its press";
  const json settings = run.dump("settings");
  for (const char* name : {"settingsPopUp", "closeSettingsButton", "maxSlider", "fixedTimeSlider", "cleanTog",
                           "lastTog", "trailTog"}) {
    EXPECT_TRUE(inside(screenRect(object(settings, name)), width, height)) << name;
  }
}

// Two landscape desktop sizes of the same shape, then a phone on its side and upright. The last is
// the only one taller than wide, which is the condition the layout tests use to recognise an
// upright phone.
INSTANTIATE_TEST_SUITE_P(Screens, ScriptedPopupTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2560, 1440}, std::pair{844, 390},
                                           std::pair{390, 844}),
                         [](const auto& info) {
                           // A parameter name may hold letters, digits and underscores, so the
                           // size is written with an "x", as in "390x844".
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// Every control a user can press, on every screen size and in every view:
// on screen, at least 44 pixels each way (the screens here have one pixel per
// point), and clear of every other. A control in a scrolling strip counts
// with the part its strip shows; behind an open popup only the popup's count.
struct Control {
  // The path identifies the control in failure messages and also gives its place in the hierarchy.
  // "full" is used for the minimum size and "visible" for position and overlap, so a tile half
  // scrolled out of its strip is not reported as too small.
  std::string path;
  ScreenRect full;
  ScreenRect visible;
};

// An object is shown only if it and all its ancestors are active. The added slash keeps a similar
// name from passing for a parent: "mainScroll" is no ancestor of "mainScrollCueAfter".
bool activeInHierarchy(const json& dump, const std::string& path) {
  for (const auto& o : dump["objects"]) {
    const std::string other = o["path"];
    const bool ancestorOrSelf = path == other || path.rfind(other + "/", 0) == 0;
    if (ancestorOrSelf && !o["active"].get<bool>()) return false;
  }
  return true;
}

// Rectangles that do not meet give a zero size instead of a negative one. For spans 0 to 10 and 20
// to 30 the start is 20 and the end 10, and the width becomes 0. Callers can therefore test the
// width and height alone.
ScreenRect intersect(ScreenRect a, const ScreenRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The clipping masks that are shown, and a rectangle cut to the ones above it.
using Masks = std::vector<std::pair<std::string, ScreenRect>>;
Masks shownMasks(const json& dump) {
  Masks masks;
  for (const auto& o : dump["objects"]) {
    // A mask that is hidden itself or through a parent is left out, so it cannot cut anything in
    // the checks that use this list.
    if (hasComponent(o, "RectMask") && activeInHierarchy(dump, o["path"])) masks.push_back({o["path"], screenRect(o)});
  }
  return masks;
}
// Applies every mask that is a strict ancestor of the path. The order does not matter, because
// each cut can only shrink the rectangle. A mask's own rectangle is not cut by itself.
ScreenRect clipped(const Masks& masks, const std::string& path, ScreenRect rect) {
  for (const auto& [maskPath, mask] : masks) {
    if (path.rfind(maskPath + "/", 0) == 0) rect = intersect(rect, mask);
  }
  return rect;
}

std::vector<Control> pressableControls(const json& dump) {
  const Masks masks = shownMasks(dump);
  // Looks up all three popups by name, so a dump without one of them fails here even when no popup
  // matters to the test.
  const bool popupOpen = active(dump, "settingsPopUp") || active(dump, "aboutPopUp") || active(dump, "sandboxPopUp");
  std::vector<Control> found;
  for (const auto& o : dump["objects"]) {
    const bool control = hasComponent(o, "Button") || hasComponent(o, "Toggle") || hasComponent(o, "Slider");
    const std::string path = o["path"];
    if (!control || !activeInHierarchy(dump, path)) continue;
    // With a popup open, the controls behind it are covered on purpose. Counting them would report
    // each one under the popup as an overlap.
    if (popupOpen && path.rfind("popupCanvas/", 0) != 0) continue;
    Control c{path, screenRect(o), clipped(masks, path, screenRect(o))};
    // A control scrolled right out of its strip has nothing left to press and is dropped, so it
    // takes no part in the size or overlap checks.
    if (c.visible.width > 0.0f && c.visible.height > 0.0f) found.push_back(c);
  }
  return found;
}

// The share of the screen where the world shows in the edit view: not under
// an interface image that is drawn (the part its masks show), nor under the
// 3D thumbnail. Overlaps count once: the area is summed over the grid that
// the rectangles' edges make.
float worldShare(const json& dump, float width, float height) {
  const Masks masks = shownMasks(dump);
  std::vector<ScreenRect> cover;
  for (const auto& o : dump["objects"]) {
    if (!hasComponent(o, "Image") || !activeInHierarchy(dump, o["path"])) continue;
    const json& image = component(o, "Image");
    // Disabled images and fully transparent ones hide nothing, such as a clear image that is there
    // just to catch presses. A partly transparent one counts as full cover.
    if (!image["enabled"].get<bool>() || image["color"][3].get<float>() <= 0.0f) continue;
    cover.push_back(intersect(clipped(masks, o["path"], screenRect(o)), {0, 0, width, height}));
  }
  // The camera's rectangle is in fractions of the screen. On 1280 x 720 the values 0.8125, 0.75,
  // 0.1875 and 0.25 give a thumbnail of 240 x 180 pixels at (1040, 540). In the 3D view this
  // camera fills the screen, so the function only makes sense for edit-view dumps.
  const json& thumbnail = component(object(dump, "viewCamera"), "Camera")["rect"];
  cover.push_back({thumbnail[0].get<float>() * width, thumbnail[1].get<float>() * height,
                   thumbnail[2].get<float>() * width, thumbnail[3].get<float>() * height});
  // Starting with the screen's own edges makes the grid span the whole screen even where nothing
  // covers it.
  std::vector<float> xs{0.0f, width}, ys{0.0f, height};
  for (const ScreenRect& r : cover) {
    xs.insert(xs.end(), {r.x, r.x + r.width});
    ys.insert(ys.end(), {r.y, r.y + r.height});
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  double covered = 0.0;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
      // No rectangle's edge runs through the inside of a cell, so its midpoint speaks for all of
      // it. Spans of 0 to 60 and 40 to 100 make cells 0 to 40, 40 to 60 and 60 to 100, each added
      // once, for 100 and not 120. Repeated edges make cells of no area, which add nothing.
      const float cx = (xs[i] + xs[i + 1]) * 0.5f, cy = (ys[j] + ys[j + 1]) * 0.5f;
      const bool under = std::any_of(cover.begin(), cover.end(), [&](const ScreenRect& r) {
        return cx > r.x && cx < r.x + r.width && cy > r.y && cy < r.y + r.height;
      });
      if (under) covered += static_cast<double>(xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
    }
  }
  return static_cast<float>(1.0 - covered / (static_cast<double>(width) * height));
}

// The pixels per interface unit of the main canvas.
float canvasScale(const json& dump) {
  // The first ScreenLayout found supplies the scale. If there is none, the 0 returned also makes
  // every caption size below come out as zero, so those checks fail rather than pass unnoticed.
  for (const auto& o : dump["objects"]) {
    if (hasComponent(o, "ScreenLayout")) return component(o, "ScreenLayout")["scaleFactor"].get<float>();
  }
  ADD_FAILURE() << "no ScreenLayout in the dump";
  return 0.0f;
}

class ScreenFitTest : public ::testing::TestWithParam<std::pair<int, int>> {};

// The tour of every screen, and on an upright phone (where the list of
// bodies opens from a button) also the list closed and open. There at least
// half of the screen stays the world's, with the list closed as it starts.
TEST_P(ScreenFitTest, EveryControlIsOnScreenLargeEnoughAndClearOfTheOthers) {
  const auto [width, height] = GetParam();
  // Taken from the shape of the screen, so a new upright size added to the list gets the drawer
  // run and its checks without further changes.
  const bool uprightPhone = height > width;
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  // The tour makes a save, and the variable below directs the saves to this scratch directory.
  // Both objects must live until the runs are over, which is why they stand at the top of the
  // test.
  const testing_support::ScratchDir data;
  const testing_support::ScopedEnvironment saves{{"XDG_DATA_HOME", data.path().string()}};
  const Play run = play("layout_tour", {"--size", size});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  // Checked up front because the sandbox view would otherwise be examined without a row in it, and
  // a row that was too small or overlapped would go unnoticed.
  ASSERT_TRUE(active(run.dump("sandbox"), "saveRow0")) << "the tour's save is listed";
  // "start" must stay first, since the checks at the end take it from the front of this list. The
  // name "view" is the 3D view.
  std::vector<std::pair<std::string, json>> views;
  for (const char* view : {"start", "stars", "systems", "solar", "settings", "readout", "about", "sandbox", "view"}) {
    views.emplace_back(view, run.dump(view));
  }
  if (uprightPhone) {
    // A separate run with touch input, because the tour never opens the list from its button. Its
    // views are prefixed with "list " and go through the same checks as the others.
    const Play drawer = play("list_drawer", {"--size", size, "--touch"});
    ASSERT_EQ(drawer.result.status, 0) << drawer.result.output;
    for (const char* view : {"closed", "open", "closed_again"}) views.emplace_back(std::string("list ") + view, drawer.dump(view));
  }
  for (const auto& [view, dump] : views) {
    SCOPED_TRACE(view);
    const std::vector<Control> controls = pressableControls(dump);
    // The readout, once shown, takes no presses but must hide none either
    // (under an open popup, only the popup's controls count).
    const json& readout = object(dump, "conservedReadout");
    const bool popup = view == "settings" || view == "about" || view == "sandbox";
    // The tour switches the readout on after the settings view and leaves it on, so the views
    // named here are those that come later. A change to the order of the tour has to be matched
    // here.
    const bool switchedOn = view == "readout" || view == "about" || view == "sandbox" || view == "view";
    EXPECT_EQ(readout["active"].get<bool>(), switchedOn);
    if (switchedOn && !popup) {
      const ScreenRect panel = screenRect(readout);
      EXPECT_TRUE(inside(panel, static_cast<float>(width), static_cast<float>(height)));
      for (const Control& c : controls) {
        const ScreenRect both = intersect(panel, c.visible);
        // An overlap must exceed half a pixel both ways to count, so neighbours that share an
        // edge, or miss it by a rounding error, are accepted.
        EXPECT_FALSE(both.width > 0.5f && both.height > 0.5f) << "the readout covers " << c.path;
      }
    }
    // Keeps the loops below from passing on an empty list, for example if the component names in
    // the dump were to change.
    EXPECT_GE(controls.size(), 2u);
    for (const Control& c : controls) {
      EXPECT_TRUE(inside(c.visible, static_cast<float>(width), static_cast<float>(height))) << c.path;
      // The shorter side decides, measured before clipping. The small allowance is for rounding
      // where the layout scales a control to exactly 44 pixels.
      EXPECT_GE(std::min(c.full.width, c.full.height), 44.0f - 1e-3f) << c.path;
    }
    // Starting the inner index at i + 1 compares each pair once and keeps a control from being
    // compared with itself.
    for (size_t i = 0; i < controls.size(); ++i) {
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const ScreenRect both = intersect(controls[i].visible, controls[j].visible);
        EXPECT_FALSE(both.width > 0.5f && both.height > 0.5f) << controls[i].path << " overlaps " << controls[j].path;
      }
    }
    // Captions in the palette's strips read at 12 pixels or more.
    const float scale = canvasScale(dump);
    for (const auto& o : dump["objects"]) {
      const std::string path = o["path"];
      // The match is case-sensitive: it takes in strips such as "mainScroll" and
      // "solarSystemScroll" but not the body list's "scrollRect". There is no test for being
      // shown, so the captions of closed strips are checked in every view too.
      if (path.find("Scroll/") == std::string::npos || !hasComponent(o, "Text")) continue;
      EXPECT_GE(component(o, "Text")["fontSize"].get<float>() * scale, 12.0f) << path;
    }
  }
  const json& start = views.front().second;
  // Taken from the first dump, before the script has opened anything, so it tests the layout's own
  // choice and not the effect of a press.
  EXPECT_EQ(active(start, "objectsListPanel"), !uprightPhone) << "the list starts shown, or closed on an upright phone";
  EXPECT_EQ(active(start, "listToggle"), uprightPhone) << "its button only where it closes";
  if (uprightPhone) {
    EXPECT_GE(worldShare(start, static_cast<float>(width), static_cast<float>(height)), 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2560, 1440}, std::pair{844, 390},
                                           std::pair{390, 844}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// The body of the list's row under a screen point, or null.
json rowUnder(const json& dump, float x, float y) {
  const Masks masks = shownMasks(dump);
  for (const auto& o : dump["objects"]) {
    if (o["name"] != "objectButton" || !activeInHierarchy(dump, o["path"])) continue;
    // Rows are cut to the list's visible part first, so a row scrolled out of sight is not found
    // even if its own rectangle covers the point. The comparison is strict, so a point exactly on
    // the border between two rows belongs to neither.
    const ScreenRect r = clipped(masks, o["path"], screenRect(o));
    if (x > r.x && x < r.x + r.width && y > r.y && y < r.y + r.height) {
      return component(o, "ObjectSelectableButton")["myObject"];
    }
  }
  // Becomes a JSON null, which the caller can tell from a body's name with is_null.
  return nullptr;
}

std::string toggleCaption(const json& dump) { return component(object(dump, "listToggleLabel"), "Text")["text"]; }

TEST(ScriptedListTest, OnAnUprightPhoneTheListOpensFromItsButtonScrollsAndFollowsATappedRow) {
  const Play run = play("list_drawer", {"--size", "390x844", "--touch"});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const json closed = run.dump("closed");
  EXPECT_FALSE(active(closed, "objectsListPanel"));
  EXPECT_EQ(toggleCaption(closed), "Show bodies");

  // The start-up bodies were made while it was closed: each has its row, and the followed one is marked.
  const json open = run.dump("open");
  EXPECT_TRUE(active(open, "objectsListPanel"));
  EXPECT_EQ(toggleCaption(open), "Hide bodies");
  // Comparing the counts catches rows that were lost because the list was hidden while the bodies
  // were being made.
  EXPECT_EQ(component(object(open, "scrollRect"), "ObjectsScrollList")["bodies"].size(), bodies(open).size());
  size_t marked = 0;
  for (const auto& o : open["objects"]) {
    if (o["name"] != "objectButton") continue;
    const json& row = component(o, "ObjectSelectableButton");
    if (row["marked"].get<bool>()) {
      ++marked;
      EXPECT_EQ(row["myObject"], controller(open)["followedObject"]);
    }
  }
  // Together with the check in the loop this means exactly one row is marked and that it is the
  // right one; a list with no mark at all would pass the loop.
  EXPECT_EQ(marked, 1u);

  // A flick up scrolls the list: another row lies under the tap's point, and the tap follows its body.
  const json scrolled = run.dump("scrolled");
  // The vertical position is 1 with the list at its top, so anything less shows that the flick
  // moved it.
  EXPECT_LT(component(object(scrolled, "scrollRect"), "ScrollRect")["normalizedPosition"][1].get<float>(), 1.0f);
  // The point must be the one the script taps. The row is looked up in the dump from before the
  // tap, so the test knows which body to expect without relying on the result.
  const json tapped = rowUnder(scrolled, 70, 300);
  ASSERT_FALSE(tapped.is_null());
  // If the flick had not moved the rows, the tap would hit the same body as before and the test
  // would prove nothing about scrolling.
  EXPECT_NE(tapped, rowUnder(open, 70, 300));
  const json picked = run.dump("picked");
  EXPECT_EQ(controller(picked)["followedObject"], tapped);

  const json closedAgain = run.dump("closed_again");
  EXPECT_FALSE(active(closedAgain, "objectsListPanel"));
  EXPECT_EQ(toggleCaption(closedAgain), "Show bodies");
  EXPECT_EQ(controller(closedAgain)["followedObject"], tapped) << "closing the list keeps the following";
}

// A strip wider than its screen: an arrow shows on each side that has more,
// a press moves the strip by most of its width (or to the end, when less is
// left) and the arrow of an end the strip reaches goes away.
struct StripCueCase {
  const char* script;
  const char* size;
  const char* strip;
  // Also the number of "after" dumps the script must write: with 2, the test reads "after1" and
  // "after2".
  int pressesToTheEnd;
};

struct StripState {
  bool before = false, after = false;
  // 0 at the start of the strip and 1 at its end, whatever the length of the content.
  float position = 0.0f;
  float contentX = 0.0f;  // from the viewport's left edge, which moves as the arrows come and go
  float viewportWidth = 0.0f;
};

// Relies on a naming rule: the viewport and the content of a strip are objects named after it,
// with "Viewport" and "Content" added. Both positions are measured on the screen, so their
// difference is in pixels.
StripState stripState(const json& dump, const std::string& strip) {
  const json& cue = component(object(dump, strip), "StripScrollCue");
  const ScreenRect viewport = screenRect(object(dump, strip + "Viewport"));
  return {cue["before"].get<bool>(), cue["after"].get<bool>(),
          component(object(dump, strip), "ScrollRect")["normalizedPosition"][0].get<float>(),
          screenRect(object(dump, strip + "Content")).x - viewport.x, viewport.width};
}

class StripCueTest : public ::testing::TestWithParam<StripCueCase> {};

TEST_P(StripCueTest, ArrowsShowWhereTheStripHasMoreAndPageIt) {
  const StripCueCase& c = GetParam();
  const Play run = play(c.script, {"--size", c.size});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const std::string strip = c.strip;
  constexpr float kPage = 0.8f;  // of the viewport's width

  // Holds the state before the current press and is replaced at the end of each turn of the loop,
  // so every press is measured from the one before it.
  StripState was = stripState(run.dump("first"), strip);
  EXPECT_FALSE(was.before);
  EXPECT_TRUE(was.after);
  EXPECT_FLOAT_EQ(was.position, 0.0f);
  for (int press = 1; press <= c.pressesToTheEnd; ++press) {
    SCOPED_TRACE(press);
    const StripState now = stripState(run.dump("after" + std::to_string(press)), strip);
    EXPECT_TRUE(now.before);
    const bool atTheEnd = press == c.pressesToTheEnd;
    EXPECT_EQ(now.after, !atTheEnd);
    if (atTheEnd) {
      // The last press may have less than a page left to go, so only the arrival is checked and
      // not the distance.
      EXPECT_NEAR(now.position, 1.0f, 1e-3f);
    } else {
      // The content moves left as the strip advances, so its x falls. With a viewport 300 pixels
      // wide a press should move it by 240. The width is the one from before the press, because
      // the arrow that then appears can change it.
      EXPECT_NEAR(was.contentX - now.contentX, kPage * was.viewportWidth, 1.0f);
    }
    was = now;
  }
  const StripState back = stripState(run.dump("back"), strip);
  EXPECT_TRUE(back.after);
  // Going back moves the content to the right, hence the reversed subtraction. When less than a
  // page lies before the current position the strip stops at its start, and then the distance is
  // not checked.
  EXPECT_TRUE(back.position == 0.0f || std::abs(back.contentX - was.contentX - kPage * was.viewportWidth) < 1.0f)
      << "a page back, or the start";
  EXPECT_EQ(back.before, back.position > 1e-3f);
}

// The solar strip reaches its end in one press and so tests the short last step. The main strip on
// an upright phone needs two, and its first press is the one that tests a full page.
INSTANTIATE_TEST_SUITE_P(Strips, StripCueTest,
                         ::testing::Values(StripCueCase{"strip_cue_solar", "1280x720", "solarSystemScroll", 1},
                                           StripCueCase{"strip_cue_main", "390x844", "mainScroll", 2}),
                         [](const auto& info) { return std::string(info.param.strip); });

TEST(StripCueTest, AStripThatFitsShowsNoArrows) {
  const Play run = play("strip_cue_solar", {"--size", "1280x720"});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  // The same main strip that needs two presses at 390 pixels wide fits here at 1280, so the arrows
  // have to depend on the room available and not on the strip.
  const StripState main = stripState(run.dump("fits"), "mainScroll");
  EXPECT_FALSE(main.before);
  EXPECT_FALSE(main.after);
  // The flags tell what the strip decided; this checks that the arrow object itself is hidden as
  // well.
  EXPECT_FALSE(active(run.dump("fits"), "mainScrollCueAfter"));
}

// ---- The 3D view ----

TEST(ScriptedViewTest, TheViewSwapsTheCamerasFollowsTheLargestBodyAndTurnsWithDrags) {
  const Play run = play("view_orbit");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const json unfollowed = run.dump("unfollowed");
  // With nothing followed beforehand, the body followed in the view must be the view's own choice
  // and not one carried over.
  ASSERT_TRUE(controller(unfollowed)["followedObject"].is_null());

  const json view = run.dump("view");
  // Fractions of the screen: on 1280 x 720 this is 240 x 180 pixels at (1040, 540). All four are
  // exact in binary, so comparing the arrays for equality is sound.
  const json thumbnail = json::array({0.8125, 0.75, 0.1875, 0.25});
  const json full = json::array({0.0, 0.0, 1.0, 1.0});
  auto camera = [&](const json& dump, const std::string& name) { return component(object(dump, name), "Camera"); };
  EXPECT_EQ(camera(view, "viewCamera")["rect"], full);
  EXPECT_EQ(camera(view, "mainCamera")["rect"], thumbnail);
  EXPECT_EQ(camera(view, "gridCamera")["rect"], thumbnail);
  EXPECT_EQ(camera(view, "mainCamera")["depth"], 0.0);
  EXPECT_EQ(camera(view, "gridCamera")["depth"], -2.0);
  EXPECT_EQ(camera(view, "viewCamera")["depth"], -5.0);
  EXPECT_EQ(camera(unfollowed, "viewCamera")["rect"], thumbnail);
  EXPECT_EQ(camera(unfollowed, "mainCamera")["rect"], full);

  float heaviest = 0.0f;
  std::string largest;
  for (const auto& body : bodies(view)) {
    const float mass = component(body, "Rigidbody")["mass"].get<float>();
    // Largest means greatest mass here, not greatest size. Of two equal masses the first in the
    // dump wins.
    if (mass > heaviest) {
      heaviest = mass;
      largest = body["name"];
    }
  }
  EXPECT_EQ(controller(view)["followedObject"], largest);
  EXPECT_EQ(component(object(view, "viewCamera"), "ViewCamera")["lookAtThis"], largest);
  EXPECT_EQ(run.reported("Enable 3D View Mode"), 1u);

  // The direction from the body to the camera, with the height dropped. Measuring from the body
  // keeps its own movement between dumps from being taken for a turn of the camera.
  auto bearing = [&](const json& dump) {
    const V3 eye = vec(object(dump, "viewCamera")["position"]);
    const V3 target = vec(object(dump, largest)["position"]);
    return V3{eye.x - target.x, 0.0f, eye.z - target.z};
  };
  // Held still past 0.2 s: drags of no movement pause time and turn nothing.
  const json held = run.dump("held");
  EXPECT_EQ(held["timeScale"], 0.0);
  EXPECT_NEAR(turnAboutUp(bearing(view), bearing(held)), 0.0f, 0.01f);
  // Five steps of 10 pixels to the right: 5 x 10 x 500 / 1280 degrees about up.
  const json turned = run.dump("turned");
  // Comes to 19.53 degrees: the full width of 1280 pixels would turn the camera by 500. It is
  // measured from the "held" dump, so the turn is that of the five steps alone.
  EXPECT_NEAR(turnAboutUp(bearing(held), bearing(turned)), 5.0f * 10.0f * 500.0f / 1280.0f, 0.01f);
  const json vertical = run.dump("vertical");
  EXPECT_NEAR(turnAboutUp(bearing(turned), bearing(vertical)), 0.0f, 1e-3f) << "vertical movement is ignored";
}

// ---- Rename ----

TEST(ScriptedRenameTest, TypedCharactersRenameTheFollowedBody) {
  const Play run = play("rename_typed");
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const json editing = run.dump("editing");
  // Binding the lambda to a const reference keeps it alive for the whole test. It returns a copy
  // of the component, so a temporary dump is fine as its argument.
  const auto& field = [](const json& dump) { return component(object(dump, "objectName"), "TextField"); };
  EXPECT_TRUE(field(editing)["editing"].get<bool>());
  EXPECT_EQ(component(object(run.dump("emptied"), "objectName"), "Text")["text"], "")
      << "backspaces past the start do nothing";
  const json renamed = run.dump("renamed");
  EXPECT_FALSE(field(renamed)["editing"].get<bool>());
  const std::string followed = controller(renamed)["followedObject"];
  // The limit falls after "XY": 4 + 5 + 2 characters make eleven. The body itself is checked as
  // well as the panel, since the panel could show the new name without the body having received
  // it.
  EXPECT_EQ(displayName(object(renamed, followed)), "VegaPrimeXY") << "eleven characters at most";
  EXPECT_EQ(shownName(renamed), "VegaPrimeXY");
  EXPECT_NE(run.log().find("info User entered his name: VegaPrimeXY"), std::string::npos) << run.log();
  EXPECT_EQ(run.reported("Rename"), 2u) << "once when editing starts, once when it ends";
}

TEST(ScriptedRenameTest, TheOnScreenKeyboardRenamesTheFollowedBody) {
  const Play run = play("rename_screen_keyboard", {"--touch"});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const json editing = run.dump("editing");
  // Shows that the touch run really took the on-screen path; the checks after it would look much
  // the same with a hardware keyboard.
  EXPECT_TRUE(component(object(editing, "objectName"), "TextField")["iskBoardOpen"].get<bool>());
  EXPECT_EQ(component(object(editing, "objectName"), "Text")["text"], "") << "empty until the user types";
  EXPECT_EQ(component(object(run.dump("typed"), "objectName"), "Text")["text"], "Nova");
  const json renamed = run.dump("renamed");
  EXPECT_FALSE(component(object(renamed, "objectName"), "TextField")["editing"].get<bool>());
  const std::string followed = controller(renamed)["followedObject"];
  EXPECT_EQ(displayName(object(renamed, followed)), "Nova");
  EXPECT_EQ(run.reported("Rename"), 2u);
  EXPECT_EQ(run.log().find("User entered his name"), std::string::npos) << "that line is the hardware keyboard's";
}

// ---- Saving and opening through the sandbox popup ----

// What a body is in the simulation, from its dump entry.
json simulated(const json& body) {
  // Picks out the physical state and the display name and leaves the rest of the entry aside, so
  // bodies from different runs can be compared even where their other components differ. The
  // values are later compared exactly, with no tolerance.
  const json& data = component(body, "ObjectData");
  const json& rigid = component(body, "Rigidbody");
  return {{"name", data["name"]}, {"position", body["position"]}, {"rotation", body["rotation"]},
          {"mass", rigid["mass"]}, {"velocity", rigid["velocity"]}, {"angularVelocity", rigid["angularVelocity"]}};
}

// The order of the bodies is part of the comparison, so a save that restored the same bodies in
// another order would not count as equal.
std::vector<json> simulatedBodies(const json& dump) {
  std::vector<json> out;
  for (const json& body : bodies(dump)) out.push_back(simulated(body));
  return out;
}

const json& sandboxPopUp(const json& dump) { return component(object(dump, "sandboxPopUp"), "SandboxPopUp"); }

// The save a run makes through the popup, with the name typed on either
// keyboard, opens from the popup's list in a fresh run as the same sandbox:
// the same bodies when opened, and the same bodies after time runs on from
// there in both. Files in the folder that do not read are not listed.
TEST(ScriptedSaveOpenTest, ASaveMadeInThePopupOpensFromItsListAsTheSameSandbox) {
  for (const bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "on-screen keyboard" : "hardware keyboard");
    // Made anew in each pass, so the second keyboard also starts from an empty list and cannot
    // find the first one's save.
    const testing_support::ScratchDir data;
    const testing_support::ScopedEnvironment saves{{"XDG_DATA_HOME", data.path().string()}};
    std::vector<std::string> options;
    if (touch) options.push_back("--touch");
    const Play saving = play("save_through_popup", options);
    ASSERT_EQ(saving.result.status, 0) << saving.result.output;
    EXPECT_EQ(sandboxPopUp(saving.dump("empty"))["entries"].size(), 0u);
    EXPECT_TRUE(active(saving.dump("empty"), "savesEmpty"));
    const json saved = saving.dump("saved");
    const std::vector<json> savedBodies = simulatedBodies(saved);
    ASSERT_GT(savedBodies.size(), 1u);
    const json& entries = sandboxPopUp(saved)["entries"];
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["name"], "Two suns");
    EXPECT_EQ(entries[0]["bodies"], savedBodies.size());
    EXPECT_EQ(sandboxPopUp(saved)["status"], "Saved \"Two suns\" with " + std::to_string(savedBodies.size()) + " bodies");
    // The space in the typed name becomes an underscore in the file name, while the list and the
    // status line keep the name as typed.
    EXPECT_TRUE(std::filesystem::exists(data.path() / "accretion/saves/Two_suns.json"));
    const std::vector<json> events = saving.analytics();
    const auto save = std::find_if(events.begin(), events.end(), [](const json& e) { return e["name"] == "SaveSandbox"; });
    // Fatal, because the next line reads through the iterator.
    ASSERT_NE(save, events.end());
    EXPECT_EQ((*save)["params"]["Bodies"], savedBodies.size()) << *save;

    const std::string good = readFile(data.file("accretion/saves/Two_suns.json"));
    // Two different ways of not being a save: the first half of a real one, which is no longer
    // complete JSON, and a file that is complete JSON but names another format. They are written
    // between the two runs, so that only the second run meets them.
    data.write("accretion/saves/broken.json", good.substr(0, good.size() / 2));
    data.write("accretion/saves/notes.json", "{\"format\": \"something else\"}");
    // A new process that shares nothing with the first but the saves folder, so what it restores
    // must come from the file. It uses the default input in both passes, as the keyboard matters
    // only for typing the name.
    const Play opening = play("open_through_popup");
    ASSERT_EQ(opening.result.status, 0) << opening.result.output;
    ASSERT_EQ(sandboxPopUp(opening.dump("list"))["entries"].size(), 1u) << "only the save that reads";
    EXPECT_FALSE(active(opening.dump("list"), "savesEmpty"));
    const json opened = opening.dump("opened");
    EXPECT_FALSE(active(opened, "sandboxPopUp")) << "an opened save closes the popup";
    EXPECT_EQ(simulatedBodies(opened), savedBodies);
    EXPECT_EQ(opening.reported("OpenSandbox"), 1u);
    // Equality at the moment of opening could hide lost state that shows only once bodies move.
    // Letting time run on in both runs and comparing exactly covers that, provided both scripts
    // advance the simulation by the same amount before their "later" dumps.
    EXPECT_EQ(simulatedBodies(opening.dump("later")), simulatedBodies(saving.dump("later")));
  }
}

}  // namespace
