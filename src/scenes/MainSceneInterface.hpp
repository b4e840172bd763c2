// The interface of the main scene: one canvas with the time buttons, the
// mode toggle, the mode panels (tool palette and camera panel), the list of
// bodies, the info panel with rename, the counter, the settings, about and
// sandbox (save and open) popups, previous / next / delete, the zoom slider and the drag area.
#pragma once

#include "platform/render/Camera.hpp"
#include "platform/ui/DragArea.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

namespace platform {
class Button;
class Scene;
}

namespace accretion {

class AnimatedPanelsManager;
class InputInterface;
class ScreenLayout;
class TextField;
class TimeControl;
struct SceneAssets;

// What the rest of the scene refers to.
struct InterfaceParts {
  platform::SceneObject* pauseMarker = nullptr;
  platform::SceneObject* normalMarker = nullptr;
  platform::SceneObject* fastForwardMarker = nullptr;
  platform::DragArea* dragArea = nullptr;
  platform::SceneObject* settingsPopUp = nullptr;
  platform::SceneObject* aboutPopUp = nullptr;
  platform::SceneObject* sandboxPopUp = nullptr;
  TextField* renameField = nullptr;
  AnimatedPanelsManager* modePanels = nullptr;
  AnimatedPanelsManager* settingsPanels = nullptr;
  platform::Text* modeText = nullptr;
  platform::SceneObject* pencilsPanel = nullptr;
  platform::SceneObject* cameraPanel = nullptr;
  platform::SceneObject* leftArrow = nullptr;
  platform::SceneObject* rightArrow = nullptr;
  platform::SceneObject* deleteSelectedButton = nullptr;
  platform::Slider* zoomSlider = nullptr;
  platform::SceneObject* pausedBanner = nullptr;
  platform::SceneObject* noToolHint = nullptr;
  ScreenLayout* layout = nullptr;
  // Buttons bound to the controller's commands, named after them.
  platform::Button* pauseTime = nullptr;
  platform::Button* resetTime = nullptr;
  platform::Button* nextFastForward = nullptr;
  platform::Button* toggleSettingsPopup = nullptr;
  platform::Button* toggleAboutPopup = nullptr;
  platform::Button* toggleSandboxPopup = nullptr;
  platform::Button* goToInfoUrl = nullptr;
  platform::Button* clearAll = nullptr;
  platform::Button* destroyLast = nullptr;
  platform::Button* toggleViewCameraFullScreen = nullptr;
  platform::Button* setInputModeAsEdit = nullptr;
  platform::Button* setInputModeAsCamera = nullptr;
  platform::Button* destroyFollowed = nullptr;
  platform::Button* selectPreviousObject = nullptr;
  platform::Button* selectNextObject = nullptr;
  platform::Button* closeSettings = nullptr;
  platform::Button* closeAbout = nullptr;
};

InterfaceParts buildInterface(platform::Scene& scene, const SceneAssets& assets, platform::Camera* uiCamera);
// Binds the time buttons to the time control, and the other buttons, the
// zoom slider and the drag area to the controller; the screen layout keeps
// clear of the controller's thumbnail.
void wireInterface(const InterfaceParts& parts, InputInterface& controller, TimeControl& time);

}  // namespace accretion
