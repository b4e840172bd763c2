// The main scene. Objects are named after the fields that refer to them (and
// buttons without a field after the command they run), so scripts and tests
// can find them.
//
// Creation order matters where components subscribe when they start: the list
// of bodies and the counter are made before the registry, so they see the
// bodies of the start-up system; the info panel and the panel managers are
// made before the interaction controller.
#include "scenes/MainScene.hpp"

#include "appearance/ArrowController.hpp"
#include "appearance/GridAnchor.hpp"
#include "appearance/GridCamera.hpp"
#include "appearance/TrailController.hpp"
#include "input/FollowObjectBehaviour.hpp"
#include "input/InputInterface.hpp"
#include "input/InputManager.hpp"
#include "input/ViewCamera.hpp"
#include "platform/Application.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Skybox.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/DragArea.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/core/Layers.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/data/Resources.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/WarpGrid.hpp"
#include "scenes/MainSceneInterface.hpp"
#include "scenes/PathPreviewParts.hpp"
#include "scenes/SceneAssets.hpp"
#include "scenes/Templates.hpp"
#include "simulation/AutoCleaner.hpp"
#include "simulation/CustomWorldFactory.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SandboxHistory.hpp"
#include "simulation/SceneSettings.hpp"
#include "simulation/TimeControl.hpp"
#include "ui/AnimatedPanelsManager.hpp"
#include "ui/TextField.hpp"

