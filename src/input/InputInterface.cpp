// Modes and views, the spawn gesture, following and selection, panning and zoom.
#include "input/InputInterface.hpp"

#include "appearance/ArrowController.hpp"
#include "appearance/WorldSkin.hpp"
#include "foundation/EventManager.hpp"
#include "foundation/ObjectData.hpp"
#include "input/FollowObjectBehaviour.hpp"
#include "input/InputManager.hpp"
#include "input/ViewCamera.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "platform/math/FloatText.hpp"
#include "platform/ui/EventSystem.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/UndoManager.hpp"
#include "ui/AnimatedPanelsManager.hpp"
#include "ui/ObjectDataPanel.hpp"
#include "ui/SandboxPopUp.hpp"
#include "ui/TextField.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace accretion {

using platform::Vec3;

namespace {

// onUpdate looks only at the sign of the wheel, so these are whole steps per frame with wheel
// motion: this one in units of orbit distance, the next in units of the map camera's orthographic
// size.
constexpr float kWheelOrbitStep = 10.0f;
constexpr float kWheelZoomStep = 20.0f;
constexpr float kFrameOf60 = 0.016666668f;  // the pinch factors assume 60 frames per second

// An empty reference and a panel without an Animator both come back as nullptr, and the callers
// pass the result straight on to OpenPanel.
platform::Animator* animatorOf(const platform::Ref<platform::SceneObject>& object) {
  platform::SceneObject* panel = object.get();
  return panel ? panel->getComponent<platform::Animator>() : nullptr;
}

}  // namespace

// ---- Lifecycle ----

// The input manager's events this controller handles, each with its handler:
// one table serves subscribing and unsubscribing, so the two cannot drift apart.
struct PointerBinding {
  // A pointer to a data member, not to an event object, so the constexpr table can be applied to
  // whichever InputManager instance is found at run time.
  InputManager::PointerEvent InputManager::*event;
  void (InputInterface::*handler)(const InputArgs*);
};
constexpr PointerBinding kPointerBindings[] = {
    {&InputManager::OnRightTapUp, &InputInterface::HandleOnRightTapUp},
    {&InputManager::OnRightTap, &InputInterface::HandleOnRightTap},
    {&InputManager::OnRightTapDown, &InputInterface::HandleOnRightTapDown},
    {&InputManager::OnPinchDown, &InputInterface::HandleOnPinchDown},
    {&InputManager::OnPinch, &InputInterface::HandleOnPinch},
    {&InputManager::OnPinchUp, &InputInterface::HandleOnPinchUp},
};

// Subscribes before setting any state, because the setters below can raise events that this
// controller handles itself. SetViewState opens the panel of the mode then in force; SetInputMode
// comes after it, so the pencils panel is the last one asked for.
void InputInterface::onCreate() {
  if (InputManager* input = InputManager::Instance()) {
    for (const auto& binding : kPointerBindings) (input->*binding.event).add(*this, binding.handler);
  }
  EventManager::OnFusedObjects.add(*this, &InputInterface::HandleOnFusedObjects);
  EventManager::OnDestroyedObject.add(*this, &InputInterface::HandleOnDestroyedObject);
  EventManager::OnDestroyedAll.add(*this, &InputInterface::HandleOnDestroyedAll);
  EventManager::OnFollowObject.add(*this, &InputInterface::HandleOnFollowObject);
  EventManager::OnUpdateCounter.add(*this, &InputInterface::HandleOnUpdateCounter);
  SetCameraState(CameraMode::FreeCamera);
  SetViewState(ViewMode::Edit);
  SetInputMode(InputMode::EditControl);
  // DrawingVector reads the arrow's active flag as "a gesture is under way", so the arrow has to
  // start out hidden.
  if (ArrowController* arrow = arrowController.get()) arrow->gameObject().setActive(false);
}

void InputInterface::onStart() {
  // The registry may have made the start-up system already.
  GravityManager* registry = GravityManager::Instance();
  // The arrows step from one body to the next, so they show only when there are at least two.
  SetActiveArrows(registry && registry->objects.size() > 1);
  // Passes through the clamp in SetZoom: the starting size is 100 or, if that lies outside the
  // range, the nearer of minZoom and maxZoom.
  SetZoom(100.0f);
}

// Mirrors onCreate. The EventManager lists are static and outlast this component, so each handler
// added there has to be taken off here; a new subscription needs its line in both methods.
void InputInterface::onDestroy() {
  if (InputManager* input = InputManager::Instance()) {
    for (const auto& binding : kPointerBindings) (input->*binding.event).remove(*this, binding.handler);
  }
  EventManager::OnFusedObjects.remove(*this, &InputInterface::HandleOnFusedObjects);
  EventManager::OnDestroyedObject.remove(*this, &InputInterface::HandleOnDestroyedObject);
  EventManager::OnDestroyedAll.remove(*this, &InputInterface::HandleOnDestroyedAll);
  EventManager::OnFollowObject.remove(*this, &InputInterface::HandleOnFollowObject);
  EventManager::OnUpdateCounter.remove(*this, &InputInterface::HandleOnUpdateCounter);
}

