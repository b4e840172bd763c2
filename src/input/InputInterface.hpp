// The interaction controller: decides what pointer gestures mean, owns the
// three cameras of the world view, the following (the one notion of
// selection), the zoom, and hands finished spawn gestures to the simulation.
//
// Three independent states: the input mode (what a one-finger drag on the
// world does: draw a spawn vector or pan), the view mode (top-down world with
// the orbit view as a thumbnail, or the reverse) and the camera mode (free,
// or tracking the followed body).
#pragma once

#include "foundation/EventArgs.hpp"
#include "foundation/InputArgs.hpp"
#include "foundation/SceneSingleton.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/DragArea.hpp"
#include "platform/ui/PointerEvents.hpp"
#include "platform/math/Rect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "simulation/Pencils.hpp"

#include <string>

namespace platform {
class EventSystem;
}

namespace accretion {

class AnimatedPanelsManager;
class ArrowController;
class ViewCamera;
class TextField;

class InputInterface final : public SceneSingleton<InputInterface> {
  ACCRETION_COMPONENT(InputInterface)

 public:
  enum class CameraMode : int32_t { FreeCamera = 0, FollowingObject = 1 };
  enum class ViewMode : int32_t { Edit = 0, View = 1 };
  enum class InputMode : int32_t { EditControl = 0, CameraControl = 1 };

  static constexpr float kThumbnailAspect = 1.3333334f;
  // On an upright screen a quarter of the height would span most of the
  // width: there the thumbnail is no wider than this share of the width.
  static constexpr float kUprightThumbnailWidth = 0.45f;

  platform::Vec3 currentVector{0.0f};
  platform::Vec2 screenInitialPosition{0.0f};
  platform::Ref<platform::SceneObject> dragArea;
  platform::Ref<platform::Transform> worldArea;
  platform::Ref<platform::Camera> mainCamera;
  platform::Ref<platform::Camera> gridCamera;
  platform::Ref<platform::Camera> uiCamera;
  platform::Ref<ViewCamera> viewCamera;
  platform::Ref<platform::SceneObject> settingsPopUp;
  platform::Ref<platform::SceneObject> aboutPopUp;
  platform::Ref<platform::SceneObject> sandboxPopUp;  // saving and opening sandboxes
  platform::Ref<TextField> renameField;              // the followed body's name
  platform::Color editModeBackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  platform::Color camModeBackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  platform::Ref<platform::DragArea> eventTrigger;
  platform::Ref<AnimatedPanelsManager> animatedPanelsManager;
  platform::Ref<AnimatedPanelsManager> settingsAnimatedPanelManager;
  platform::Ref<ArrowController> arrowController;
  platform::Ref<platform::Text> modeText;
  platform::Ref<platform::Slider> timeSlider;
  platform::Ref<platform::SceneObject> pencilsPanel;
  platform::Ref<platform::SceneObject> cameraPanel;
  platform::Ref<platform::SceneObject> leftArrow;
  platform::Ref<platform::SceneObject> rightArrow;
  platform::Ref<platform::SceneObject> deleteSelectedButton;
  platform::Ref<platform::Slider> zoomSlider;
  // Shown instead of the arrow while a drag is drawn with no tool chosen.
  platform::Ref<platform::SceneObject> noToolHint;
  std::string infoVideoUrl;
  platform::Ref<platform::Transform> followedObject;
  CameraMode cameraState = CameraMode::FreeCamera;
  ViewMode viewState = ViewMode::Edit;
  float heightPercentage = 0.25f;
  InputMode _inputMode = InputMode::EditControl;
  platform::Vec3 lastScreenPosOnRightTap{0.0f};
  platform::Vec3 deltaMov{0.0f};
  float lastDistance = -1.0f;
  float deltaDistance = 0.0f;
  int minZoom = 10;
  int maxZoom = 500;

  // Read-only accessors.
  platform::Transform* FollowedObject() const;
  CameraMode CameraState() const { return cameraState; }
  ViewMode ViewState() const { return viewState; }
  InputMode inputMode() const { return _inputMode; }

