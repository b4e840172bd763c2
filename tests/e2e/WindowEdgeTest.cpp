// Edges in the window's frame, judged by the pixels of its screenshots: a
// sphere's outline and grid lines seen slanted blend into the background
// across the edge (the scene is multisampled, or drawn with one sample and
// smoothed on its way to the window) instead of stepping from the surface's
// colour straight to the background's.
#include "platform/core/Layers.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/WarpGrid.hpp"
#include "WindowFixture.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace {

constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};  // too dark for an unlit body's glow

// Pixels on an edge with the background: lit, but short of the full colour.
int blendedPixels(const Picture& picture) {
  int blended = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const float b = picture.brightness(x, y);
      blended += b > 40.0f && b < 215.0f ? 1 : 0;
    }
  }
  return blended;
}

TEST(WindowEdgeTest, SlantedEdgesBlendIntoTheBackground) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> build;
    int leastBlended;  // pixels between the two colours, for edges that have none without smoothing
  };
  const Case cases[] = {
      // A disc of radius 72 pixels: a third of its outline of about 450.
      {"a sphere's outline",
       [](Scene& scene) {
         topDownCamera(scene, 10.0f);
         sphere(scene, {0, 0, 0}, 12.0f, material(MaterialKind::Unlit, kBlue));
       },
       150},
      // Seen turned by 20 degrees, the grid's 2 x 15 lines of 180 pixels
      // each cross the screen as shallow staircases: half their length.
      {"a slanted grid line",
       [](Scene& scene) {
         Camera& camera = topDownCamera(scene, 10.0f);
         camera.transform().setEulerAngles({90.0f, 20.0f, 0.0f});
         auto& object = scene.createObject("grid");
         object.setLayer(layers::kGrid);
         auto& grid = object.addComponent<WarpGrid>();
         grid.settings.columns = 16;
         grid.settings.rows = 16;
         grid.settings.spacing = 1.0f;
         grid.settings.baseColor = kBlue;
       },
       2700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window window(c.build);
    OPEN_OR_SKIP(window);
    window.frames(2);
    const Picture picture = window.capture();
    ASSERT_EQ(picture.width, kSmall.x);
    EXPECT_GE(blendedPixels(picture), c.leastBlended);
  }
}

}  // namespace
}  // namespace platform
