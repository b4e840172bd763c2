// One run of the application: the runtime's services, the physics, the
// resources and the render world it owns, and the frame.
//
// The frame, in order (runFrame):
//   1. clock and backend events (input, pause, quit); input fed before the
//      frame (by a script) is seen by this frame too
//   2. pending starts
//   3. the physics steps this frame owes: physics-step callbacks, integration,
//      trigger contacts one after another
//   4. pending starts (objects made during the physics steps)
//   5. frame updates
//   6. step sequences and delayed invocations that are due
//   7. after-frame updates
//   8. destruction of the objects scheduled for it
//   9. drawing
//  10. end-of-frame sequences, then destruction again
//  11. a requested scene load; the input edges of the frame are cleared
#pragma once

#include "platform/Backend.hpp"
#include "platform/core/Runtime.hpp"
#include "platform/data/Resources.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/RenderWorld.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Wall time of each phase of the last frame, in seconds.
struct FrameProfile {
  double physics = 0.0;
  double updates = 0.0;
  double render = 0.0;
  double total = 0.0;
  int physicsSteps = 0;
};

class Application : public Runtime {
 public:
  // `looks` answers the "procedural:" texture references of this run's
  // resources (see LookLibrary); one library may serve many applications.
  Application(Backend& backend, std::vector<SceneEntry> buildList, std::shared_ptr<LookLibrary> looks = nullptr);
  ~Application();

  // The application being run (the most recently made one that still exists).
  static Application* current() { return static_cast<Application*>(Runtime::current()); }

  Backend& backend() { return m_backend; }

  // Runs one frame.
  void runFrame();
  // Runs frames until quit (or `maxFrames` frames when given), then shuts down.
  void run(std::optional<int64_t> maxFrames = std::nullopt);
  // Sends onApplicationQuit, then destroys the scene; safe to call twice.
  void shutdown();

  const FrameProfile& lastProfile() const { return m_profile; }

 private:
  Backend& m_backend;
  std::unique_ptr<Physics> m_physics;
  std::unique_ptr<Resources> m_resources;
  RenderWorld m_renderWorld;
  FrameProfile m_profile;
  bool m_shutDown = false;
};

}  // namespace platform