namespace accretion {

using platform::Scene;
using platform::SceneObject;
using platform::Vec3;
namespace layers = platform::layers;

namespace {

constexpr float kCameraHeight = 500.0f;
constexpr float kGridHeight = -40.0f;
// The world surface is a slab whose top face is the plane of the bodies, so
// the start-up system (placed at the surface point under the screen centre)
// and every spawn gesture (at the world area's height) share one plane.
constexpr float kSurfaceThickness = 1.0f;
constexpr float kSurfaceExtent = 2.0e6f;
constexpr float kGridSpacing = 10.0f;

struct WorldCameras {
  platform::Camera* main = nullptr;
  platform::Camera* grid = nullptr;
  platform::Camera* ui = nullptr;
  ViewCamera* orbit = nullptr;
};

WorldCameras buildCameras(Scene& scene, const SceneAssets& assets) {
  WorldCameras cameras;
  // The top-down world camera: screen up is world +z, screen right world +x.
  SceneObject& mainObject = scene.createObject("mainCamera");
  mainObject.transform().setPosition({0.0f, kCameraHeight, 0.0f});
  mainObject.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  auto& main = mainObject.addComponent<platform::Camera>();
  main.orthographic = true;
  main.orthographicSize = 100.0f;
  main.fieldOfView = 60.0f;  // scales panning only: 10 pixels move 3 units at zoom 100
  main.nearClipPlane = 1.0f;
  main.farClipPlane = 2000.0f;
  main.clearMode = platform::ClearMode::DepthOnly;
  main.cullingMask = layers::kEverything & ~layers::bit(layers::kGrid) & ~layers::bit(layers::kUI) &
                     ~layers::bit(layers::kOverlay) & ~layers::bit(layers::kOrbitView);
  auto& follower = mainObject.addComponent<FollowObjectBehaviour>();
  follower.smoothSpeed = 0.1f;
  cameras.main = &main;

  // The grid camera rides with the world camera and draws only the grid,
  // clearing with the colour of the input mode.
  SceneObject& gridObject = scene.createObject("gridCamera", &mainObject.transform());
  auto& grid = gridObject.addComponent<platform::Camera>();
  grid.orthographic = true;
  grid.orthographicSize = 100.0f;
  grid.nearClipPlane = 1.0f;
  grid.farClipPlane = 2000.0f;
  grid.cullingMask = layers::bit(layers::kGrid);
  auto& gridZoom = gridObject.addComponent<GridCamera>();
  gridZoom.mainCamera = main;
  gridZoom.thisCamera = grid;
  cameras.grid = &grid;

  // The orbit view camera.
  SceneObject& orbitObject = scene.createObject("viewCamera");
  orbitObject.transform().setPosition({0.0f, 40.0f, -120.0f});
  auto& orbitCamera = orbitObject.addComponent<platform::Camera>();
  orbitCamera.fieldOfView = 55.0f;
  orbitCamera.nearClipPlane = 0.5f;
  orbitCamera.farClipPlane = 5000.0f;
  orbitCamera.backgroundColor = {0.01f, 0.012f, 0.03f, 1.0f};
  orbitCamera.cullingMask =
      (main.cullingMask | layers::bit(layers::kGrid) | layers::bit(layers::kOrbitView)) & ~layers::bit(layers::kMap);
  // Stars behind the 3D view (and its thumbnail); the flat view keeps its plain background.
  auto& sky = orbitObject.addComponent<platform::Skybox>();
  sky.panorama = assets.skyPanorama;
  // The Milky Way as a backdrop, never as bright as the bodies in front of it.
  if (sky.panorama) sky.brightness = 0.6f;
  auto& orbit = orbitObject.addComponent<ViewCamera>();
  orbit.myCamera = orbitCamera;
  cameras.orbit = &orbit;

  // The interface camera: the spawn arrow lives in its world space; the canvas
  // draws over everything.
  SceneObject& uiObject = scene.createObject("uiCamera");
  uiObject.transform().setPosition({0.0f, 0.0f, -10.0f});
  auto& ui = uiObject.addComponent<platform::Camera>();
  ui.orthographic = true;
  ui.orthographicSize = 5.0f;
  ui.nearClipPlane = 0.3f;
  ui.farClipPlane = 100.0f;
  ui.depth = 20.0f;
  ui.clearMode = platform::ClearMode::Nothing;
  ui.cullingMask = layers::bit(layers::kOverlay);
  cameras.ui = &ui;
  return cameras;
}

ArrowController& buildArrow(Scene& scene, const SceneAssets& assets, platform::Resources& resources) {
  SceneObject& root = scene.createObject("arrowController");
  root.setLayer(layers::kOverlay);
  auto& arrow = root.addComponent<ArrowController>();
  auto sprite = [&](const std::string& name, const std::string& look, platform::Vec2 size, platform::Vec2 pivot,
                    Vec3 scale) -> platform::SpriteRenderer& {
    SceneObject& part = scene.createObject(name, &root.transform());
    part.setLayer(layers::kOverlay);
    part.transform().setLocalScale(scale);
    auto& renderer = part.addComponent<platform::SpriteRenderer>();
    renderer.sprite = resources.texture("procedural:" + look);
    renderer.setSharedMaterial(assets.sprite);
    renderer.size = size;
    renderer.pivot = pivot;
    return renderer;
  };
  // The body sprite is 0.08 units long and grows to the left (its x scale is
  // never positive), so a drag of L units draws a body L long; both parts are
  // at most 0.6 thick (their z scale).
  platform::SpriteRenderer& body = sprite("arrowBody", "ui/arrowBody", {0.08f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.2f, 0.6f});
  platform::SpriteRenderer& head = sprite("arrowHead", "ui/arrowHead", {0.5f, 0.5f}, {0.8f, 0.5f}, {1.0f, 0.2f, 0.6f});
  arrow.arrowBody = body.transform();
  arrow.arrowHead = head.transform();
  arrow.sprites = {body, head};
  arrow.colors = platform::Gradient({{{0.45f, 0.85f, 1.0f, 1.0f}, 0.0f}, {{1.0f, 0.9f, 0.3f, 1.0f}, 0.5f},
                                     {{1.0f, 0.35f, 0.25f, 1.0f}, 1.0f}},
                                    {{0.95f, 0.0f}, {1.0f, 1.0f}});
  return arrow;
}

}  // namespace

void buildMainScene(Scene& scene, const SceneAssets& assets) {
  platform::Runtime& app = scene.app();
  platform::Resources& resources = app.resources();

  auto& events = scene.createObject("eventSystem").addComponent<platform::EventSystem>();
  events.dragThreshold = 10.0f;

  const WorldCameras cameras = buildCameras(scene, assets);

  // The world surface: what rays from the world camera hit on "Touchable". It
  // lies in the bodies' plane but never touches them: contacts skip the pair.
  app.physics().world().setLayerCollision(layers::kTouchable, layers::kMassiveObjects, false);
  SceneObject& worldArea = scene.createObject("worldArea");
  worldArea.setLayer(layers::kTouchable);
  auto& surface = worldArea.addComponent<platform::BoxCollider>();
  surface.setSize({kSurfaceExtent, kSurfaceThickness, kSurfaceExtent});
  surface.setCenter({0.0f, -0.5f * kSurfaceThickness, 0.0f});

  // The warp grid, kept under the camera.
  SceneObject& warpGrid = scene.createObject("warpGrid");
  warpGrid.setLayer(layers::kGrid);
  warpGrid.transform().setPosition({0.0f, kGridHeight, 0.0f});
  auto& grid = warpGrid.addComponent<platform::WarpGrid>();
  grid.settings.columns = 240;
  grid.settings.rows = 140;
  grid.settings.spacing = kGridSpacing;
  grid.settings.baseColor = {0.18f, 0.28f, 0.62f, 0.5f};
  auto& anchor = warpGrid.addComponent<GridAnchor>();
  anchor.followed = cameras.main->transform();
  anchor.cell = kGridSpacing;

  // The trail of the followed body.
  SceneObject& trailEffect = scene.instantiate(effectTemplate(assets, "trail"));
  trailEffect.setName("particleTrail");
  SceneObject& trailObject = scene.createObject("trail");
  auto& trail = trailObject.addComponent<TrailController>();
  trail.particleTrail = trailEffect.getComponent<platform::ParticleSystem>();

  // The interface: made before the registry so the list and the counter see
  // the start-up bodies; the info panel before the controller.
  ArrowController& arrow = buildArrow(scene, assets, resources);
  const InterfaceParts interface = buildInterface(scene, assets, cameras.ui);

  // Simulation.
  SceneObject& settingsObject = scene.createObject("sceneSettings");
  auto& settings = settingsObject.addComponent<SceneSettings>();
  settings.enableTrail = true;
  settings.enableGrid = true;
  settings.enableAutoclean = false;
  settings.autocleanMode = AutoCleanMode::Smaller;
  settings.trail = trail;
  settings.warpGrid = warpGrid;

  scene.createObject("autoCleaner").addComponent<AutoCleaner>();

  SceneObject& timeObject = scene.createObject("timeControl");
  auto& time = timeObject.addComponent<TimeControl>();
  time.selectedIcons = {interface.pauseMarker, interface.normalMarker, interface.fastForwardMarker};
  time.selectedStart = interface.normalMarker;
  time.selectedPause = interface.pauseMarker;
  time.selectedNormal = interface.normalMarker;
  time.selectedFwd = interface.fastForwardMarker;

  scene.createObject("sandboxHistory").addComponent<SandboxHistory>();

  SceneObject& inputObject = scene.createObject("inputManager");
  auto& input = inputObject.addComponent<InputManager>();
  input.inputCamera = *cameras.main;
  input.touchableLayer = {"Touchable", "Massive Objects"};

  SceneObject& factoryObject = scene.createObject("customWorldFactory");
  auto& factory = factoryObject.addComponent<CustomWorldFactory>();
  factory.cloudsTemplate = cloudsTemplate(assets);
  factory.records = assets.data.solarSystem;

  SceneObject& registryObject = scene.createObject("gravityManager");
  auto& registry = registryObject.addComponent<GravityManager>();
  registry.binarySystems = assets.data.binarySystems;
  registry.ringsTemplate = ringsTemplate(assets);
  registry.customWorldFactory = factory;
  registry.bodyTemplate = bodyTemplate(assets);
  registry.explosionParticle = effectTemplate(assets, "explosion");
  registry.maxObjects = 100;
  registry.massToScaleCurve = assets.data.massToScaleCurve;
  registry.massToGridForceRadiusCurve = assets.data.massToGridForceRadiusCurve;
  registry.tiers = assets.data.tiers;

  // The interaction controller, last: it opens the panels and subscribes to
  // what is above.
  SceneObject& controllerObject = scene.createObject("inputInterface");
  auto& controller = controllerObject.addComponent<InputInterface>();
  controller.dragArea = interface.dragArea->gameObject();
  controller.eventTrigger = interface.dragArea;
  controller.worldArea = worldArea.transform();
  controller.mainCamera = *cameras.main;
  controller.gridCamera = *cameras.grid;
  controller.uiCamera = *cameras.ui;
  controller.viewCamera = *cameras.orbit;
  controller.settingsPopUp = interface.settingsPopUp;
  controller.aboutPopUp = interface.aboutPopUp;
  controller.sandboxPopUp = interface.sandboxPopUp;
  controller.renameField = interface.renameField;
  controller.editModeBackgroundColor = {0.015f, 0.02f, 0.05f, 1.0f};
  controller.camModeBackgroundColor = {0.03f, 0.015f, 0.045f, 1.0f};
  controller.animatedPanelsManager = interface.modePanels;
  controller.settingsAnimatedPanelManager = interface.settingsPanels;
  controller.arrowController = arrow;
  controller.modeText = interface.modeText;
  controller.pencilsPanel = interface.pencilsPanel;
  controller.cameraPanel = interface.cameraPanel;
  controller.leftArrow = interface.leftArrow;
  controller.rightArrow = interface.rightArrow;
  controller.deleteSelectedButton = interface.deleteSelectedButton;
  controller.zoomSlider = interface.zoomSlider;
  controller.infoVideoUrl = "https://en.wikipedia.org/wiki/Accretion_(astrophysics)";
  controller.heightPercentage = 0.25f;
  wireInterface(interface, controller, time);

  buildPathPreview(scene, assets, *cameras.main, cameras.orbit->myCamera.get(), cameras.ui);
}

}  // namespace accretion
