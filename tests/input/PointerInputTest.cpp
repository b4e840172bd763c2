// Raw pointer input turned into the input manager's events, frame by frame,
// and the nearest-hit ray query.
#include "support/TestApp.hpp"

#include "input/InputManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/core/Layers.hpp"
#include "platform/physics/Physics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using accretion::InputArgs;
using accretion::InputManager;
using platform::Vec2;
using platform::Vec3;
using testing_support::TestApp;

// The arguments are stored by value, since a handler is given just a pointer to them. The frame
// number lets a test ask what happened in one particular frame.
struct Received {
  int64_t frame;
  std::string event;
  InputArgs args;
};

// Writes down every event of the scene's input manager.
class EventLog final : public platform::Component {
  ACCRETION_COMPONENT(EventLog)

 public:
  std::vector<Received> received;

  void onTapDown(const InputArgs* a) { note("TapDown", a); }
  void onTapUp(const InputArgs* a) { note("TapUp", a); }
  void onTap(const InputArgs* a) { note("Tap", a); }
  void onRightTapDown(const InputArgs* a) { note("RightTapDown", a); }
  void onRightTapUp(const InputArgs* a) { note("RightTapUp", a); }
  void onRightTap(const InputArgs* a) { note("RightTap", a); }
  void onPinch(const InputArgs* a) { note("Pinch", a); }
  void onPinchDown(const InputArgs* a) { note("PinchDown", a); }
  void onPinchUp(const InputArgs* a) { note("PinchUp", a); }
  void onDrag(const InputArgs* a) { note("Drag", a); }

  // The events of one frame, in the order raised.
  std::vector<std::string> at(int64_t frame) const {
    std::vector<std::string> names;
    for (const auto& r : received) {
      if (r.frame == frame) names.push_back(r.event);
    }
    return names;
  }
  // The pointers lead into `received`, so they are valid until the next event is recorded or the
  // list is cleared. Call this after the frames of interest have run, not before.
  std::vector<const Received*> named(const std::string& event) const {
    std::vector<const Received*> found;
    for (const auto& r : received) {
      if (r.event == event) found.push_back(&r);
    }
    return found;
  }

 protected:
  // Uses the input manager's instance straight away, so the manager has to be in the scene before
  // this component is added. The fixture creates them in that order.
  void onCreate() override {
    InputManager* input = InputManager::Instance();
    input->OnTapDown.add(*this, &EventLog::onTapDown);
    input->OnTapUp.add(*this, &EventLog::onTapUp);
    input->OnTap.add(*this, &EventLog::onTap);
    input->OnRightTapDown.add(*this, &EventLog::onRightTapDown);
    input->OnRightTapUp.add(*this, &EventLog::onRightTapUp);
    input->OnRightTap.add(*this, &EventLog::onRightTap);
    input->OnPinch.add(*this, &EventLog::onPinch);
    input->OnPinchDown.add(*this, &EventLog::onPinchDown);
    input->OnPinchUp.add(*this, &EventLog::onPinchUp);
    input->OnDrag.add(*this, &EventLog::onDrag);
  }

 private:
  // Runs during the frame that raises the event, so the number stored is that of the current
  // frame. Missing arguments are recorded as default ones.
  void note(const char* event, const InputArgs* args) {
    received.push_back({app().frameNumber(), event, args ? *args : InputArgs{}});
  }
};

using Names = std::vector<std::string>;

// A camera looking straight down on a 20 x 20 surface (36 pixels per unit on
// 1280 x 720), a ball on it and two identical balls in the same place.
class PointerTest : public ::testing::Test {
 protected:
  // Five units right of the centre: 5 x 36 = 180 pixels, which gives (820, 360). The twins lie as
  // far to the left, at (460, 360).
  static inline const Vec2 kBall{640.0f + 5.0f * 36.0f, 360.0f};
  static inline const Vec2 kTwins{640.0f - 5.0f * 36.0f, 360.0f};
  // 600 pixels left of the centre is about 16.7 units, well past the surface's edge at 10, so a
  // ray from here hits nothing.
  static inline const Vec2 kOutside{40.0f, 40.0f};

