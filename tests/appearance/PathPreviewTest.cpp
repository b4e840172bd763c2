// The launch preview in the main scene: the path shown is the path the body
// then takes, it ends where a merger would, it shows only while a spawn vector
// is drawn with a tool, and it leaves the simulation as it was.
#include "support/AllocationCounter.hpp"
#include "support/GameFixture.hpp"

#include "appearance/PathPreview.hpp"
#include "input/InputInterface.hpp"
#include "platform/Dump.hpp"
#include "platform/core/Layers.hpp"
#include "platform/physics/Physics.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/Pencils.hpp"
#include "simulation/SceneSettings.hpp"
#include "simulation/TimeControl.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using accretion::GravityForce;
using accretion::PathPredictor;
using accretion::PathPreview;
using accretion::Pencils;
using platform::Vec2;
using platform::Vec3;
using testing_support::GameFixture;

constexpr double kFrame = 1.0 / 60.0;

// Where one body is after each physics step.
class StepRecorder final : public platform::Component {
  ACCRETION_COMPONENT(StepRecorder)

 public:
  struct Sample {
    int64_t step;
    Vec3 position;
  };
  platform::Ref<platform::Transform> body;
  std::vector<Sample> samples;

 protected:
  // Physics-step callbacks run before the step integrates: the position is
  // the one after the previous step.
  void onPhysicsStep() override {
    if (const platform::Transform* placement = body.get()) {
      samples.push_back({app().time().physicsStepCount() - 1, placement->position()});
    }
  }
};

class PathPreviewTest : public ::testing::Test {
 protected:
  PathPreviewTest() {
    game.clearBodies();
    star = game.createBody(9000.0f, {0.0f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f});  // followed: it is the first
    preview = game.scene().findObjectOfType<PathPreview>();
    game.controller().SelectPencil(Pencils::Asteroid);
    game.frames(30);  // the camera settles on the star
  }

  platform::Input& input() { return game.app().input(); }
  Vec2 screenOf(Vec3 point) { return Vec2(preview->worldCamera->worldToScreenPoint(point)); }
  // Presses at the world point `from`, crosses the drag threshold and moves
  // to the screen point of `from + velocity`, then holds `hold` frames.
  void drag(Vec3 from, Vec3 velocity, int hold = 5) {
    const Vec2 start = screenOf(from);
    input().setPointer(start);
    input().pressButton(0);
    game.frame();
    input().setPointer(start + Vec2{0.0f, 12.0f});
    game.frame();
    input().setPointer(screenOf(from + velocity));
    game.frames(hold);
  }
  // Releases in a frame that runs no physics step, so the preview of the
  // frame before is the release's.
  void releaseWithoutStep() {
    game.backend().setFrameSeconds(0.0);
    input().releaseButton(0);
    game.frame();
    game.backend().setFrameSeconds(kFrame);
  }

  GameFixture game;
  GravityForce* star = nullptr;
  PathPreview* preview = nullptr;
};

TEST_F(PathPreviewTest, ALightBodyFollowsThePreviewedPathOverTheWholeHorizon) {
  ASSERT_TRUE(star && preview);
  drag(star->transform().position() + Vec3{30.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 12.0f}, 10);
  // The prediction for a release now, after the camera has moved this frame.
  preview->refresh();
  ASSERT_TRUE(preview->shown());
  const std::vector<Vec3> predicted = preview->path().points;
  const int64_t from = preview->pathStep();
  const auto horizon = static_cast<size_t>(preview->predictor().horizonSteps());
  ASSERT_EQ(predicted.size(), horizon + 1) << "the whole horizon, no merger";
  EXPECT_EQ(horizon, 2000u) << "20 s at 0.01 s";
  // Nearly circular: 2 pi r / v is 15.7 s.
  EXPECT_NEAR(preview->path().orbitPeriod, 15.0f, 1.5f);
  ASSERT_TRUE(preview->orbitLabel->gameObject().activeSelf());
  EXPECT_EQ(preview->orbitLabel->text().rfind("orbit, period ", 0), 0u) << preview->orbitLabel->text();
  EXPECT_FALSE(preview->escapes());
  releaseWithoutStep();
  EXPECT_FALSE(preview->shown()) << "the gesture ended";

  GravityForce* launched = game.registry().lastSpawn.get();
  ASSERT_TRUE(launched && launched != star);
  ASSERT_FLOAT_EQ(launched->myRigidbody->mass(), 40.0f);
  EXPECT_EQ(launched->transform().position(), predicted[0]);
  auto& recorder = game.scene().createObject("recorder").addComponent<StepRecorder>();
  recorder.body = launched->transform();
  while (game.app().time().physicsStepCount() <= from + static_cast<int64_t>(horizon)) game.frame();

  float worst = 0.0f;
  size_t compared = 0;
  for (const StepRecorder::Sample& sample : recorder.samples) {
    const int64_t k = sample.step - from;
    if (k < 0 || k > static_cast<int64_t>(horizon)) continue;
    const float off = glm::distance(sample.position, predicted[static_cast<size_t>(k)]);
    worst = std::max(worst, off);
    EXPECT_LT(off, 0.1f) << "step " << k;
    ++compared;
  }
  EXPECT_EQ(compared, horizon + 1);
  RecordProperty("worstDeviation", std::to_string(worst));
}

