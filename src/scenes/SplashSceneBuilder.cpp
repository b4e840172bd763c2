// The splash scene: a camera, the sandbox's name over a loading bar, and the
// component that moves on after two seconds.
#include "scenes/SplashSceneBuilder.hpp"

#include "platform/Application.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "scenes/UiKit.hpp"
#include "ui/SplashScene.hpp"

namespace accretion {

// Assembles the splash screen: an orthographic camera, a canvas drawn through it with the title,
// the loading text and a progress track, and a SplashScene component. The fill is a child of the
// track, so it is placed relative to it. The component is created last because it is handed the
// fill's rectangle.
void buildSplashScene(platform::Scene& scene) {
  platform::SceneObject& cameraObject = scene.createObject("splashCamera");
  auto& camera = cameraObject.addComponent<platform::Camera>();
  camera.orthographic = true;
  camera.backgroundColor = {0.02f, 0.02f, 0.05f, 1.0f};
  cameraObject.transform().setPosition({0.0f, 0.0f, -10.0f});

  ui::Kit kit(scene, scene.app().resources());
  platform::Transform* root = &kit.canvas("splashCanvas", &camera).transform();
  kit.label("splashTitle", root, ui::centre({0, 40}, {600, 90}), "Accretion", 64.0f);
  kit.label("splashLoading", root, ui::centre({0, -34}, {600, 30}), "Loading...", 18.0f,
            platform::TextAnchor::MiddleCenter, ui::colors::kTextDim);
  platform::Image& track = kit.panel("splashTrack", root, ui::centre({0, -70}, {320, 10}), ui::colors::kTrack);
  // Pinned to the track's left edge over its full height with zero width, so the bar starts empty
  // and grows rightwards when widened.
  platform::Image& fill = kit.panel("splashFill", &track.transform(), {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}},
                                    ui::colors::kAccent);

  auto& splash = scene.createObject("splash").addComponent<SplashScene>();
  splash.loadingFill = fill.rectTransform();
}

}  // namespace accretion
