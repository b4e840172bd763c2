// The window tests' window, game loading and screenshot reading.
#include "WindowFixture.hpp"

#include "foundation/DataBuilder.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "scenes/BuildList.hpp"
#include "scenes/SceneAssets.hpp"
#include "support/Runner.hpp"
#include "support/SharedLooks.hpp"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

Vec3 Picture::at(int x, int y) const {
  const size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

float Picture::brightness(int x, int y) const {
  const Vec3 c = at(x, y);
  return std::max({c.r, c.g, c.b});
}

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
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  RunOptions options;
  options.size = size;
  m_backend = createSdlBackend(options, m_error);
  if (!m_backend) return;
  m_app = std::make_unique<Application>(*m_backend, std::vector<SceneEntry>{{"test", std::move(build)}},
                                        testing_support::sharedLooks());
  m_app->loadScene(0);
}

Window::Window(const RunOptions& options) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  m_backend = createSdlBackend(options, m_error);
  if (m_backend) {
    m_app = std::make_unique<Application>(*m_backend, std::vector<SceneEntry>{}, testing_support::sharedLooks());
  }
}

Window::~Window() = default;

bool Window::loadGame(const std::string& name, uint32_t seed) {
  m_app->random().seed(seed);
  accretion::DataBuilder::Seed(seed);
  DataErrors errors;
  const auto assets = accretion::loadSceneAssets(*m_app, *testing_support::sharedLooks(), errors);
  EXPECT_TRUE(assets) << errors.joined();
  if (!assets) return false;
  m_app->setBuildList(accretion::gameBuildList(assets));
  m_app->loadScene(m_app->sceneIndex(name));
  return true;
}

Picture Window::capture() {
  static int shot = 0;
  const std::string path = testing_support::makeTempDir("window-render") + "/shot" + std::to_string(shot++) + ".png";
  Picture picture;
  if (!m_backend->screenshot(path)) return picture;
  int channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
  if (pixels) {
    picture.rgb.assign(pixels, pixels + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3);
    stbi_image_free(pixels);
  }
  return picture;
}

}  // namespace platform
