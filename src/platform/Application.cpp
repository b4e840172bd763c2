// The frame of one application run, scene loading and shutdown.
#include "platform/Application.hpp"

#include "platform/Camera.hpp"
#include "platform/Scene.hpp"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {

Application* g_current = nullptr;

std::vector<std::function<void()>>& resetHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

double wallSeconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace

Application::Application(Backend& backend, std::vector<SceneEntry> buildList)
    : m_backend(backend),
      m_buildList(std::move(buildList)),
      m_physics(std::make_unique<Physics>(*this)),
      m_resources(std::make_unique<Resources>(m_log, std::string(ACCRETION_SOURCE_DIR) + "/assets")) {
  m_previous = g_current;
  g_current = this;
  m_input.setTouchSupported(backend.isTouchDevice());
  for (const auto& hook : resetHooks()) hook();
}

Application::~Application() {
  shutdown();
  m_sequences.clear();
  g_current = m_previous;
}

Application* Application::current() { return g_current; }

void Application::addResetHook(std::function<void()> hook) { resetHooks().push_back(std::move(hook)); }

int Application::sceneIndex(std::string_view name) const {
  for (size_t i = 0; i < m_buildList.size(); ++i) {
    if (m_buildList[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void Application::setBuildList(std::vector<SceneEntry> buildList) { m_buildList = std::move(buildList); }

void Application::loadScene(int index) {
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

void Application::performSceneLoad(int index) {
  if (m_scene) {
    m_scene->destroyAll();
    m_scene.reset();
  }
  const SceneEntry& entry = m_buildList[static_cast<size_t>(index)];
  m_scene = std::make_unique<Scene>(*this, entry.name, index);
  Scene::Build build(*m_scene);
  if (entry.build) entry.build(*m_scene);
}

void Application::openUrl(const std::string& url) {
  if (!m_backend.openUrl(url)) m_log.error("Could not open the address " + url);
}

void Application::setPaused(bool paused) {
  if (paused == m_paused) return;
  m_paused = paused;
  if (m_scene) m_scene->sendApplicationPause(paused);
}

void Application::runFrame() {
  m_inFrame = true;
  const double frameStart = wallSeconds();
  const int steps = m_time.beginFrame(m_backend.advanceClock());
  BackendEvents events;
  m_backend.pollEvents(m_input, events);
  if (events.paused) setPaused(*events.paused);
  if (events.quitRequested) quit();

  m_profile = {};
  m_profile.physicsSteps = steps;
  if (m_scene) {
    Scene& scene = *m_scene;
    scene.runStarts();
    const double physicsStart = wallSeconds();
    for (int i = 0; i < steps; ++i) m_physics->step(scene, m_time.fixedDeltaTime());
    const double updatesStart = wallSeconds();
    m_profile.physics = updatesStart - physicsStart;
    scene.runStarts();
    scene.runUpdates();
    m_sequences.resumeFrame(m_time.time(), frameNumber());
    scene.runAfterUpdates();
    scene.flushDestroyed(m_time.time());
    m_profile.updates = wallSeconds() - updatesStart;
  }
  const double renderStart = wallSeconds();
  m_backend.render(*this);
  m_profile.render = wallSeconds() - renderStart;
  if (m_scene) {
    m_sequences.resumeEndOfFrame(m_time.time(), frameNumber());
    m_scene->flushDestroyed(m_time.time());
  }
  m_time.endFrame();
  m_input.endFrame();
  m_inFrame = false;
  if (m_pendingScene) {
    const int index = *m_pendingScene;
    m_pendingScene.reset();
    performSceneLoad(index);
  }
  m_profile.total = wallSeconds() - frameStart;
}

void Application::run(std::optional<int64_t> maxFrames) {
  int64_t frames = 0;
  while (!m_quitRequested && (!maxFrames || frames < *maxFrames)) {
    runFrame();
    ++frames;
  }
  shutdown();
}

void Application::shutdown() {
  if (m_shutDown) return;
  m_shutDown = true;
  if (m_scene) {
    m_scene->sendApplicationQuit();
    m_scene->destroyAll();
    m_scene.reset();
  }
  m_sequences.clear();
}

}  // namespace platform