// The line is drawn for each view by its own pieces: flat in the bodies'
// plane for the top-down camera, a ribbon a few pixels wide facing the orbit
// view's camera (the thumbnail), once round the closed orbit; the orbit
// label sits beside the point where the path closes, on the side away from
// the star.
TEST_F(PathPreviewTest, TheLineReadsInBothViewsAndTheOrbitLabelSitsBesideTheClosingPoint) {
  ASSERT_TRUE(star && preview);
  drag(star->transform().position() + Vec3{30.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 12.0f}, 10);
  ASSERT_TRUE(preview->shown());
  const platform::Camera& top = *preview->worldCamera;
  const platform::Camera& orbit = *preview->orbitCamera;
  size_t drawn = 0;
  size_t inView = 0;
  for (size_t i = 0; i < preview->segments.size(); ++i) {
    const platform::SpriteRenderer& flat = *preview->segments[i];
    const platform::SpriteRenderer& ribbon = *preview->orbitSegments[i];
    ASSERT_EQ(flat.enabled(), ribbon.enabled());
    if (!flat.enabled()) continue;
    ++drawn;
    const uint32_t flatLayer = platform::layers::bit(flat.gameObject().layer());
    const uint32_t ribbonLayer = platform::layers::bit(ribbon.gameObject().layer());
    EXPECT_TRUE((top.cullingMask & flatLayer) && !(orbit.cullingMask & flatLayer));
    EXPECT_TRUE((orbit.cullingMask & ribbonLayer) && !(top.cullingMask & ribbonLayer));
    // The ribbon's two long edges, half a width either side of its middle,
    // are about orbitLinePixels apart on the orbit view's screen (more off
    // the view's axis, where perspective stretches what lies across it).
    const platform::Transform& placement = ribbon.transform();
    const Vec3 along = placement.rotation() * Vec3{1.0f, 0.0f, 0.0f};
    const Vec3 across = placement.rotation() * Vec3{0.0f, 1.0f, 0.0f};
    const Vec3 middle = placement.position() + along * (0.5f * ribbon.size.x);
    const Vec3 seen = orbit.worldToScreenPoint(middle);
    if (seen.z <= 0.0f || !orbit.pixelRect().contains(Vec2(seen))) continue;  // outside the thumbnail
    ++inView;
    const Vec3 a = orbit.worldToScreenPoint(middle + across * (0.5f * ribbon.size.y));
    const Vec3 b = orbit.worldToScreenPoint(middle - across * (0.5f * ribbon.size.y));
    const float pixels = glm::distance(Vec2(a), Vec2(b));
    EXPECT_GE(pixels, 0.95f * preview->orbitLinePixels) << "piece " << i;
    EXPECT_LE(pixels, 1.5f * preview->orbitLinePixels) << "piece " << i;
  }
  EXPECT_GT(drawn, 100u);
  EXPECT_GT(inView, 20u);
  // Fading with time ahead, in both views alike.
  for (size_t i = 1; i < drawn; ++i) {
    EXPECT_LE(preview->segments[i]->color.a, preview->segments[i - 1]->color.a) << "piece " << i;
    EXPECT_EQ(preview->orbitSegments[i]->color.a, preview->segments[i]->color.a) << "piece " << i;
  }
  EXPECT_LT(preview->segments[drawn - 1]->color.a, 0.5f * preview->segments[0]->color.a);
  // Once round and no further: the last piece ends where the orbit closes.
  const platform::SpriteRenderer& last = *preview->segments[drawn - 1];
  const Vec3 lastEnd = last.transform().position() + last.transform().rotation() * Vec3{last.size.x, 0.0f, 0.0f};
  const auto lap = static_cast<size_t>(std::lround(preview->path().orbitPeriod / preview->path().step));
  ASSERT_LT(lap, preview->path().points.size());
  EXPECT_LT(glm::distance(lastEnd, preview->path().points[lap]), 1e-3f);

  ASSERT_TRUE(preview->orbitLabel->gameObject().activeSelf());
  const platform::Rect label = preview->orbitLabel->rectTransform()->screenRect();
  const Vec2 closing = screenOf(preview->path().points.front());
  const Vec2 starOnScreen = screenOf(preview->predictor().bodyPosition(0, preview->pathStep()));
  // Its nearest edge within a few tens of pixels of the point, its middle
  // further from the star than the point is.
  const Vec2 nearest = glm::clamp(closing, label.min(), label.max());
  EXPECT_LT(glm::distance(nearest, closing), 40.0f);
  EXPECT_GT(glm::dot(label.center() - closing, closing - starOnScreen), 0.0f);
  EXPECT_FALSE(label.contains(closing)) << "beside the path, not on it";
}