void InputInterface::onUpdate() {
  const platform::Input& input = app().input();
  // Escape backs out of what is open first, so a slip while typing a name or
  // reading a popup does not end the sandbox; with nothing open it quits.
  if (input.getKeyDown(platform::Key::Escape) && !closeWhatIsOpen()) app().quit();
  float wheel = input.getAxis("Mouse ScrollWheel");
  // A turn over a strip, the list or the zoom slider is theirs; the world gets the rest.
  if (wheel != 0.0f && wheelTakenByInterface()) wheel = 0.0f;
  // The same wheel drives two cameras: the orbit distance in View, the map zoom otherwise. A
  // positive turn shortens the distance or shrinks the visible size. The slider is moved after the
  // camera, so it shows the value that the camera really took.
  if (viewState == ViewMode::View) {
    if (ViewCamera* orbit = viewCamera.get()) {
      if (wheel > 0.0f) {
        orbit->AddViewDistance(-kWheelOrbitStep);
        updateSliderFromOrbit();
      } else if (wheel < 0.0f) {
        orbit->AddViewDistance(kWheelOrbitStep);
        updateSliderFromOrbit();
      }
    }
  } else {
    if (wheel > 0.0f) {
      ZoomIn();
    } else if (wheel < 0.0f) {
      ZoomOut();
    }
    // Delete undoes the latest action and does not look at the followed body; DestroyFollowed is
    // the command for that one. It works only outside View and with no popup open.
    if (input.getKeyDown(platform::Key::Delete) && !popupOpen()) DestroyLast();
  }
}

platform::Transform* InputInterface::FollowedObject() const { return followedObject.get(); }

platform::Vec3 InputInterface::pointerPosition() const { return app().input().mousePosition(); }

// A popup that is not assigned counts as closed. Delete, the right-button handlers and the pinch
// handlers ask this before they touch the world.
bool InputInterface::popupOpen() const {
  const platform::SceneObject* settings = settingsPopUp.get();
  const platform::SceneObject* about = aboutPopUp.get();
  const platform::SceneObject* sandbox = sandboxPopUp.get();
  return (settings && settings->activeSelf()) || (about && about->activeSelf()) || (sandbox && sandbox->activeSelf());
}

// Closes at most one thing per call and returns true if something was open, which keeps onUpdate
// from quitting. The order is the rename field, the sandbox popup, the settings, then the about
// box; with settings and about both open, it takes two presses to close them and a third to quit.
bool InputInterface::closeWhatIsOpen() {
  if (TextField* field = renameField.get(); field && field->enabled()) {
    field->EndInput();
    return true;
  }
  if (platform::SceneObject* popup = sandboxPopUp.get(); popup && popup->activeSelf()) {
    SandboxPopUp* sandbox = popup->getComponent<SandboxPopUp>();
    TextField* name = sandbox ? sandbox->nameField.get() : nullptr;
    // Typing ends before the popup closes: with the name field in use, the first Escape only ends
    // the input and the next one toggles the popup.
    if (name && name->enabled()) {
      name->EndInput();
    } else if (sandbox) {
      sandbox->Toggle();
    }
    return true;
  }
  if (platform::SceneObject* popup = settingsPopUp.get(); popup && popup->activeSelf()) {
    ToggleSettingsPopup();
    return true;
  }
  if (platform::SceneObject* popup = aboutPopUp.get(); popup && popup->activeSelf()) {
    ToggleAboutPopup();
    return true;
  }
  return false;
}

bool InputInterface::wheelTakenByInterface() {
  // Looked up on first use and kept; while the reference is empty the search is repeated at the
  // next wheel turn. With no event system the answer is false and the world gets the wheel.
  if (!m_events) m_events = scene().findObjectOfType<platform::EventSystem>();
  platform::EventSystem* events = m_events.get();
  const Vec3 pointer = pointerPosition();
  return events && events->takesWheel({pointer.x, pointer.y});
}

// ---- Commands ----

void InputInterface::ToggleInputModes() {
  SetInputMode(_inputMode == InputMode::CameraControl ? InputMode::EditControl : InputMode::CameraControl);
}

void InputInterface::SetInputModeAsEdit() {
  SetInputMode(InputMode::EditControl);
  app().analytics().customEvent("SetInputModeAsEdit");
}

void InputInterface::SetInputModeAsCamera() {
  SetInputMode(InputMode::CameraControl);
  app().analytics().customEvent("SetInputModeAsFreeCamera");
}

