// The services of one run that its objects reach through their scene: time,
// input, log, random, analytics, sequences, the screen, the build list and the
// loaded scene. The physics, the render world and the resources belong to
// libraries built on this one; the Application that owns them hands them over,
// so this library names them without depending on them.
//
// The static accessors of the game (scene singletons, the undo history, the
// name generator) reach the running one through current() and keep their
// state in it (runState), so a run starts clean and leaves nothing behind;
// tests may create several in turn, or one inside another.
#pragma once

#include "platform/core/Analytics.hpp"
#include "platform/core/Display.hpp"
#include "platform/core/Input.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Sequence.hpp"
#include "platform/core/Time.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Physics;
class Resources;
class Scene;
struct RenderWorld;

struct SceneEntry {
  std::string name;
  std::function<void(Scene&)> build;  // makes the scene's objects
};

class Runtime {
 public:
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The run being played (the most recently made one that still exists).
  static Runtime* current();

  // This run's one T, made by `make` (returning std::unique_ptr<T>) on first
  // use and destroyed with the run, the last made first. The state of the
  // game's singletons lives here rather than in statics, so that it cannot
  // outlive the run or leak into another one.
  template <class T, class Make>
  T& runState(Make&& make) {
    if (void* found = findRunState(runStateKey<T>())) return *static_cast<T*>(found);
    std::unique_ptr<T> made = make();
    T& object = *made;
    m_runState.push_back({runStateKey<T>(), made.release(), [](void* p) { delete static_cast<T*>(p); }});
    return object;
  }
  template <class T>
  T& runState() {
    return runState<T>([] { return std::make_unique<T>(); });
  }

  Time& time() { return m_time; }
  const Time& time() const { return m_time; }
  Input& input() { return m_input; }
  const Input& input() const { return m_input; }
  Log& log() { return m_log; }
  Random& random() { return m_random; }
  Analytics& analytics() { return m_analytics; }
  SequenceRunner& sequences() { return m_sequences; }
  Physics& physics() { return *m_physics; }
  // Materials and textures by path, under the source tree's assets folder.
  Resources& resources() { return *m_resources; }
  // What the backend draws: cameras, renderers, lights, particles, grids, canvases.
  RenderWorld& renderWorld() { return *m_renderWorld; }
  const RenderWorld& renderWorld() const { return *m_renderWorld; }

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
  int screenWidth() const { return m_display.screenSize().x; }
  int screenHeight() const { return m_display.screenSize().y; }
  bool isTouchDevice() const { return m_display.isTouchDevice(); }
  float pixelsPerPoint() const { return m_display.pixelsPerPoint(); }
  bool supportsImageEffects() const { return m_display.supportsImageEffects(); }
  void openUrl(const std::string& url);
  // After writing a file the user will want back on a later visit (a save).
  void keepWrittenFiles() { m_display.keepWrittenFiles(); }

  // Asks the run to end after the current frame.
  void quit() { m_quitRequested = true; }
  bool quitRequested() const { return m_quitRequested; }
  // Sends onApplicationPause to the loaded scene (also done for backend events).
  void setPaused(bool paused);
  bool paused() const { return m_paused; }

  // Number of the frame being run (1 for the first), or of the last one run
  // when called between frames.
  int64_t frameNumber() const { return m_time.frameCount() + (m_inFrame ? 1 : 0); }

 protected:
  Runtime(Display& display, std::vector<SceneEntry> buildList);
  ~Runtime();

  // The services of the libraries above this one, owned by the Application.
  void attachServices(Physics& physics, RenderWorld& renderWorld, Resources& resources);
  // Replaces the loaded scene by the one at `index` (a valid index).
  void performSceneLoad(int index);
  // Destroys the loaded scene, if any, after telling it that the run quits.
  void closeScene();

  Time m_time;
  Input m_input;
  Log m_log;
  Random m_random;
  Analytics m_analytics;
  SequenceRunner m_sequences;
  std::unique_ptr<Scene> m_scene;
  std::optional<int> m_pendingScene;
  bool m_inFrame = false;

 private:
  Display& m_display;
  std::vector<SceneEntry> m_buildList;
  Physics* m_physics = nullptr;
  RenderWorld* m_renderWorld = nullptr;
  Resources* m_resources = nullptr;
  struct RunStateEntry {
    const void* key;
    void* object;
    void (*destroy)(void*);
  };
  // One address per type, without run-time type information.
  template <class T>
  static const void* runStateKey() {
    static const char key = 0;
    return &key;
  }
  void* findRunState(const void* key) const;

  std::vector<RunStateEntry> m_runState;  // a handful of entries: searched in order
  Runtime* m_previous = nullptr;
  bool m_quitRequested = false;
  bool m_paused = false;
};

}  // namespace platform