TEST_F(PathPreviewTest, ADragAimedAtTheStarEndsAtItsSurfaceWithTheRingOnIt) {
  ASSERT_TRUE(star && preview);
  drag(star->transform().position() + Vec3{40.0f, 0.0f, 0.0f}, {-15.0f, 0.0f, 0.0f});
  ASSERT_TRUE(preview->shown());
  const PathPredictor::Path& path = preview->path();
  ASSERT_EQ(path.ending, PathPredictor::Ending::Merger);
  const int64_t end = preview->pathStep() + static_cast<int64_t>(path.points.size() - 1);
  const Vec3 starThen = preview->predictor().bodyPosition(path.hitBody, end);
  const float starRadius = star->myCollider->worldRadius();
  const float reach = starRadius + game.registry().massToScale(40.0f) * preview->bodyRadius;
  const float lastStep = glm::distance(path.points[path.points.size() - 1], path.points[path.points.size() - 2]);
  EXPECT_LE(glm::distance(path.points.back(), starThen), reach + 1e-3f);
  EXPECT_GE(glm::distance(path.points.back(), starThen), reach - lastStep - 1e-3f) << "at the surface, not inside";
  ASSERT_TRUE(preview->hitRing);
  EXPECT_TRUE(preview->hitRing->enabled());
  EXPECT_LT(glm::distance(preview->hitRing->transform().position(), starThen), 1e-4f);
  EXPECT_FALSE(preview->orbitLabel->gameObject().activeSelf());
  input().releaseButton(0);
  game.frame();
  EXPECT_FALSE(preview->hitRing->enabled()) << "hidden with the gesture";
}

