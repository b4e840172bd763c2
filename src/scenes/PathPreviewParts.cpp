// Building the launch preview's parts.
#include "scenes/PathPreviewParts.hpp"

#include "appearance/PathPreview.hpp"
#include "platform/core/Layers.hpp"
#include "platform/core/Runtime.hpp"
#include "platform/core/Scene.hpp"
#include "platform/data/Resources.hpp"
#include "platform/ui/Canvas.hpp"
#include "scenes/SceneAssets.hpp"
#include "scenes/UiKit.hpp"
#include "ui/ScreenLayout.hpp"

#include <string>

namespace accretion {

namespace {

// Line pieces: enough that a full orbit reads as a curve.
constexpr int kSegments = 160;

}  // namespace

// Creates one root object that carries the PathPreview and hangs the drawn parts under it, all
// hidden, so the preview shows nothing until a part is switched on elsewhere. The world camera is
// required, hence the reference; the other two cameras are handed on as given, even when null.
PathPreview& buildPathPreview(platform::Scene& scene, const SceneAssets& assets, platform::Camera& worldCamera,
                              platform::Camera* orbitCamera, platform::Camera* uiCamera) {
  platform::Resources& resources = scene.app().resources();
  platform::SceneObject& root = scene.createObject("pathPreview");
  auto& preview = root.addComponent<PathPreview>();
  preview.worldCamera = worldCamera;
  preview.orbitCamera = orbitCamera;
  // The panels over the world view, as the layout places them.
  if (const ScreenLayout* layout = scene.findObjectOfType<ScreenLayout>()) {
    // Without a ScreenLayout in the scene this whole block is skipped and `covers` stays empty, so
    // the order of building matters.
    for (const auto& cover : {layout->bar, layout->list, layout->info, layout->zoomSlider, layout->conservedReadout}) {
      preview.covers.push_back(cover);
    }
    for (const auto& panel : layout->bottomPanels) preview.covers.push_back(panel);
  }
  // Makes one hidden sprite under the root. Its look is a procedural texture name, so "ui/white"
  // loads "procedural:ui/white". Only the renderer is disabled, the object stays active, so
  // enabling the renderer is enough to show the part.
  auto sprite = [&](const std::string& name, const std::string& look, int layer = platform::layers::kDefault)
      -> platform::SpriteRenderer& {
    platform::SceneObject& part = scene.createObject(name, &root.transform());
    part.setLayer(layer);
    auto& renderer = part.addComponent<platform::SpriteRenderer>();
    renderer.sprite = resources.texture("procedural:" + look);
    renderer.setSharedMaterial(assets.sprite);
    renderer.sortingOrder = 5;
    renderer.setEnabled(false);
    return renderer;
  };
  // Both pools have the same length and are filled in step, 320 pieces in all, told apart by their
  // layer.
  preview.segments.reserve(kSegments);
  preview.orbitSegments.reserve(kSegments);
  for (int i = 0; i < kSegments; ++i) {
    preview.segments.push_back(sprite("pathSegment", "ui/white", platform::layers::kMap));
    preview.orbitSegments.push_back(sprite("pathSegment3D", "ui/white", platform::layers::kOrbitView));
  }
  // The ring and the arrow give no layer, so they land on kDefault and not on the segments'
  // layers.
  preview.hitRing = sprite("pathHitRing", "ui/hitRing");
  preview.exitArrow = sprite("pathExitArrow", "ui/arrowHead");

  platform::SceneObject& canvasObject = scene.createObject("previewCanvas");
  canvasObject.setLayer(platform::layers::kUI);
  canvasObject.addComponent<platform::RectTransform>();
  auto& canvas = canvasObject.addComponent<platform::Canvas>();
  canvas.camera = uiCamera;
  canvas.referenceResolution = {1280.0f, 720.0f};
  canvas.matchWidthOrHeight = 0.5f;
  canvas.sortingOrder = 5;
  ui::Kit kit(scene, resources);
  platform::Text& label = kit.label("orbitLabel", &canvasObject.transform(), ui::centre({0.0f, 0.0f}, {260.0f, 30.0f}),
                                    "orbit", 18.0f, platform::TextAnchor::MiddleLeft, preview.color);
  // Hidden through its object, unlike the sprites: showing the label means activating the object,
  // not enabling a renderer.
  label.gameObject().setActive(false);
  preview.orbitLabel = label;
  preview.labelCanvas = canvas;
  return preview;
}

}  // namespace accretion
