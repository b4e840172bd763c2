// The real main scene in a headless application at 1280 x 720, for
// benchmarks of whole frames and of its parts.
#pragma once

#include "platform/Application.hpp"
#include "platform/core/Scene.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "simulation/GravityManager.hpp"

#include <memory>
#include <vector>

namespace bench {

class MainScene {
 public:
  // Headless, or drawn through `backend` (which must outlive the scene).
  MainScene();
  explicit MainScene(platform::Backend& backend);

  platform::Application& app() { return *m_app; }
  platform::Scene& scene() { return *m_app->scene(); }
  accretion::GravityManager& registry() { return *scene().findObjectOfType<accretion::GravityManager>(); }

  // Replaces the start-up system by `count` bodies of masses 50..300 on a grid
  // with `spacing` between neighbours, none touching, all at rest.
  void spread(int count, float spacing);
  // Puts every body back at its place, at rest, so that long runs neither drift nor merge.
  void reset();

 private:
  platform::HeadlessBackend m_headless;
  std::unique_ptr<platform::Application> m_app;
  std::vector<platform::Vec3> m_homes;
};

}  // namespace bench