void InputInterface::ToggleViewCameraFullScreen() {
  SetViewState(viewState == ViewMode::View ? ViewMode::Edit : ViewMode::View);
}

void InputInterface::ToggleSettingsPopup() {
  // The settings popup goes through its own panel manager, which opens it by its Animator, whereas
  // the about box is simply switched on and off.
  if (AnimatedPanelsManager* manager = settingsAnimatedPanelManager.get()) {
    platform::SceneObject* popup = settingsPopUp.get();
    if (popup && popup->activeSelf()) {
      manager->CloseCurrent();
    } else {
      manager->OpenPanel(animatorOf(settingsPopUp));
    }
  }
  app().analytics().customEvent("ToggleSettingsPopup");
}

void InputInterface::ToggleAboutPopup() {
  if (platform::SceneObject* popup = aboutPopUp.get()) popup->setActive(!popup->activeSelf());
  app().analytics().customEvent("ToggleAboutPopup");
}

void InputInterface::GoToInfoUrl() {
  app().openUrl(infoVideoUrl);
  app().analytics().customEvent("GoToInfoUrl");
}

void InputInterface::ClearAll() {
  // Freeing the camera first disables the follower before the registry clears its bodies. The
  // selection itself is dropped in HandleOnDestroyedAll.
  SetCameraState(CameraMode::FreeCamera);
  if (GravityManager* registry = GravityManager::Instance()) registry->ClearAll();
  app().analytics().customEvent("ClearAll");
}

void InputInterface::DestroyLast() {
  // What disappears is up to the UndoManager's record of the last action, not to the selection.
  UndoManager::Instance().UndoLastAction();
  app().analytics().customEvent("DestroyLast");
}

void InputInterface::SelectPencil(Pencils pencil) {
  if (GravityManager* registry = GravityManager::Instance()) registry->SetPencil(pencil);
}

// nullptr is passed on as well; UnFollowObject uses that to take the target away.
void InputInterface::AssignViewCameraTo(platform::Transform* target) {
  if (ViewCamera* orbit = viewCamera.get()) orbit->AssignTarget(target);
}

// ---- States ----

void InputInterface::SetInputMode(InputMode next) {
  // The panel and the background are set on every call, even when the mode stays the same, so a
  // call can also serve to bring the panel back. Only the event depends on a real change.
  const InputMode previous = _inputMode;
  _inputMode = next;
  AnimatedPanelsManager* manager = animatedPanelsManager.get();
  platform::Camera* grid = gridCamera.get();
  if (next == InputMode::CameraControl) {
    if (manager) manager->OpenPanel(animatorOf(cameraPanel));
    if (grid) grid->backgroundColor = camModeBackgroundColor;
  } else {
    if (manager) manager->OpenPanel(animatorOf(pencilsPanel));
    if (grid) grid->backgroundColor = editModeBackgroundColor;
  }
  // Raised last: the bus is synchronous, so handlers already find the new mode, panel request and
  // background colour in place. The record is nullptr, so they must not read from it.
  if (next != previous) EventManager::TriggerOnChangeInputMode(nullptr);
}

void InputInterface::SetViewState(ViewMode next) {
  if (next == ViewMode::View) {
    // Set before PlaceViewCameras, which reads viewState to decide which camera fills the screen.
    viewState = ViewMode::View;
    PlaceViewCameras();
    if (AnimatedPanelsManager* manager = animatedPanelsManager.get()) manager->CloseCurrent();
    GravityManager* registry = GravityManager::Instance();
    // The orbit camera needs something to look at. If nothing is followed, the registry's largest
    // body is chosen, and FollowObject hands it to the orbit camera through the OnFollowObject
    // event. An existing selection is kept.
    if (!FollowedObject() && registry && !registry->objects.empty()) {
      if (GravityForce* largest = registry->getLargestObject()) FollowObject(&largest->transform());
    }
    app().analytics().customEvent("Enable 3D View Mode");
  } else if (next == ViewMode::Edit) {
    viewState = ViewMode::Edit;
    PlaceViewCameras();
    // Entering View closed the tool panel, so the one that belongs to the current input mode is
    // opened again.
    if (AnimatedPanelsManager* manager = animatedPanelsManager.get()) {
      manager->OpenPanel(animatorOf(_inputMode == InputMode::CameraControl ? cameraPanel : pencilsPanel));
    }
    app().analytics().customEvent("Enable Editor Mode");
  }
}

