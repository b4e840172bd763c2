// Layout and bindings of the main scene's interface.
#include "scenes/MainSceneInterface.hpp"

#include "input/InputInterface.hpp"
#include "platform/Animator.hpp"
#include "platform/AnimatorController.hpp"
#include "platform/Application.hpp"
#include "platform/Canvas.hpp"
#include "platform/CanvasGroup.hpp"
#include "platform/Scene.hpp"
#include "scenes/SceneAssets.hpp"
#include "scenes/UiKit.hpp"
#include "simulation/TimeControl.hpp"
#include "ui/AnimatedPanelsManager.hpp"
#include "ui/InputModePanel.hpp"
#include "ui/ObjectDataPanel.hpp"
#include "ui/ObjectsCounter.hpp"
#include "ui/TextField.hpp"

namespace accretion {

using platform::Vec2;
using ui::Place;

namespace {

constexpr float kButton = 56.0f;  // touch targets: at least 44 points on every screen
constexpr float kGap = 8.0f;
constexpr float kMargin = 12.0f;

platform::Animator& animate(platform::SceneObject& panel, platform::PanelAnimation animation) {
  auto& animator = panel.addComponent<platform::Animator>();
  animator.setController(platform::makePanelController(animation));
  return animator;
}

// A time button with its selection marker (a bar under the button).
platform::Button& timeButton(ui::Kit& kit, platform::Transform* parent, const std::string& name, float x,
                             const std::string& caption, platform::SceneObject*& marker) {
  platform::Button& button = kit.button(name, parent, ui::topLeft({x, 0}, {kButton, kButton}), caption, 20.0f);
  platform::Image& bar = kit.panel(name + "Marker", &button.transform(),
                                   {{0.15f, 0}, {0.85f, 0}, {0.5f, 1}, {0, -3}, {0, 5}}, ui::colors::kAccent);
  bar.raycastTarget = false;
  marker = &bar.gameObject();
  return button;
}

}  // namespace

InterfaceParts buildInterface(platform::Scene& scene, const SceneAssets&, platform::Camera* uiCamera) {
  InterfaceParts parts;
  ui::Kit kit(scene, scene.app().resources());

  platform::SceneObject& canvasObject = scene.createObject("canvas");
  canvasObject.setLayer(platform::layers::kUI);
  canvasObject.addComponent<platform::RectTransform>();
  auto& canvas = canvasObject.addComponent<platform::Canvas>();
  canvas.camera = uiCamera;
  canvas.referenceResolution = {1280.0f, 720.0f};
  canvas.matchWidthOrHeight = 0.5f;
  platform::Transform* root = &canvasObject.transform();

  // The drag area: full screen, below every control.
  auto& dragRect = kit.element("dragArea", root, ui::fill());
  auto& dragImage = dragRect.gameObject().addComponent<platform::Image>();
  dragImage.color = {0.0f, 0.0f, 0.0f, 0.0f};
  dragImage.raycastTarget = true;
  parts.dragArea = &dragRect.gameObject().addComponent<platform::DragArea>();

  // Top bar: time, view, mode, clear, undo, settings, about.
  auto& bar = kit.element("topBar", root, ui::topLeft({kMargin, kMargin}, {900, kButton}));
  platform::Transform* top = &bar.transform();
  float x = 0.0f;
  parts.pauseTime = &timeButton(kit, top, "PauseTime", x, "II", parts.pauseMarker);
  x += kButton + kGap;
  parts.resetTime = &timeButton(kit, top, "ResetTime", x, ">", parts.normalMarker);
  x += kButton + kGap;
  parts.nextFastForward = &timeButton(kit, top, "NextFastForward", x, ">>", parts.fastForwardMarker);
  x += kButton + kGap * 3;
  parts.toggleViewCameraFullScreen =
      &kit.button("ToggleViewCameraFullScreen", top, ui::topLeft({x, 0}, {kButton, kButton}), "3D", 18.0f);
  x += kButton + kGap;
  auto& modeToggle = kit.element("inputModePanel", top, ui::topLeft({x, 0}, {kButton * 2, kButton}));
  parts.setInputModeAsCamera = &kit.button("SetInputModeAsCamera", &modeToggle.transform(), ui::fill(), "Camera", 16.0f);
  parts.setInputModeAsEdit = &kit.button("SetInputModeAsEdit", &modeToggle.transform(), ui::fill(), "Create", 16.0f);
  auto& modePanel = modeToggle.gameObject().addComponent<InputModePanel>();
  modePanel.cameraButton = *parts.setInputModeAsCamera;
  modePanel.editButton = *parts.setInputModeAsEdit;
  x += kButton * 2 + kGap * 3;
  parts.destroyLast = &kit.button("DestroyLast", top, ui::topLeft({x, 0}, {kButton, kButton}), "Undo", 15.0f);
  x += kButton + kGap;
  parts.clearAll = &kit.button("ClearAll", top, ui::topLeft({x, 0}, {kButton, kButton}), "Clear", 15.0f,
                               ui::colors::kDanger);
  x += kButton + kGap * 3;
  parts.toggleSettingsPopup =
      &kit.button("ToggleSettingsPopup", top, ui::topLeft({x, 0}, {kButton, kButton}), "Set", 15.0f);
  x += kButton + kGap;
  parts.toggleAboutPopup = &kit.button("ToggleAboutPopup", top, ui::topLeft({x, 0}, {kButton, kButton}), "?", 22.0f);
  parts.modeText = &kit.label("modeText", root, ui::topLeft({kMargin, kMargin + kButton + 6}, {420, 24}), "",
                              14.0f, platform::TextAnchor::MiddleLeft, ui::colors::kTextDim);

  // The counter sits under the 3D thumbnail in the upper right corner.
  auto& counterLabel = kit.label("objectsCounter", root, ui::topRight({kMargin, 0.25f * 720.0f + 8}, {160, 26}), "",
                                 18.0f, platform::TextAnchor::MiddleRight);
  counterLabel.gameObject().addComponent<ObjectsCounter>().text = counterLabel;

  // Zoom slider on the right edge.
  parts.zoomSlider = &kit.slider("zoomSlider", root, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-kMargin, -20}, {kButton, 260}},
                                 platform::SliderDirection::TopToBottom);
  parts.zoomSlider->setMinValue(0.0f);
  parts.zoomSlider->setMaxValue(1.0f);
  parts.zoomSlider->setValueWithoutNotify(0.2f);

  // The mode panels over the bottom edge; the tool palette is filled in by the palette.
  const Place bottomStrip{{0, 0}, {1, 0}, {0.5f, 0}, {0, kMargin}, {-2 * kMargin, 118}};
  platform::Image& pencils = kit.panel("pencilsPanel", root, bottomStrip);
  animate(pencils.gameObject(), {{0.0f, -150.0f}, true, 1.0f, 0.25f});
  parts.pencilsPanel = &pencils.gameObject();
  platform::Image& camera = kit.panel("cameraPanel", root, bottomStrip);
  animate(camera.gameObject(), {{0.0f, -150.0f}, true, 1.0f, 0.25f});
  kit.label("cameraHint", &camera.transform(), ui::fill(10.0f),
            "Camera: drag to pan - wheel, slider or pinch to zoom - right-click or tap a body to follow it", 17.0f);
  parts.cameraPanel = &camera.gameObject();
  auto& modeManagers = scene.createObject("animatedPanelsManager");
  parts.modePanels = &modeManagers.addComponent<AnimatedPanelsManager>();
  parts.modePanels->disableOnClose = true;

  // Info panel of the followed body, with rename, previous, next and delete.
  platform::Image& info = kit.panel("objectDataPanel", root, ui::bottomRight({kMargin + kButton + kGap, 142}, {340, 112}));
  platform::Transform* infoRoot = &info.transform();
  platform::Text& name = kit.label("objectName", infoRoot, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {-20, 30}}, "", 22.0f,
                                   platform::TextAnchor::MiddleLeft);
  name.raycastTarget = true;
  auto& rename = name.gameObject().addComponent<platform::Button>();
  rename.targetGraphic = name;
  platform::Text& data = kit.label("objectData", infoRoot, {{0, 0}, {1, 1}, {0.5f, 0}, {0, 6}, {-20, -42}}, "", 15.0f,
                                   platform::TextAnchor::UpperLeft, ui::colors::kTextDim);
  auto& panel = scene.createObject("objectDataPanelController").addComponent<ObjectDataPanel>();
  panel.objectDataPanel = info.gameObject();
  panel.objectName = name;
  panel.objectData = data;
  auto& field = name.gameObject().addComponent<TextField>();
  field.guiText = name;
  field.setEnabled(false);
  rename.onClick.addListener([&field] { field.ToggleInput(); });

  parts.destroyFollowed = &kit.button("deleteSelectedButton", root, ui::bottomRight({kMargin, 142 + 56}, {kButton, kButton}),
                                      "Del", 15.0f, ui::colors::kDanger);
  parts.deleteSelectedButton = &parts.destroyFollowed->gameObject();
  parts.selectNextObject = &kit.button("rightArrow", root, ui::bottomRight({kMargin, 142}, {kButton, 50}), ">", 22.0f);
  parts.rightArrow = &parts.selectNextObject->gameObject();
  parts.selectPreviousObject = &kit.button("leftArrow", root, ui::bottomRight({kMargin + kButton + kGap + 340 + kGap, 142},
                                                                               {kButton, 50}), "<", 22.0f);
  parts.leftArrow = &parts.selectPreviousObject->gameObject();

  // Popups.
  platform::Image& settings = kit.panel("settingsPopUp", root, ui::centre({0, 0}, {560, 440}), ui::colors::kPanelLight);
  animate(settings.gameObject(), {{0.0f, 0.0f}, true, 0.92f, 0.2f});
  kit.label("settingsTitle", &settings.transform(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-24, 34}}, "Settings", 24.0f);
  parts.settingsPopUp = &settings.gameObject();
  auto& settingsManager = scene.createObject("settingsAnimatedPanelManager");
  parts.settingsPanels = &settingsManager.addComponent<AnimatedPanelsManager>();
  parts.settingsPanels->disableOnClose = true;
  settings.gameObject().setActive(false);

  platform::Image& about = kit.panel("aboutPopUp", root, ui::centre({0, 0}, {600, 420}), ui::colors::kPanelLight);
  platform::Transform* aboutRoot = &about.transform();
  kit.label("aboutTitle", aboutRoot, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-24, 34}}, "Accretion", 26.0f);
  platform::Text& help = kit.label(
      "aboutText", aboutRoot, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 10}, {-48, -140}},
      "Pick a body in the palette, then drag on space to throw it: the arrow is its starting velocity.\n"
      "Bodies of mass 50 or more pull every other body; bodies that touch merge.\n"
      "Right-click or tap a body to follow it; drag in camera mode to pan; wheel, slider or pinch to zoom.\n"
      "3D shows the orbit view: drag sideways to turn it. Delete undoes the last creation; Escape quits.",
      16.0f, platform::TextAnchor::UpperLeft);
  help.setWrap(true);
  parts.goToInfoUrl = &kit.button("GoToInfoUrl", aboutRoot, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 16}, {260, kButton}},
                                  "Learn about accretion", 16.0f, ui::colors::kAccent);
  about.gameObject().setActive(false);
  return parts;
}

