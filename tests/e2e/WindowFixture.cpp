// The window tests' window, game loading, screenshot reading and scene pieces.
#include "WindowFixture.hpp"

#include "foundation/DataBuilder.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "scenes/BuildList.hpp"
#include "scenes/SceneAssets.hpp"
#include "support/Runner.hpp"
#include "support/SharedLooks.hpp"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace platform {

// Runs a scene in an offscreen window and turns its frames into pixels a test can measure. A
// Window creates the backend first and then an Application on top of it, showing either a scene
// the test builds or the game's own after loadGame. capture() goes through a PNG on disk into a
// Picture, which counts y from the bottom as the camera's screen points do. The free functions at
// the end put cameras, spheres and lights into a test's scene.
Vec3 Picture::at(int x, int y) const {
  // The image is stored top row first, three bytes a pixel, hence the flip: in a 4 x 3 picture,
  // at(1, 0) starts at byte (2 * 4 + 1) * 3 = 27. Coordinates are not checked, so callers keep
  // them inside the picture.
  const size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

// The strongest channel counts, not a weighted mean, so pure blue reads as bright as white.
float Picture::brightness(int x, int y) const {
  const Vec3 c = at(x, y);
  return std::max({c.r, c.g, c.b});
}

// The upper bounds are exclusive, and an empty box gives 0 instead of dividing by zero.
float Picture::litShare(int x0, int y0, int x1, int y1, float threshold) const {
  int lit = 0, all = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      lit += brightness(x, y) > threshold ? 1 : 0;
      ++all;
    }
  }
  return all ? static_cast<float>(lit) / static_cast<float>(all) : 0.0f;
}

Window::Window(std::function<void(Scene&)> build, glm::ivec2 size) {
  // The last argument keeps a driver already set in the environment, so a run can choose a visible
  // one.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  RunOptions options;
  options.size = size;
  m_backend = createSdlBackend(options, m_error);
  if (!m_backend) return;
  m_app = std::make_unique<Application>(*m_backend, std::vector<SceneEntry>{{"test", std::move(build)}},
                                        testing_support::sharedLooks());
  m_app->loadScene(0);
}

// No scene is loaded here: the build list stays empty until loadGame fills it.
Window::Window(const RunOptions& options) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  m_backend = createSdlBackend(options, m_error);
  if (m_backend) {
    m_app = std::make_unique<Application>(*m_backend, std::vector<SceneEntry>{}, testing_support::sharedLooks());
  }
}

Window::~Window() = default;

bool Window::loadGame(const std::string& name, uint32_t seed) {
  // Both generators are seeded before anything loads, so that random draws made while loading
  // repeat from run to run. The window must have opened, as m_app is used unchecked.
  m_app->random().seed(seed);
  accretion::DataBuilder::Seed(seed);
  DataErrors errors;
  const auto assets = accretion::loadSceneAssets(*m_app, *testing_support::sharedLooks(), errors);
  // EXPECT with a separate return, because gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  EXPECT_TRUE(assets) << errors.joined();
  if (!assets) return false;
  m_app->setBuildList(accretion::gameBuildList(assets));
  m_app->loadScene(m_app->sceneIndex(name));
  return true;
}

Picture Window::capture() {
  // Shared by all windows of the process, so no two captures get the same file name.
  static int shot = 0;
  const std::string path = testing_support::makeTempDir("window-render") + "/shot" + std::to_string(shot++) + ".png";
  Picture picture;
  if (!m_backend->screenshot(path)) return picture;
  int channels = 0;
  // Asking for 3 channels drops any alpha, which the three-byte stride in at() relies on. If
  // saving or reading fails, `rgb` stays empty.
  unsigned char* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
  if (pixels) {
    picture.rgb.assign(pixels, pixels + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3);
    stbi_image_free(pixels);
  }
  return picture;
}

Camera& topDownCamera(Scene& scene, float halfHeight, Color background) {
  auto& camera = scene.createObject("camera").addComponent<Camera>();
  camera.orthographic = true;
  // Half the view's height in world units: with 20 on a 720-pixel-high screen, a unit covers 720 /
  // 40 = 18 pixels.
  camera.orthographicSize = halfHeight;
  camera.farClipPlane = 200.0f;
  camera.backgroundColor = background;
  camera.transform().setPosition({0.0f, 50.0f, 0.0f});
  // A pitch of 90 degrees looks straight down from y = 50, so the plane y = 0 lies well within the
  // far clip of 200.
  camera.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  return camera;
}

MaterialPtr material(MaterialKind kind, Color color, TexturePtr texture) {
  auto made = std::make_shared<Material>("test", kind);
  made->setColor(Material::kColor, color);
  if (texture) made->setTexture(Material::kMainTex, std::move(texture));
  return made;
}

MeshRenderer& sphere(Scene& scene, Vec3 position, float diameter, MaterialPtr look, int layer) {
  // Built once and shared by every sphere; the scale below sets the size, the mesh being one unit
  // across.
  static const MeshPtr mesh = meshes::uvSphere();
  auto& object = scene.createObject("sphere");
  object.setLayer(layer);
  object.transform().setPosition(position);
  object.transform().setLocalScale(Vec3(diameter));
  auto& renderer = object.addComponent<MeshRenderer>();
  renderer.mesh = mesh;
  renderer.setSharedMaterial(std::move(look));
  return renderer;
}

Light& light(Scene& scene, Vec3 position, float range, float intensity) {
  auto& made = scene.createObject("light").addComponent<Light>();
  made.transform().setPosition(position);
  made.range = range;
  made.intensity = intensity;
  return made;
}

}  // namespace platform