// Swaps the full-screen picture and the thumbnail. World and grid cameras share one rectangle and
// must change together. In both layouts the thumbnail has the greater depth and the world lies
// above the grid: in Edit grid -6, world -5, orbit 10; in View orbit -5, grid -2, world 0. Keep
// that order when changing a number.
void InputInterface::PlaceViewCameras() {
  platform::Camera* orbit = viewCamera && viewCamera->myCamera ? viewCamera->myCamera.get() : nullptr;
  platform::Camera* world = mainCamera.get();
  platform::Camera* grid = gridCamera.get();
  const platform::Rect full{0.0f, 0.0f, 1.0f, 1.0f};
  const platform::Rect thumbnail = getThumbnailCameraSize(thumbnailHeight(), kThumbnailAspect);
  const bool view = viewState == ViewMode::View;
  if (orbit) {
    orbit->rect = view ? full : thumbnail;
    orbit->depth = view ? -5.0f : 10.0f;
  }
  if (world) {
    world->rect = view ? thumbnail : full;
    world->depth = view ? 0.0f : -5.0f;
  }
  if (grid) {
    grid->rect = view ? thumbnail : full;
    grid->depth = view ? -2.0f : -6.0f;
  }
}

// The thumbnail's height as a fraction of the screen height. On an upright screen it is capped so
// that the width, height * h * aspect / width, comes to at most kUprightThumbnailWidth of the
// screen. At 1080 x 1920 the cap is kUprightThumbnailWidth * 0.5625 / kThumbnailAspect. A height
// of zero returns before the division.
float InputInterface::thumbnailHeight() const {
  const float width = static_cast<float>(app().screenWidth());
  const float height = static_cast<float>(app().screenHeight());
  if (height <= width || height <= 0.0f) return heightPercentage;
  return std::min(heightPercentage, kUprightThumbnailWidth * width / (height * kThumbnailAspect));
}

// Going to FreeCamera only stops the follower; followedObject stays set, so the body remains
// selected while the user pans. FollowingObject is merely recorded here, since the actual linking
// happens through FollowObject.
void InputInterface::SetCameraState(CameraMode next) {
  cameraState = next;
  if (next != CameraMode::FreeCamera) return;
  if (FollowObjectBehaviour* follower = FollowObjectBehaviour::Instance()) {
    if (follower->getFollowedObject()) follower->Disable();
  }
}

// Turns a height fraction and a pixel aspect into a rectangle in screen fractions, flush with the
// far end of both axes. With h = 0.25 and a = 1.5 on 1600 x 800, w is 800 * 0.25 * 1.5 / 1600 =
// 0.1875, giving x = 0.8125 and y = 0.75: 300 x 200 pixels.
platform::Rect InputInterface::getThumbnailCameraSize(float h, float a) {
  const float width = static_cast<float>(app().screenWidth());
  const float height = static_cast<float>(app().screenHeight());
  const float w = (height * h * a) / width;
  const platform::Rect rectangle{1.0f - w, 1.0f - h, w, h};
  char text[96];
  std::snprintf(text, sizeof(text), "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", rectangle.x, rectangle.y,
                rectangle.width, rectangle.height);
  app().log().info(text);
  return rectangle;
}

// ---- The spawn gesture ----

void InputInterface::HandleOnBeginDrag(const platform::PointerEventData& data) {
  InputManager* input = InputManager::Instance();
  // The right button pans through its own handlers and a pinch zooms, so neither may also start a
  // pan or a vector here. HandleOnDrag and HandleOnEndDrag repeat the test because a pinch can
  // begin halfway through a drag.
  if (app().input().getMouseButtonDown(1) || (input && input->IsPinching()) || viewState != ViewMode::Edit) return;
  if (_inputMode == InputMode::CameraControl) {
    StartDraggingCamera();
  } else {
    // Uses the position of the press and not the present pointer, so the vector begins where the
    // user first touched.
    StartDraggingVector(data.pressPosition);
  }
}

void InputInterface::HandleOnDrag(const platform::PointerEventData&) {
  InputManager* input = InputManager::Instance();
  if (app().input().getMouseButton(1) || (input && input->IsPinching()) || viewState != ViewMode::Edit) return;
  if (_inputMode == InputMode::CameraControl) {
    DragCamera();
    return;
  }
  platform::Camera* camera = uiCamera.get();
  ArrowController* arrow = arrowController.get();
  if (!camera || !arrow || m_drawingWithoutTool) return;
  // Both ends are converted anew from screen positions with the interface camera. This is only the
  // drawing; the spawn point and vector in the world come from the ray hits in releaseArgs.
  arrow->SetVector(camera->screenToWorldPoint({screenInitialPosition.x, screenInitialPosition.y, 0.0f}),
                   camera->screenToWorldPoint(pointerPosition()));
  arrow->gameObject().setActive(true);
}

void InputInterface::HandleOnEndDrag(const platform::PointerEventData&) {
  InputManager* input = InputManager::Instance();
  if (app().input().getMouseButtonUp(1) || (input && input->IsPinching())) return;
  if (viewState != ViewMode::Edit) return;
  if (_inputMode == InputMode::CameraControl) {
    if (!input) return;
    platform::RaycastHit hit;
    input->getFirstTouchedObject(hit, pointerPosition());
    // In camera mode the end of a drag is also a pick. Hitting nothing leaves the selection alone,
    // while hitting an object that is not a body clears it through SelectWorld.
    if (platform::SceneObject* object = hit.gameObject()) SelectWorld(object);
  } else {
    EndDraggingVector();
  }
}