// A launch well past escape speed leaves the view: the arrow sits on the path
// where it is last seen clear of the panels over the view, its head pointing
// on along the path.
TEST_F(PathPreviewTest, AnEscapeIsMarkedByAnArrowWhereThePathIsLastSeen) {
  ASSERT_TRUE(star && preview);
  drag(star->transform().position() + Vec3{30.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 45.0f});
  ASSERT_TRUE(preview->shown());
  const PathPredictor::Path& path = preview->path();
  ASSERT_EQ(path.ending, PathPredictor::Ending::Horizon);
  ASSERT_EQ(path.points.size(), preview->predictor().horizonSteps() + 1);
  EXPECT_EQ(path.orbitPeriod, 0.0f);
  ASSERT_TRUE(preview->escapes());
  ASSERT_TRUE(preview->exitArrow->enabled());
  EXPECT_FALSE(preview->orbitLabel->gameObject().activeSelf());

  const platform::Transform& arrow = preview->exitArrow->transform();
  size_t at = path.points.size();
  for (size_t k = 0; k + 1 < path.points.size() && at == path.points.size(); ++k) {
    if (path.points[k] == arrow.position()) at = k;
  }
  ASSERT_LT(at, path.points.size() - 1) << "on the path, before its end";
  // The whole head is on the screen and clear of the panels and the thumbnail.
  const platform::SpriteRenderer& head = *preview->exitArrow;
  const Vec2 screen{static_cast<float>(game.app().screenWidth()), static_cast<float>(game.app().screenHeight())};
  const auto onScreen = [&](Vec2 p) { return p.x >= 0.0f && p.y >= 0.0f && p.x <= screen.x && p.y <= screen.y; };
  for (const Vec2& corner : {Vec2{0.0f, -0.5f}, Vec2{0.0f, 0.5f}, Vec2{1.0f, -0.5f}, Vec2{1.0f, 0.5f}}) {
    const Vec2 seen = screenOf(arrow.position() + arrow.rotation() * Vec3{corner * head.size, 0.0f});
    EXPECT_TRUE(onScreen(seen)) << seen.x << ", " << seen.y;
    for (const auto& cover : preview->covers) {
      if (cover && cover->gameObject().activeInHierarchy()) {
        EXPECT_FALSE(cover->screenRect().contains(seen)) << cover->gameObject().name();
      }
    }
    EXPECT_FALSE(preview->orbitCamera->pixelRect().contains(seen)) << "under the orbit view's thumbnail";
  }
  EXPECT_FALSE(onScreen(screenOf(path.points.back()))) << "the path ends out of view";
  // The head's tip is at the arrow's origin, its x axis pointing back.
  const Vec3 back = arrow.rotation() * Vec3{1.0f, 0.0f, 0.0f};
  EXPECT_LT(glm::dot(back, path.points[at + 1] - path.points[at]), 0.0f);
  input().releaseButton(0);
  game.frame();
  EXPECT_FALSE(preview->exitArrow->enabled()) << "hidden with the gesture";
}

// The bodies' future is begun when the drag begins, filled a share per frame
// and then kept: each later frame only extends it by the steps the run took
// (or none while time stands still), and the simulation does not move while
// paused.
TEST_F(PathPreviewTest, TheBodiesFutureFillsOverFramesAndIsKeptWhetherTimeRunsOrStands) {
  ASSERT_TRUE(star && preview);
  // Enough pulling bodies that the future takes several frames: a wide grid,
  // well away from the star and from each other for the seconds this runs.
  game.registry().maxObjects = 200;
  for (int i = 0; i < 120; ++i) {
    ASSERT_TRUE(game.createBody(100.0f, {300.0f + 60.0f * static_cast<float>(i % 12), 0.0f,
                                         -300.0f + 60.0f * static_cast<float>(i / 12)}));
  }
  game.frame();
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "running");
    if (paused) game.timeControl().PauseTime();
    const platform::Time& time = game.app().time();
    // The other side of the star each time: the first release left a body here.
    const float side = paused ? -1.0f : 1.0f;
    drag(star->transform().position() + Vec3{30.0f * side, 0.0f, 0.0f}, {0.0f, 0.0f, 12.0f * side}, 0);
    ASSERT_TRUE(preview->shown());
    const PathPredictor& predictor = preview->predictor();
    const auto horizon = static_cast<int64_t>(predictor.horizonSteps());
    const auto known = [&] { return predictor.lastStored() - preview->pathStep(); };
    EXPECT_LT(known(), horizon) << "not all in the drag's first frames";
    int frames = 0;
    while (known() < horizon && frames < 120) {
      game.frame();
      ++frames;
      EXPECT_TRUE(preview->shown());
    }
    EXPECT_GT(frames, 2);
    ASSERT_EQ(known(), horizon);
    const int64_t stepBefore = time.physicsStepCount();
    for (int i = 0; i < 30; ++i) {
      game.frame();
      EXPECT_EQ(known(), horizon) << "frame " << i << ": begun again";
    }
    EXPECT_EQ(preview->path().points.size(), predictor.horizonSteps() + 1);
    EXPECT_EQ(time.physicsStepCount() == stepBefore, paused);
    input().releaseButton(0);
    game.frames(2);
  }
  game.timeControl().ResetTime();
}