  // Commands of the interface.
  void ToggleInputModes();
  void SetInputModeAsEdit();
  void SetInputModeAsCamera();
  void ToggleViewCameraFullScreen();
  void ToggleSettingsPopup();
  void ToggleAboutPopup();
  void GoToInfoUrl();
  void ClearAll();
  void DestroyLast();
  void SelectPencil(Pencils pencil);
  void AssignViewCameraTo(platform::Transform* target);

  // State transitions.
  void SetInputMode(InputMode next);
  void SetViewState(ViewMode next);
  void SetCameraState(CameraMode next);
  platform::Rect getThumbnailCameraSize(float h, float a);
  // The thumbnail's share of the screen height on this screen: heightPercentage,
  // less on an upright screen (see kUprightThumbnailWidth).
  float thumbnailHeight() const;
  // Gives the world, grid and orbit cameras their viewports and drawing order
  // for the current view on the current screen; the screen layout calls it
  // again when the screen changes size.
  void PlaceViewCameras();

  // The spawn gesture (the drag area's callbacks).
  void HandleOnBeginDrag(const platform::PointerEventData& data);
  void HandleOnDrag(const platform::PointerEventData& data);
  void HandleOnEndDrag(const platform::PointerEventData& data);
  // `start`: where the press that became this drag went down, so that a quick
  // flick places the body under the finger, not where the drag threshold was crossed.
  void StartDraggingVector(platform::Vec2 start);
  void EndDraggingVector();
  // Whether a spawn vector is being drawn: its arrow shows.
  bool DrawingVector() const;
  // What releasing the spawn gesture with the pointer where it is now would
  // publish. False when the drag began on a body, which `bodyAtStart` then
  // names; nothing is published then. Allocates nothing.
  bool releaseArgs(EventArgs& out, platform::Transform** bodyAtStart = nullptr);
  void SetActiveArrows(bool active);

  // Following and selection.
  void FollowObject(platform::Transform* transform);
  void UnFollowObject();
  void SelectWorld(platform::SceneObject* object);
  void RightClickOnWorld(platform::SceneObject* object);
  void SelectNextObject();
  void SelectPreviousObject();
  void DestroyFollowed();
  void SetupDisplayInfo(platform::Transform* transform);
  // The info text of a body: category, mass, diameter.
  static std::string infoText(platform::SceneObject& body);

  // Panning and zoom.
  void StartDraggingCamera();
  void DragCamera();
  void MoveCameraX(float x);
  void MoveCameraZ(float z);
  void SetZoom(float value);
  void Zoom(float amount);
  void ZoomIn();
  void ZoomOut();
  void OnZoomChanged();

  // Handlers of the input manager and the bus.
  void HandleOnRightTapDown(const InputArgs* args);
  void HandleOnRightTapUp(const InputArgs* args);
  void HandleOnRightTap(const InputArgs* args);
  void HandleOnPinchDown(const InputArgs* args);
  void HandleOnPinch(const InputArgs* args);
  void HandleOnPinchUp(const InputArgs* args);
  void HandleOnFusedObjects(const EventArgs* args);
  void HandleOnDestroyedObject(const EventArgs* args);
  void HandleOnDestroyedAll();
  void HandleOnFollowObject(bool follow);
  // Every change of the number of bodies, the start-up system's included:
  // previous and next show whenever there is more than one body to step through.
  void HandleOnUpdateCounter(const EventArgs* args);

  void describe(nlohmann::json& out) const override;

 protected:
  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  void updateSliderFromZoom();
  void updateSliderFromOrbit();
  platform::Vec3 pointerPosition() const;
  bool wheelTakenByInterface();
  bool popupOpen() const;
  // Ends the name being typed or closes the open popup; false when there was
  // neither.
  bool closeWhatIsOpen();
  bool m_drawingWithoutTool = false;
  void selectNeighbour(bool forward);

  platform::Ref<platform::EventSystem> m_events;
};

}  // namespace accretion