void InputInterface::StartDraggingVector(platform::Vec2 start) {
  screenInitialPosition = start;
  // With no tool the release creates nothing: say what is missing instead of drawing.
  GravityManager* registry = GravityManager::Instance();
  // Decided once at the start and kept until the release, so HandleOnDrag does not bring the arrow
  // up halfway. Without a registry the flag stays false and the arrow is drawn.
  m_drawingWithoutTool = registry && registry->currentPencil == Pencils::None;
  if (platform::SceneObject* hint = noToolHint.get()) hint->setActive(m_drawingWithoutTool);
  if (m_drawingWithoutTool) return;
  ArrowController* arrow = arrowController.get();
  if (platform::Camera* camera = uiCamera.get(); camera && arrow) {
    // A vector of zero length replaces the one left from the last gesture before the arrow becomes
    // visible.
    const Vec3 point = camera->screenToWorldPoint({start.x, start.y, 0.0f});
    arrow->SetVector(point, point);
  }
  if (arrow) arrow->gameObject().setActive(true);
}

// Finishes the gesture in one of three ways: it publishes the vector, selects the body on which
// the gesture began, or does nothing when there is no input manager. It also runs for a drag
// without a tool, so a body can still be picked that way. The arrow is hidden first, so
// DrawingVector is already false when the handlers run.
void InputInterface::EndDraggingVector() {
  if (ArrowController* arrow = arrowController.get()) arrow->gameObject().setActive(false);
  if (platform::SceneObject* hint = noToolHint.get()) hint->setActive(false);
  m_drawingWithoutTool = false;
  EventArgs args;
  platform::Transform* body = nullptr;
  if (!releaseArgs(args, &body)) {
    if (!body) return;
    app().log().info("hit object " + body->gameObject().name() + ". we cant instantiate here");
    // Starting on a body means selecting it: it is followed, and the switch to camera control
    // makes the next drag pan instead of drawing another vector.
    FollowObject(body);
    SetCameraState(CameraMode::FollowingObject);
    SetInputMode(InputMode::CameraControl);
    return;
  }
  currentVector = args.direction;
  // The record lives on this stack frame and the raise is synchronous, so the pointer holds only
  // during the call; a handler that needs the data later must copy it. Once the raise returns, the
  // handlers have run and the registry's count can be read for the arrows.
  EventManager::TriggerOnVectorUp(&args);
  GravityManager* registry = GravityManager::Instance();
  SetActiveArrows(registry && registry->objects.size() > 1);
}

// The arrow's active flag is the only record of the gesture, which is why each way of ending it
// has to hide the arrow.
bool InputInterface::DrawingVector() const {
  const ArrowController* arrow = arrowController.get();
  return arrow && arrow->gameObject().activeSelf();
}

// Works out what a release at this moment would publish, without changing any state of the
// controller. A body under the starting point refuses the spawn, and `out` is then left untouched.
bool InputInterface::releaseArgs(EventArgs& out, platform::Transform** bodyAtStart) {
  // Made once: the gesture is asked every frame while it is drawn.
  static const std::optional<std::vector<std::string>> kBodies{{"Massive Objects"}};
  // Kept apart from the body layer: both ends of the vector are measured on the touchable surface,
  // so a body under the pointer at the end does not block the gesture.
  static const std::optional<std::vector<std::string>> kSurface{{"Touchable"}};
  // Cleared before the first return, so after a false result the caller can tell "began on a body"
  // from "no input manager".
  if (bodyAtStart) *bodyAtStart = nullptr;
  InputManager* input = InputManager::Instance();
  if (!input) return false;
  const Vec3 start{screenInitialPosition.x, screenInitialPosition.y, 0.0f};
  platform::RaycastHit bodyHit;
  if (platform::Transform* body = input->getFirstTouchedObject(bodyHit, start, kBodies)) {
    if (bodyAtStart) *bodyAtStart = body;
    return false;
  }
  platform::RaycastHit endHit;
  input->getFirstTouchedObject(endHit, pointerPosition(), kSurface);
  platform::RaycastHit startHit;
  input->getFirstTouchedObject(startHit, start, kSurface);
  out = EventArgs{};
  out.sender = gameObject();
  // Height comes from worldArea and not from the hit, and the direction has no vertical part, so
  // spawns stay in one plane. A start hit at x 10, z 5 and an end hit at x 13, z 1 give the
  // direction (3, 0, -4).
  out.initialPosition = {startHit.point.x, worldArea ? worldArea->position().y : 0.0f, startHit.point.z};
  out.screenInitialPosition = screenInitialPosition;
  out.direction = {endHit.point.x - startHit.point.x, 0.0f, endHit.point.z - startHit.point.z};
  return true;
}