  PointerTest()
      : test([this](platform::Scene& scene) {
          platform::SceneObject& eye = scene.createObject("eye");
          eye.transform().setPosition({0.0f, 100.0f, 0.0f});
          eye.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
          auto& camera = eye.addComponent<platform::Camera>();
          camera.orthographic = true;
          // This is half the visible height: 720 pixels cover 20 units, which gives the 36 pixels
          // per unit the pointer positions are built on.
          camera.orthographicSize = 10.0f;
          camera.farClipPlane = 500.0f;

          platform::SceneObject& surface = scene.createObject("ground");
          surface.setLayer(platform::layers::kTouchable);
          auto& box = surface.addComponent<platform::BoxCollider>();
          box.setSize({20.0f, 1.0f, 20.0f});
          // The box is one unit high, so this offset puts its top face at y = 0. The balls are
          // centred on that height and stick out by their radius, up to y = 1.
          box.setCenter({0.0f, -0.5f, 0.0f});

          auto sphere = [&scene](const std::string& name, Vec3 at) -> platform::SceneObject& {
            platform::SceneObject& object = scene.createObject(name);
            object.setLayer(platform::layers::kMassiveObjects);
            object.transform().setPosition(at);
            object.addComponent<platform::SphereCollider>().setRadius(1.0f);
            return object;
          };
          ball = &sphere("ball", {5.0f, 0.0f, 0.0f});
          // Both twins have the same position and radius, so a ray meets them at the same distance
          // and the order of the hits has to decide.
          twinA = &sphere("twinA", {-5.0f, 0.0f, 0.0f});
          twinB = &sphere("twinB", {-5.0f, 0.0f, 0.0f});

          manager = &scene.createObject("inputManager").addComponent<InputManager>();
          manager->inputCamera = camera;
          // Both layers are needed: the first holds the ground and the second the balls.
          manager->touchableLayer = {"Touchable", "Massive Objects"};
          log = &scene.createObject("log").addComponent<EventLog>();
        }) {}

  platform::Input& input() { return test.app().input(); }
  // Runs one frame and returns its number, which is the same number `EventLog` wrote down during
  // it. That is what lets tests pass the result to `log->at`.
  int64_t frame() {
    test.frame();
    return test.app().frameNumber();
  }
  // Lists the frames from `from` to `to`, both included, in which the event was raised. An event
  // raised twice in a frame is listed twice.
  Names named(const std::string& event, int64_t from, int64_t to) const {
    Names frames;
    for (int64_t f = from; f <= to; ++f) {
      for (const auto& name : log->at(f)) {
        if (name == event) frames.push_back(std::to_string(f));
      }
    }
    return frames;
  }

  platform::SceneObject* ball = nullptr;
  platform::SceneObject* twinA = nullptr;
  platform::SceneObject* twinB = nullptr;
  InputManager* manager = nullptr;
  EventLog* log = nullptr;
  // Declared last so that the lambda it runs fills in the pointers above after their own
  // initialisers, and not before.
  TestApp test;
};

TEST_F(PointerTest, AQuickClickIsDownHeldUpAndNeverADrag) {
  input().setPointer(kBall);
  input().pressButton(0);
  const int64_t down = frame();
  frame();
  frame();
  input().releaseButton(0);
  const int64_t up = frame();
  EXPECT_EQ(log->at(down), Names{"TapDown"});
  EXPECT_EQ(log->at(down + 1), Names{"Tap"});
  EXPECT_EQ(log->at(down + 2), Names{"Tap"});
  EXPECT_EQ(log->at(up), Names{"TapUp"});
  EXPECT_TRUE(log->named("Drag").empty());
  for (const auto& r : log->received) {
    EXPECT_EQ(r.args.sender.get(), ball) << r.event;
    // The ray goes straight down through the centre of a ball of radius 1, so it enters at y = 1.
    EXPECT_NEAR(glm::distance(r.args.hitPoint, Vec3{5.0f, 1.0f, 0.0f}), 0.0f, 1e-3f) << "the top of the ball";
    EXPECT_EQ(r.args.pinchDistance, 0.0f);
    EXPECT_EQ(r.args.deltaPosition, Vec3{0.0f});
  }
  // This value stands for no press being timed; the release has to put it back.
  EXPECT_EQ(manager->timeStartedTouching, platform::kFloatMax);
}