// Every kind of tool: the body the preview launches is the first body the
// release makes (a system's or a field's centre, a catalogue's world), with
// its mass, place, velocity and contact sphere.
TEST_F(PathPreviewTest, ThePreviewLaunchesTheFirstBodyEachToolMakes) {
  ASSERT_TRUE(star && preview);
  const Pencils tools[] = {Pencils::Rocky,         Pencils::Black, Pencils::RandomSystem,
                           Pencils::AsteroidField, Pencils::BinarySystem2, Pencils::Earth};
  for (const Pencils tool : tools) {
    SCOPED_TRACE(accretion::pencilName(tool));
    game.controller().SelectPencil(tool);
    drag(star->transform().position() + Vec3{40.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, 3);
    ASSERT_TRUE(preview->shown());
    const std::optional<PathPredictor::Launch> launch = preview->currentLaunch();
    ASSERT_TRUE(launch);
    const size_t before = game.registry().objects.size();
    releaseWithoutStep();
    ASSERT_GT(game.registry().objects.size(), before);
    const GravityForce& first = *game.registry().objects[before];
    EXPECT_EQ(first.myRigidbody->mass(), launch->mass);
    EXPECT_EQ(first.transform().position(), launch->position);
    EXPECT_LT(glm::distance(first.myRigidbody->velocity(), launch->velocity), 1e-4f);
    EXPECT_NEAR(first.myCollider->worldRadius(), launch->radius, 1e-4f * launch->radius);
    while (game.registry().objects.size() > before) {
      game.registry().DeleteObject(game.registry().objects.back().get(), false);
    }
    game.frames(2);
  }
}

TEST_F(PathPreviewTest, AMovingPointerCostsNoAllocationOnceTheDragHasBegun) {
  ASSERT_TRUE(star && preview);
  drag(Vec3{30.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 12.0f}, 3);
  ASSERT_TRUE(preview->shown());
  // The orbit label's text is rewritten, and allocated, only when its tenth
  // of a second changes; the path itself allocates nothing.
  preview->orbitLabel = nullptr;
  // From closed orbits out to escapes (the exit arrow), then straight at the star (the ring).
  bool escaped = false;
  bool merged = false;
  testing_support::AllocationCounter counter;
  for (int i = 0; i < 20; ++i) {
    input().setPointer(screenOf(Vec3{30.0f, 0.0f, 8.0f + static_cast<float>(i)}));
    preview->refresh();
    escaped = escaped || preview->escapes();
  }
  for (int i = 0; i < 5; ++i) {
    input().setPointer(screenOf(Vec3{20.0f - static_cast<float>(i), 0.0f, 0.0f}));
    preview->refresh();
    merged = merged || preview->path().ending == PathPredictor::Ending::Merger;
  }
  EXPECT_EQ(counter.stop(), 0);
  EXPECT_TRUE(preview->shown());
  EXPECT_TRUE(escaped && merged) << "the sweep covers every ending";
}

TEST_F(PathPreviewTest, APinchCancelsThePreview) {
  ASSERT_TRUE(star && preview);
  const Vec2 start = screenOf(Vec3{30.0f, 0.0f, 0.0f});
  input().setTouch(0, start);
  game.frame();
  input().setTouch(0, start + Vec2{0.0f, 40.0f});
  game.frames(2);
  ASSERT_TRUE(preview->shown());
  input().setTouch(1, start + Vec2{150.0f, 0.0f});
  game.frames(20);  // recognised as a pinch after 0.2 s
  EXPECT_FALSE(preview->shown());
  for (const auto& segment : preview->segments) EXPECT_FALSE(segment->enabled());
}

TEST_F(PathPreviewTest, NothingIsShownWithoutAToolInCameraControlOrWithThePreviewOff) {
  ASSERT_TRUE(star && preview);
  struct Case {
    const char* what;
    std::function<void()> set;
  };
  const std::vector<Case> cases = {
      {"no tool", [&] { game.controller().SelectPencil(Pencils::None); }},
      {"camera control", [&] { game.controller().SetInputModeAsCamera(); }},
      {"preview off", [&] { game.settings().SetEnablePathPreview(false); }},
  };
  for (const Case& c : cases) {
    c.set();
    drag(Vec3{30.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 12.0f});
    EXPECT_FALSE(preview->shown()) << c.what;
    input().releaseButton(0);
    game.frames(2);
    game.controller().SelectPencil(Pencils::Asteroid);
    game.controller().SetInputModeAsEdit();
    game.settings().SetEnablePathPreview(true);
  }
}

// On an upright phone an orbit launched near the screen's right edge has no
// room for its label beside the closing point: the label goes above or below
// it, whole on the screen, rather than back over the point and the path's start.
TEST(PathPreviewNarrowTest, AnOrbitLabelWithoutRoomBesideThePointStaysOnTheScreenAndOffThePoint) {
  GameFixture::Options options;
  options.screen = {390, 844};
  GameFixture game(options);
  game.clearBodies();
  GravityForce* star = game.createBody(9000.0f, {0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(star);
  game.controller().SelectPencil(Pencils::Asteroid);
  game.frames(30);
  PathPreview* preview = game.scene().findObjectOfType<PathPreview>();
  ASSERT_TRUE(preview);
  const auto screenOf = [&](Vec3 p) { return Vec2(preview->worldCamera->worldToScreenPoint(p)); };
  const Vec3 centre = star->transform().position();
  const float perUnit = screenOf(centre + Vec3{1.0f, 0.0f, 0.0f}).x - screenOf(centre).x;
  const float screenWidth = static_cast<float>(game.app().screenWidth());
  // 60 pixels from the edge; the speed of a circle there (12 at 30 units).
  const float radius = (screenWidth - 60.0f - screenOf(centre).x) / perUnit;
  const Vec3 from = centre + Vec3{radius, 0.0f, 0.0f};
  const Vec3 velocity{0.0f, 0.0f, 12.0f * std::sqrt(30.0f / radius)};
  platform::Input& input = game.app().input();
  input.setPointer(screenOf(from));
  input.pressButton(0);
  game.frame();
  input.setPointer(screenOf(from) + Vec2{0.0f, 12.0f});
  game.frame();
  input.setPointer(screenOf(from + velocity));
  game.frames(5);
  ASSERT_TRUE(preview->shown());
  ASSERT_GT(preview->path().orbitPeriod, 0.0f);
  ASSERT_TRUE(preview->orbitLabel->gameObject().activeSelf());
  const platform::Rect label = preview->orbitLabel->rectTransform()->screenRect();
  const Vec2 closing = screenOf(preview->path().points.front());
  EXPECT_FALSE(label.contains(closing));
  EXPECT_GE(label.x, -0.5f) << "whole on the screen";
  EXPECT_LE(label.x + label.width, screenWidth + 0.5f) << "whole on the screen";
  const Vec2 nearest = glm::clamp(closing, label.min(), label.max());
  EXPECT_LT(glm::distance(nearest, closing), 40.0f) << "still beside the point";
  const Vec2 starOnScreen = screenOf(preview->predictor().bodyPosition(0, preview->pathStep()));
  EXPECT_GT(glm::distance(nearest, starOnScreen), glm::distance(closing, starOnScreen) * 0.5f)
      << "not over towards the star";
}

// The bodies of a dump: what the simulation holds.
nlohmann::ordered_json bodiesOf(const nlohmann::ordered_json& dump) {
  nlohmann::ordered_json bodies = nlohmann::ordered_json::array();
  for (const auto& object : dump["objects"]) {
    if (object.contains("components") && object.dump().find("GravityForce") != std::string::npos) {
      bodies.push_back(object);
    }
  }
  return bodies;
}

TEST(PathPreviewRunTest, ARunWithPreviewsLeavesTheSimulationAsARunWithout) {
  auto run = [](bool previews) {
    GameFixture game;
    game.settings().SetEnablePathPreview(previews);
    game.controller().SelectPencil(Pencils::Rocky);
    platform::Input& input = game.app().input();
    const PathPreview* preview = game.scene().findObjectOfType<PathPreview>();
    int shown = 0;
    for (int spawn = 0; spawn < 3; ++spawn) {
      const Vec2 at{300.0f + 250.0f * static_cast<float>(spawn), 200.0f};
      input.setPointer(at);
      input.pressButton(0);
      game.frame();
      for (int step = 1; step <= 30; ++step) {
        input.setPointer(at + Vec2{2.0f * static_cast<float>(step), 3.0f * static_cast<float>(step)});
        game.frame();
        shown += preview->shown() ? 1 : 0;
      }
      input.releaseButton(0);
      game.frames(20);
    }
    EXPECT_EQ(shown > 0, previews);
    return bodiesOf(platform::dumpState(game.app()));
  };
  const nlohmann::ordered_json with = run(true);
  const nlohmann::ordered_json without = run(false);
  EXPECT_GT(with.size(), 3u);
  EXPECT_EQ(with, without);
}

}  // namespace
