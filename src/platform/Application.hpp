// One run of the application: its services (time, input, physics, log,
// random, analytics, sequences), the build list of scenes, the loaded scene,
// and the frame.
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
// The static accessors of the game (scene singletons, the event bus) reach the
// running application through current(); tests may create several in turn.
#pragma once

#include "platform/Analytics.hpp"
#include "platform/Backend.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/Physics.hpp"
#include "platform/Random.hpp"
#include "platform/RenderWorld.hpp"
#include "platform/Resources.hpp"
#include "platform/Sequence.hpp"
#include "platform/Time.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Camera;
class Scene;

struct SceneEntry {
  std::string name;
  std::function<void(Scene&)> build;  // makes the scene's objects
};

// Wall time of each phase of the last frame, in seconds.
struct FrameProfile {
  double physics = 0.0;
  double updates = 0.0;
  double render = 0.0;
  double total = 0.0;
  int physicsSteps = 0;
};

class Application {
 public:
  Application(Backend& backend, std::vector<SceneEntry> buildList);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application being run (the most recently made one that still exists).
  static Application* current();
  // Runs `hook` whenever an Application is made: class-wide state of the game
  // (cached singletons, quitting flags) starts afresh with each run.
  static void addResetHook(std::function<void()> hook);

  Backend& backend() { return m_backend; }
  Time& time() { return m_time; }
  const Time& time() const { return m_time; }
  Input& input() { return m_input; }
  const Input& input() const { return m_input; }
  Physics& physics() { return *m_physics; }
  Log& log() { return m_log; }
  Random& random() { return m_random; }
  Analytics& analytics() { return m_analytics; }
  SequenceRunner& sequences() { return m_sequences; }
  // Materials and textures by path, under the source tree's assets folder.
  Resources& resources() { return *m_resources; }

  // Scenes.
  const std::vector<SceneEntry>& buildList() const { return m_buildList; }
  // Replaces the build list (the loaded scene stays until the next load).
  void setBuildList(std::vector<SceneEntry> buildList);
  // Index of the scene with this name, or -1.
  int sceneIndex(std::string_view name) const;
  // Loads the scene at `index` of the build list, replacing the current one:
  // at once when no frame is running, else at the end of the frame. An index
  // outside the list logs an error and changes nothing.
  void loadScene(int index);
  Scene* scene() { return m_scene.get(); }
  const Scene* scene() const { return m_scene.get(); }

  // Screen and device.
  int screenWidth() const { return m_backend.screenSize().x; }
  int screenHeight() const { return m_backend.screenSize().y; }
  bool isTouchDevice() const { return m_backend.isTouchDevice(); }
  float pixelsPerPoint() const { return m_backend.pixelsPerPoint(); }
  bool supportsImageEffects() const { return m_backend.supportsImageEffects(); }
  void openUrl(const std::string& url);

  // Asks the run to end after the current frame.
  void quit() { m_quitRequested = true; }
  bool quitRequested() const { return m_quitRequested; }
  // Sends onApplicationPause to the loaded scene (also done for backend events).
  void setPaused(bool paused);
  bool paused() const { return m_paused; }

  // Runs one frame.
  void runFrame();
  // Runs frames until quit (or `maxFrames` frames when given), then shuts down.
  void run(std::optional<int64_t> maxFrames = std::nullopt);
  // Sends onApplicationQuit, then destroys the scene; safe to call twice.
  void shutdown();

  // What the backend draws: cameras, renderers, lights, particles, grids, canvases.
  RenderWorld& renderWorld() { return m_renderWorld; }
  const RenderWorld& renderWorld() const { return m_renderWorld; }

  const FrameProfile& lastProfile() const { return m_profile; }
  // Number of the frame being run (1 for the first), or of the last one run
  // when called between frames.
  int64_t frameNumber() const { return m_time.frameCount() + (m_inFrame ? 1 : 0); }

 private:
  void performSceneLoad(int index);

  Backend& m_backend;
  std::vector<SceneEntry> m_buildList;
  Time m_time;
  Input m_input;
  Log m_log;
  Random m_random;
  Analytics m_analytics;
  std::unique_ptr<Physics> m_physics;
  std::unique_ptr<Resources> m_resources;
  SequenceRunner m_sequences;
  std::unique_ptr<Scene> m_scene;
  RenderWorld m_renderWorld;
  std::optional<int> m_pendingScene;
  FrameProfile m_profile;
  Application* m_previous = nullptr;
  bool m_inFrame = false;
  bool m_quitRequested = false;
  bool m_paused = false;
  bool m_shutDown = false;
};

}  // namespace platform