TEST_F(PointerTest, HoldingStillDragsEveryFrameAfterAFifthOfASecondWithoutMovement) {
  input().setPointer(kBall);
  input().pressButton(0);
  const int64_t down = frame();
  // With the press that makes 60 frames with the button down, far more than the 12 or so a drag
  // needs to begin.
  for (int i = 0; i < 59; ++i) frame();  // one second held
  input().releaseButton(0);
  const int64_t up = frame();
  frame();

  const auto drags = log->named("Drag");
  ASSERT_FALSE(drags.empty());
  // At 60 frames per second 0.2 s have passed 12 frames after the press.
  EXPECT_GE(drags.front()->frame, down + 12);
  // One frame of leeway: 12 frames of 1/60 s come to exactly 0.2 s, so rounding can decide whether
  // the limit is passed in that frame or the next.
  EXPECT_LE(drags.front()->frame, down + 13);
  EXPECT_EQ(drags.back()->frame, up - 1) << "no drag in the frame of the release";
  // Shows there is no gap. With the press in frame 1 and the release in frame 61, a first drag in
  // frame 13 means 48 drags, one in each frame from 13 to 60.
  EXPECT_EQ(static_cast<int64_t>(drags.size()), up - drags.front()->frame);
  for (const Received* drag : drags) EXPECT_EQ(drag->args.deltaPosition, Vec3{0.0f});
  EXPECT_EQ(log->at(up), Names{"TapUp"});
}

TEST_F(PointerTest, ADragCarriesThePointerMovementSinceTheLastFrame) {
  input().setPointer(kBall);
  input().pressButton(0);
  frame();
  // Fourteen frames get past the delay, so the move that follows falls inside a running drag.
  for (int i = 0; i < 14; ++i) frame();
  input().setPointer(kBall + Vec2{7.0f, -3.0f});
  const int64_t moved = frame();
  // The pointer rests in this frame, so the movement falls back to zero: it is measured from frame
  // to frame, not from the press.
  const int64_t still = frame();
  const auto drags = log->named("Drag");
  ASSERT_GE(drags.size(), 2u);
  EXPECT_EQ(drags[drags.size() - 2]->frame, moved);
  EXPECT_EQ(drags[drags.size() - 2]->args.deltaPosition, (Vec3{7.0f, -3.0f, 0.0f}));
  EXPECT_EQ(drags.back()->frame, still);
  EXPECT_EQ(drags.back()->args.deltaPosition, Vec3{0.0f});
}

TEST_F(PointerTest, DownAndUpInOneFrameRaiseOnlyTheDown) {
  input().setPointer(kBall);
  input().pressButton(0);
  input().releaseButton(0);
  const int64_t both = frame();
  // Another frame, to show that the release isn't delivered late.
  frame();
  EXPECT_EQ(log->at(both), Names{"TapDown"});
  EXPECT_EQ(log->received.size(), 1u);
  EXPECT_EQ(manager->timeStartedTouching, platform::kFloatMax);
}

TEST_F(PointerTest, TwoFingersPinchAfterAFifthOfASecondAndEndWhenEitherLifts) {
  for (const int lifted : {1, 0}) {
    SCOPED_TRACE("finger " + std::to_string(lifted) + " lifted");
    // The wait below ends at the first event received, so whatever the pass before left behind has
    // to go.
    log->received.clear();
    input().setTouch(0, {500.0f, 300.0f});
    input().setTouch(1, {560.0f, 380.0f});  // 100 pixels apart
    const int64_t touched = frame();
    // Runs frames until something is raised, giving up after 30. Two resting fingers raise no
    // taps, so the first events are those of the pinch.
    int64_t pinched = touched;
    while (log->received.empty() && pinched < touched + 30) pinched = frame();
    EXPECT_GE(pinched, touched + 12);
    EXPECT_LE(pinched, touched + 13);
    EXPECT_EQ(log->at(pinched), (Names{"PinchDown", "Pinch"}));
    ASSERT_EQ(log->named("Pinch").size(), 1u);
    EXPECT_FLOAT_EQ(log->named("Pinch")[0]->args.pinchDistance, 100.0f);
    EXPECT_EQ(log->named("PinchDown")[0]->args.pinchDistance, 0.0f);

    // While pinching nothing else is raised, whatever the buttons do.
    input().pressButton(1);
    // Now 120 pixels apart in x and 160 in y, which makes 200; the first position gave 60 and 80,
    // so 100.
    input().setTouch(1, {620.0f, 460.0f});
    const int64_t wider = frame();
    EXPECT_EQ(log->at(wider), Names{"Pinch"});
    EXPECT_FLOAT_EQ(log->named("Pinch").back()->args.pinchDistance, 200.0f);
    EXPECT_EQ(log->at(frame()), Names{"Pinch"});
    input().releaseButton(1);
    EXPECT_EQ(log->at(frame()), Names{"Pinch"});

    input().removeTouch(lifted);
    const int64_t ended = frame();
    const Names last = log->at(ended);
    ASSERT_FALSE(last.empty());
    // The end of the pinch has to come first. The finger still down may raise events of its own in
    // the same frame, so the rest of the list is left open.
    EXPECT_EQ(last.front(), "PinchUp");
    EXPECT_EQ(std::count(last.begin(), last.end(), "Pinch"), 0);
    EXPECT_FALSE(manager->IsPinching());
    // Lifts the other finger and runs two frames, so that the next pass starts with nothing
    // touched.
    input().removeTouch(1 - lifted);
    frame();
    frame();
  }
}