void InputInterface::SetActiveArrows(bool active) {
  if (platform::SceneObject* left = leftArrow.get()) left->setActive(active);
  if (platform::SceneObject* right = rightArrow.get()) right->setActive(active);
}

// ---- Following and selection ----

void InputInterface::FollowObject(platform::Transform* transform) {
  if (!transform) app().log().error("following object null");
  // Stored before the raise, because the event carries only a flag and HandleOnFollowObject reads
  // the body from here.
  followedObject = transform;
  cameraState = CameraMode::FollowingObject;
  EventManager::TriggerOnFollowObject(true);
}

// Does the linking for every follow: orbit camera, map follower, info panel and delete button.
// False is ignored because UnFollowObject has undone its part before raising it.
void InputInterface::HandleOnFollowObject(bool follow) {
  if (!follow) return;
  platform::Transform* followed = FollowedObject();
  AssignViewCameraTo(followed);
  if (FollowObjectBehaviour* follower = FollowObjectBehaviour::Instance()) follower->Init(followed);
  SetupDisplayInfo(followed);
  if (platform::SceneObject* button = deleteSelectedButton.get()) button->setActive(true);
}

void InputInterface::UnFollowObject() {
  // Emptied first, so handlers of the event raised below no longer find a followed body.
  followedObject.reset();
  AssignViewCameraTo(nullptr);
  if (FollowObjectBehaviour* follower = FollowObjectBehaviour::Instance()) follower->Disable();
  if (platform::SceneObject* button = deleteSelectedButton.get()) button->setActive(false);
  EventManager::TriggerOnFollowObject(false);
}

// A GravityForce is what marks an object as a body. Anything else, nullptr included, means the
// user picked empty space and ends the following.
void InputInterface::SelectWorld(platform::SceneObject* object) {
  if (object && object->getComponent<GravityForce>()) {
    RightClickOnWorld(object);
  } else {
    UnFollowObject();
  }
}

void InputInterface::RightClickOnWorld(platform::SceneObject* object) {
  if (object) FollowObject(&object->transform());
}

// Missing parts give an empty category or a mass of 0 instead of failing. One unit of mass stands
// for 1E+26 Kg, the exponent being plain text after the number, and one unit of scale for 20000
// Km, so a scale of 0.5 reads as 10000 Km.
std::string InputInterface::infoText(platform::SceneObject& body) {
  const GravityForce* gravity = body.getComponent<GravityForce>();
  const WorldSkin* skin = gravity ? gravity->skin.get() : nullptr;
  const platform::Rigidbody* rigidbody = gravity ? gravity->myRigidbody.get() : nullptr;
  return "Category: " + (skin ? skin->getTierName() : std::string()) + "\nMass: " +
         platform::defaultFloatText(rigidbody ? rigidbody->mass() : 0.0f) + "E+26 Kg\nDiameter: " +
         platform::defaultFloatText(body.transform().localScale().x * 20000.0f) + " Km";
}

void InputInterface::SetupDisplayInfo(platform::Transform* transform) {
  ObjectDataPanel* panel = ObjectDataPanel::Instance();
  if (!panel) return;
  if (!transform) {
    panel->ClearData();
    return;
  }
  const ObjectData* data = transform->gameObject().getComponent<ObjectData>();
  // The panel receives finished strings, so it does not follow later changes of the body by
  // itself; HandleOnFusedObjects calls this again for that reason. A body without ObjectData shows
  // an empty name.
  panel->ShowData(data ? data->name : std::string(), infoText(transform->gameObject()));
}

void InputInterface::SelectNextObject() { selectNeighbour(true); }

void InputInterface::SelectPreviousObject() { selectNeighbour(false); }

void InputInterface::selectNeighbour(bool forward) {
  GravityManager* registry = GravityManager::Instance();
  platform::Transform* followed = FollowedObject();
  if (!registry || registry->objects.size() < 2 || !followed) return;
  GravityForce* current = followed->gameObject().getComponent<GravityForce>();
  if (!current) return;
  const auto& list = registry->objects;
  const int count = static_cast<int>(list.size());
  // Stays -1 if the followed body is not in the list; going forward then yields the first entry
  // and going back the last. With three bodies, forward from 2 gives 0 and back from 0 gives 2.
  int index = -1;
  for (int i = 0; i < count; ++i) {
    if (list[static_cast<size_t>(i)] == current) index = i;
  }
  // Both directions wrap around the ends of the registry's list.
  const int neighbour = forward ? (index >= count - 1 ? 0 : index + 1) : (index <= 0 ? count - 1 : index - 1);
  if (GravityForce* body = list[static_cast<size_t>(neighbour)].get()) SelectWorld(&body->gameObject());
}

