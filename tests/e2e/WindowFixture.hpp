// A real window (SDL's offscreen driver unless SDL_VIDEODRIVER says
// otherwise) with an application over a test scene or the game's own, and
// its screenshots read back as pictures, for the window tests.
#pragma once

#include "platform/Application.hpp"
#include "platform/Backend.hpp"
#include "platform/RunOptions.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/math/Math.hpp"
#include "support/DriverAllocations.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

inline constexpr glm::ivec2 kSmall{320, 240};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // rows from the top, as in the file

  // Colour (0..255) at x from the left and y from the bottom, as on screen.
  Vec3 at(int x, int y) const;
  float brightness(int x, int y) const;
  // Share of the pixels of [x0, x1) x [y0, y1) brighter than `threshold`.
  float litShare(int x0, int y0, int x1, int y1, float threshold) const;
};

// A window with an application over one test scene.
class Window {
 public:
  Window(std::function<void(Scene&)> build, glm::ivec2 size = kSmall);
  // An application with an empty build list, for a caller that sets up its own.
  explicit Window(const RunOptions& options);
  ~Window();

  bool open() const { return m_backend != nullptr; }
  const std::string& error() const { return m_error; }
  Application& app() { return *m_app; }
  Backend& backend() { return *m_backend; }
  Scene& scene() { return *m_app->scene(); }

  // The game's data and build list, seeded, and its scene `name` loaded;
  // false with the data's problems as a test failure.
  bool loadGame(const std::string& name, uint32_t seed = 7);

  void frames(int count) {
    for (int i = 0; i < count; ++i) m_app->runFrame();
  }
  bool save(const std::string& path) { return m_backend->screenshot(path); }
  Picture capture();

 private:
  DriverAllocations m_driverAllocations;  // first made, last gone
  std::string m_error;
  std::unique_ptr<Backend> m_backend;
  std::unique_ptr<Application> m_app;  // goes before the backend it draws with
};

#define OPEN_OR_SKIP(window) \
  if (!(window).open()) GTEST_SKIP() << "no window: " << (window).error()

// Scene pieces the window tests share.
// A camera straight above the origin looking down: screen right is +x, screen up +z.
Camera& topDownCamera(Scene& scene, float halfHeight, Color background = {0, 0, 0, 1});
MaterialPtr material(MaterialKind kind, Color color = Color(1.0f), TexturePtr texture = nullptr);
// A uvSphere of `diameter` at `position`.
MeshRenderer& sphere(Scene& scene, Vec3 position, float diameter, MaterialPtr look, int layer = 0);
Light& light(Scene& scene, Vec3 position, float range, float intensity);

}  // namespace platform