TEST_F(PointerTest, TheRightButtonIsDownHeldUpAndNeverADrag) {
  input().setPointer(kTwins);
  input().pressButton(1);
  const int64_t down = frame();
  // Half a second, well past the point where the left button would have started to drag.
  for (int i = 0; i < 30; ++i) frame();
  input().releaseButton(1);
  const int64_t up = frame();
  EXPECT_EQ(log->at(down), Names{"RightTapDown"});
  // The frames of the press and the release raise their own events instead, so just the 30 frames
  // in between count.
  EXPECT_EQ(named("RightTap", down, up).size(), 30u);
  EXPECT_EQ(log->at(up), Names{"RightTapUp"});
  EXPECT_TRUE(log->named("Drag").empty());
  EXPECT_TRUE(log->named("Tap").empty());
}

TEST_F(PointerTest, NothingUnderThePointerGivesNoSenderAndAZeroPoint) {
  input().setPointer(kOutside);
  input().pressButton(0);
  frame();
  // A press over empty space is still reported; it merely has no sender.
  ASSERT_EQ(log->received.size(), 1u);
  EXPECT_EQ(log->received[0].args.sender.get(), nullptr);
  EXPECT_EQ(log->received[0].args.hitPoint, Vec3{0.0f});

  platform::RaycastHit hit;
  // Filled with other values first, so that the zero point below shows a real reset and not the
  // initial state.
  hit.point = {1.0f, 2.0f, 3.0f};
  EXPECT_EQ(manager->getFirstTouchedObject(hit, {kOutside.x, kOutside.y, 0.0f}), nullptr);
  EXPECT_EQ(hit.point, Vec3{0.0f}) << "the hit is cleared";
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_EQ(hit.gameObject(), nullptr);
}

TEST_F(PointerTest, TheNearestHitWinsAndTiesGoToTheFirstListed) {
  platform::RaycastHit hit;
  const Vec3 twins{kTwins.x, kTwins.y, 0.0f};
  // The two distances are equal, and the twin created first wins.
  EXPECT_EQ(manager->getFirstTouchedObject(hit, twins), &twinA->transform());
  EXPECT_EQ(hit.gameObject(), twinA);
  EXPECT_NE(manager->getFirstTouchedObject(hit, twins), &twinB->transform());

  const Vec3 onBall{kBall.x, kBall.y, 0.0f};
  // The ray reaches the ball at y = 1 before it would reach the ground at y = 0.
  EXPECT_EQ(manager->getFirstTouchedObject(hit, onBall), &ball->transform()) << "nearer than the ground below it";
  // Naming the layers restricts the query to them.
  platform::Transform* ground = manager->getFirstTouchedObject(hit, onBall, std::vector<std::string>{"Touchable"});
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->gameObject().name(), "ground");
  // With the ball's layer left out, the ray passes through it and meets the ground beneath its
  // centre.
  EXPECT_NEAR(glm::distance(hit.point, Vec3{5.0f, 0.0f, 0.0f}), 0.0f, 1e-3f);
  // An empty list means no layers at all; it does not fall back on the manager's own layers.
  EXPECT_EQ(manager->getFirstTouchedObject(hit, onBall, std::vector<std::string>{}), nullptr);
}

}  // namespace