// Leaves followedObject alone: the selection is dropped in HandleOnDestroyedObject when the event
// names this body.
void InputInterface::DestroyFollowed() {
  platform::Transform* followed = FollowedObject();
  GravityForce* body = followed ? followed->gameObject().getComponent<GravityForce>() : nullptr;
  if (body) {
    if (GravityManager* registry = GravityManager::Instance()) registry->DeleteObject(body, false);
  }
  app().analytics().customEvent("Destroy Selected Object");
}

void InputInterface::HandleOnDestroyedObject(const EventArgs* args) {
  platform::Transform* followed = FollowedObject();
  // Only the loss of the followed body matters here, compared by the address of its transform. For
  // other bodies HandleOnUpdateCounter refreshes the arrows.
  if (!args || !args->sender || !followed || &args->sender->transform() != followed) return;
  UnFollowObject();
  GravityManager* registry = GravityManager::Instance();
  SetActiveArrows(registry && registry->objects.size() > 1);
}

void InputInterface::HandleOnDestroyedAll() {
  UnFollowObject();
  SetActiveArrows(false);
}

// Ignores the record and reads the registry itself, so publishing with nullptr is fine.
void InputInterface::HandleOnUpdateCounter(const EventArgs*) {
  GravityManager* registry = GravityManager::Instance();
  SetActiveArrows(registry && registry->objects.size() > 1);
}

void InputInterface::HandleOnFusedObjects(const EventArgs* args) {
  if (!args || !args->sender) return;
  platform::Transform* followed = FollowedObject();
  // The panel's mass, diameter and category are a snapshot, so they are written again when the
  // followed body is the one the fusion reports.
  if (followed && &args->sender->transform() == followed) SetupDisplayInfo(followed);
  GravityManager* registry = GravityManager::Instance();
  SetActiveArrows(registry && registry->objects.size() > 1);
}

// ---- Right button ----

// An open popup is modal: the world behind it takes no picks, pans or pinches.

void InputInterface::HandleOnRightTapDown(const InputArgs* args) {
  // A sender means the pointer is over an object on the touchable layers; with none, the press
  // belongs to no part of the world.
  if (args && args->sender && !popupOpen()) StartDraggingCamera();
}

void InputInterface::HandleOnRightTap(const InputArgs* args) {
  if (args && args->sender && !popupOpen()) DragCamera();
}

void InputInterface::HandleOnRightTapUp(const InputArgs* args) {
  // The release picks what lies under the pointer even when the button was used to pan.
  if (args && args->sender && !popupOpen()) SelectWorld(args->sender.get());
}

// ---- Panning ----

void InputInterface::StartDraggingCamera() { lastScreenPosOnRightTap = pointerPosition(); }

void InputInterface::DragCamera() {
  // Stops the follower first; otherwise it would keep drawing the camera back to the body during
  // the pan.
  SetCameraState(CameraMode::FreeCamera);
  const Vec3 pointer = pointerPosition();
  deltaMov = pointer - lastScreenPosOnRightTap;
  const float size = mainCamera ? mainCamera->orthographicSize : 0.0f;
  // Scaled by the visible size, so a pan covers more ground when zoomed out. For 10 pixels at size
  // 100 and a fieldOfView of 60, x is 10 and the camera moves 60 * 10 / 200 = 3 units. Vertical
  // pointer motion becomes motion along z, as the map is seen from above.
  MoveCameraX(deltaMov.x * size / 100.0f);
  MoveCameraZ(deltaMov.y * size / 100.0f);
  // Moves the reference point along, so the next call measures only the motion since this one.
  lastScreenPosOnRightTap = pointer;
}

void InputInterface::MoveCameraX(float x) {
  platform::Camera* camera = mainCamera.get();
  if (!camera) return;
  Vec3 position = camera->transform().position();
  position.x += camera->fieldOfView * x / 200.0f;
  camera->transform().setPosition(position);
}

void InputInterface::MoveCameraZ(float z) {
  platform::Camera* camera = mainCamera.get();
  if (!camera) return;
  Vec3 position = camera->transform().position();
  position.z += camera->fieldOfView * z / 200.0f;
  camera->transform().setPosition(position);
}

// ---- Zoom ----

void InputInterface::SetZoom(float value) {
  if (platform::Camera* camera = mainCamera.get()) {
    // Every change of the map zoom ends here, so the limits hold for wheel, slider and pinch
    // alike. std::clamp requires that minZoom is not greater than maxZoom.
    camera->orthographicSize = std::clamp(value, static_cast<float>(minZoom), static_cast<float>(maxZoom));
  }
}

void InputInterface::Zoom(float amount) {
  if (platform::Camera* camera = mainCamera.get()) SetZoom(camera->orthographicSize + amount);
}