void wireInterface(const InterfaceParts& parts, InputInterface& controller) {
  auto bind = [](platform::Button* button, auto action) {
    if (button) button->onClick.addListener(action);
  };
  auto* c = &controller;
  bind(parts.pauseTime, [] {
    if (TimeControl* time = TimeControl::Instance()) time->PauseTime();
  });
  bind(parts.resetTime, [] {
    if (TimeControl* time = TimeControl::Instance()) time->ResetTime();
  });
  bind(parts.nextFastForward, [] {
    if (TimeControl* time = TimeControl::Instance()) time->NextFastForward();
  });
  bind(parts.toggleSettingsPopup, [c] { c->ToggleSettingsPopup(); });
  bind(parts.toggleAboutPopup, [c] { c->ToggleAboutPopup(); });
  bind(parts.goToInfoUrl, [c] { c->GoToInfoUrl(); });
  bind(parts.clearAll, [c] { c->ClearAll(); });
  bind(parts.destroyLast, [c] { c->DestroyLast(); });
  bind(parts.toggleViewCameraFullScreen, [c] { c->ToggleViewCameraFullScreen(); });
  bind(parts.setInputModeAsEdit, [c] { c->SetInputModeAsEdit(); });
  bind(parts.setInputModeAsCamera, [c] { c->SetInputModeAsCamera(); });
  bind(parts.destroyFollowed, [c] { c->DestroyFollowed(); });
  bind(parts.selectPreviousObject, [c] { c->SelectPreviousObject(); });
  bind(parts.selectNextObject, [c] { c->SelectNextObject(); });
  if (parts.zoomSlider) parts.zoomSlider->onValueChanged.addListener([c](float) { c->OnZoomChanged(); });
  if (platform::DragArea* area = parts.dragArea) {
    // Only the primary pointer draws spawn vectors and pans; the secondary
    // button pans through the input manager's right-button events.
    area->beginDrag.addListener([c](const platform::PointerEventData& data) {
      if (data.button == 0) c->HandleOnBeginDrag(data);
    });
    area->drag.addListener([c](const platform::PointerEventData& data) {
      if (data.button == 0) c->HandleOnDrag(data);
    });
    area->endDrag.addListener([c](const platform::PointerEventData& data) {
      if (data.button == 0) c->HandleOnEndDrag(data);
    });
  }
}

}  // namespace accretion
