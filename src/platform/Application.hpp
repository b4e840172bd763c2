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

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Wall time of each phase of one frame, in seconds, in frame order. A phase
// that runs twice (starts before and after the physics steps, sequences of
// the frame and of its end, the flush after the updates and after drawing)
// adds both runs; the total also holds the end of the frame and a scene load.
struct FrameProfile {
  double input = 0.0;  // the clock and the backend's events
  double starts = 0.0;
  double physics = 0.0;  // every physics step: callbacks, integration, contacts
  double updates = 0.0;
  double sequences = 0.0;  // and delayed invocations
  double afterUpdates = 0.0;
  double flush = 0.0;  // destruction of the objects scheduled for it
  double render = 0.0;
  double total = 0.0;
  int physicsSteps = 0;
};

struct FramePhase {
  const char* name;
  double FrameProfile::*seconds;
};
// The phases of FrameProfile by name, in frame order, for reports.
inline constexpr std::array<FramePhase, 8> kFramePhases{{{"input", &FrameProfile::input},
                                                          {"starts", &FrameProfile::starts},
                                                          {"physics", &FrameProfile::physics},
                                                          {"updates", &FrameProfile::updates},
                                                          {"sequences", &FrameProfile::sequences},
                                                          {"afterUpdates", &FrameProfile::afterUpdates},
                                                          {"flush", &FrameProfile::flush},
                                                          {"render", &FrameProfile::render}}};

class Application : public Runtime {
 public:
  // `looks` answers the "procedural:" texture references of this run's
  // resources (see LookLibrary); one library may serve many applications.
  // `resources` says where the resources find the optional real maps.
  Application(Backend& backend, std::vector<SceneEntry> buildList, std::shared_ptr<LookLibrary> looks = nullptr,
              ResourceSettings resources = {});
  ~Application();

  // The application being run (the most recently made one that still exists).
  static Application* current() { return static_cast<Application*>(Runtime::current()); }

  Backend& backend() { return m_backend; }
  const Backend& backend() const { return m_backend; }

  // Runs one frame.
  void runFrame();
  // Runs frames until quit (or `maxFrames` frames when given), then shuts down.
  void run(std::optional<int64_t> maxFrames = std::nullopt);
  // Sends onApplicationQuit, then destroys the scene; safe to call twice.
  void shutdown();

  const FrameProfile& lastProfile() const { return m_profile; }
  // The profiles of every frame of this run added up, and how many they are.
  const FrameProfile& runProfile() const { return m_runProfile; }
  int64_t profiledFrames() const { return m_profiledFrames; }

 private:
  Backend& m_backend;
  std::unique_ptr<Physics> m_physics;
  std::unique_ptr<Resources> m_resources;
  RenderWorld m_renderWorld;
  FrameProfile m_profile;
  FrameProfile m_runProfile;
  int64_t m_profiledFrames = 0;
  bool m_shutDown = false;
};

}  // namespace platform
