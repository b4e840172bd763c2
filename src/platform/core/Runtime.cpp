// Scene loading, pausing and the chain of current runs.
#include "platform/core/Runtime.hpp"

#include "platform/core/Scene.hpp"

namespace platform {

namespace {

// Keeps the existing runs as a chain: the constructor saves the current run and takes its place,
// and the destructor puts the saved one back, so nested runs must end in the reverse order of
// their making. In between, a run loads scenes by index from its build list, at once or, during a
// frame, by leaving the index in m_pendingScene, and passes pause and quit messages to the loaded
// scene.
Runtime* g_current = nullptr;

}  // namespace

Runtime::Runtime(Display& display, std::vector<SceneEntry> buildList)
    : m_display(display), m_buildList(std::move(buildList)) {
  m_previous = g_current;
  g_current = this;
  m_input.setTouchSupported(display.isTouchDevice());
}

Runtime::~Runtime() {
  m_sequences.clear();
  // Newest first: state made later may refer to state made before it.
  while (!m_runState.empty()) {
    const RunStateEntry entry = m_runState.back();
    // The entry is copied and popped before it is destroyed, so a destructor that adds new run
    // state gets that state destroyed by this same loop. current() still returns this run
    // meanwhile.
    m_runState.pop_back();
    entry.destroy(entry.object);
  }
  g_current = m_previous;
}

Runtime* Runtime::current() { return g_current; }

void* Runtime::findRunState(const void* key) const {
  for (const RunStateEntry& entry : m_runState) {
    if (entry.key == key) return entry.object;
  }
  return nullptr;
}

void Runtime::attachServices(Physics& physics, RenderWorld& renderWorld, Resources& resources) {
  m_physics = &physics;
  m_renderWorld = &renderWorld;
  m_resources = &resources;
}

int Runtime::sceneIndex(std::string_view name) const {
  for (size_t i = 0; i < m_buildList.size(); ++i) {
    if (m_buildList[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void Runtime::setBuildList(std::vector<SceneEntry> buildList) { m_buildList = std::move(buildList); }

void Runtime::loadScene(int index) {
  if (index < 0 || index >= static_cast<int>(m_buildList.size())) {
    m_log.error("Scene " + std::to_string(index) + " is not in the build list");
    return;
  }
  if (m_inFrame) {
    m_pendingScene = index;
  } else {
    performSceneLoad(index);
  }
}

void Runtime::performSceneLoad(int index) {
  if (m_scene) {
    m_scene->destroyAll();
    m_scene.reset();
  }
  const SceneEntry& entry = m_buildList[static_cast<size_t>(index)];
  m_scene = std::make_unique<Scene>(*this, entry.name, index);
  // Holds onCreate and onEnable back until this function returns, when all the builder's objects
  // exist and m_scene already points to the new scene.
  Scene::Build build(*m_scene);
  if (entry.build) entry.build(*m_scene);
}

void Runtime::closeScene() {
  if (!m_scene) return;
  m_scene->sendApplicationQuit();
  m_scene->destroyAll();
  m_scene.reset();
}

void Runtime::openUrl(const std::string& url) {
  if (!m_display.openUrl(url)) m_log.error("Could not open the address " + url);
}

void Runtime::setPaused(bool paused) {
  if (paused == m_paused) return;
  m_paused = paused;
  if (m_scene) m_scene->sendApplicationPause(paused);
}

}  // namespace platform