// The slider shows the size as a share of maxZoom, not of the span between the limits: 100 of 400
// gives 0.25, and OnZoomChanged turns 0.25 back into 100. Both must use the same ratio.
void InputInterface::updateSliderFromZoom() {
  platform::Slider* slider = zoomSlider.get();
  platform::Camera* camera = mainCamera.get();
  if (slider && camera) slider->setValue(std::clamp(camera->orthographicSize / static_cast<float>(maxZoom), 0.0f, 1.0f));
}

// The counterpart for View, with the orbit's current distance as a share of its greatest.
void InputInterface::updateSliderFromOrbit() {
  platform::Slider* slider = zoomSlider.get();
  ViewCamera* orbit = viewCamera.get();
  if (slider && orbit) slider->setValue(std::clamp(orbit->CurrentDistance() / orbit->MaxDistance(), 0.0f, 1.0f));
}

void InputInterface::ZoomIn() {
  Zoom(-kWheelZoomStep);
  updateSliderFromZoom();
}

void InputInterface::ZoomOut() {
  Zoom(kWheelZoomStep);
  updateSliderFromZoom();
}

// One slider serves both views, so viewState decides what its value means. At 0 the map does not
// shrink to nothing, since SetZoom raises the size to minZoom.
void InputInterface::OnZoomChanged() {
  platform::Slider* slider = zoomSlider.get();
  if (!slider) return;
  const float value = slider->value();
  if (viewState == ViewMode::View) {
    if (ViewCamera* orbit = viewCamera.get()) orbit->SetViewDistance(value * orbit->MaxDistance());
  } else {
    SetZoom(value * static_cast<float>(maxZoom));
  }
}

// ---- Pinch ----

void InputInterface::HandleOnPinchDown(const InputArgs*) {
  if (viewState != ViewMode::Edit || popupOpen()) return;
  // Two fingers mean moving the view, so the tool is put away and one finger left on the screen
  // afterwards does not draw a vector.
  if (_inputMode == InputMode::EditControl) SetInputMode(InputMode::CameraControl);
  // A negative value stands for "no earlier reading". The first HandleOnPinch then only stores its
  // distance, which avoids a jump. In View this method returns early and relies on the reset in
  // HandleOnPinchUp.
  lastDistance = -1.0f;
  deltaDistance = 0.0f;
}

void InputInterface::HandleOnPinch(const InputArgs* args) {
  if (!args || popupOpen()) return;
  if (lastDistance >= 0.0f) {
    // Fingers closing give a positive value, which zooms out. Scaling to a height of 768 makes the
    // same share of the screen count alike on all displays: closing by 10 pixels gives 20 at a
    // height of 768 and 10 at 1536.
    deltaDistance = (lastDistance - args->pinchDistance) * (768.0f / static_cast<float>(app().screenHeight())) * 2.0f;
    if (viewState == ViewMode::View) {
      if (ViewCamera* orbit = viewCamera.get()) {
        orbit->AddViewDistance(deltaDistance * 10.0f * kFrameOf60);
        updateSliderFromOrbit();
      }
    } else {
      // Rounds up to a whole step, so the two directions differ slightly: a value of 20 is 13.33
      // and adds 14, while -20 is -13.33 and takes away 13.
      Zoom(std::ceil(deltaDistance * 40.0f * kFrameOf60));
      updateSliderFromZoom();
    }
  }
  lastDistance = args->pinchDistance;
}

void InputInterface::HandleOnPinchUp(const InputArgs*) {
  // HandleOnEndDrag returns early during a pinch, so an arrow or hint left from a drag that turned
  // into a pinch is hidden here.
  if (ArrowController* arrow = arrowController.get()) arrow->gameObject().setActive(false);
  if (platform::SceneObject* hint = noToolHint.get()) hint->setActive(false);
  lastDistance = -1.0f;
  deltaDistance = 0.0f;
}

// The modes are written as their integer values, so reordering those enums changes this output.
// The zoom entry is left out when there is no main camera.
void InputInterface::describe(nlohmann::json& out) const {
  out["_inputMode"] = static_cast<int>(_inputMode);
  out["viewState"] = static_cast<int>(viewState);
  out["cameraState"] = static_cast<int>(cameraState);
  out["followedObject"] = platform::jsonRef(followedObject);
  out["currentVector"] = platform::jsonValue(currentVector);
  out["screenInitialPosition"] = platform::jsonValue(screenInitialPosition);
  out["lastDistance"] = platform::jsonValue(lastDistance);
  out["deltaDistance"] = platform::jsonValue(deltaDistance);
  if (const platform::Camera* camera = mainCamera.get()) out["orthographicSize"] = platform::jsonValue(camera->orthographicSize);
}

}  // namespace accretion
