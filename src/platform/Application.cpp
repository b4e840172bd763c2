// The frame of one application run and its shutdown.
#include "platform/Application.hpp"

#include "platform/core/Scene.hpp"

#include <chrono>

namespace platform {

namespace {

double wallSeconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace

Application::Application(Backend& backend, std::vector<SceneEntry> buildList, std::shared_ptr<LookLibrary> looks,
                         ResourceSettings resources)
    : Runtime(backend, std::move(buildList)),
      m_backend(backend),
      m_physics(std::make_unique<Physics>(*this)),
      m_resources(std::make_unique<Resources>(m_log, std::string(ACCRETION_SOURCE_DIR) + "/assets", std::move(looks),
                                              std::move(resources))) {
  // Attached in the body because the base class is built first, before the physics, resources and
  // render world it is handed exist.
  attachServices(*m_physics, m_renderWorld, *m_resources);
}

Application::~Application() {
  // Shut down here rather than in the base destructor, which runs only after the physics, the
  // resources and the render world are gone.
  shutdown();
  // After an earlier shutdown the call above returns at once, so this clears sequences begun since
  // then.
  m_sequences.clear();
}

void Application::runFrame() {
  m_inFrame = true;
  m_profile = {};
  const double frameStart = wallSeconds();
  // Each phase takes the wall time since the end of the one before.
  double lapStart = frameStart;
  auto lap = [&lapStart](double& phase) {
    const double now = wallSeconds();
    phase += now - lapStart;
    lapStart = now;
  };

  const int steps = m_time.beginFrame(m_backend.advanceClock());
  BackendEvents events;
  m_backend.pollEvents(m_input, events);
  if (events.paused) setPaused(*events.paused);
  // Quitting does not cut this frame short: run() looks at the request only before the next one.
  if (events.quitRequested) quit();
  m_profile.physicsSteps = steps;
  lap(m_profile.input);

  if (m_scene) {
    Scene& scene = *m_scene;
    scene.runStarts();
    lap(m_profile.starts);
    for (int i = 0; i < steps; ++i) m_physics->step(scene, m_time.fixedDeltaTime());
    lap(m_profile.physics);
    scene.runStarts();
    lap(m_profile.starts);
    scene.runUpdates();
    lap(m_profile.updates);
    m_sequences.resumeFrame(m_time.time(), frameNumber());
    lap(m_profile.sequences);
    scene.runAfterUpdates();
    lap(m_profile.afterUpdates);
    scene.flushDestroyed(m_time.time());
    lap(m_profile.flush);
  }
  m_backend.render(*this);
  lap(m_profile.render);
  if (m_scene) {
    m_sequences.resumeEndOfFrame(m_time.time(), frameNumber());
    lap(m_profile.sequences);
    m_scene->flushDestroyed(m_time.time());
    lap(m_profile.flush);
  }
  m_time.endFrame();
  m_input.endFrame();
  m_inFrame = false;
  // A requested load waits until the updates, drawing and flushes are done, so the `scene`
  // reference used above stays valid. The request is cleared first, so that one made during the
  // load is not wiped.
  if (m_pendingScene) {
    const int index = *m_pendingScene;
    m_pendingScene.reset();
    performSceneLoad(index);
  }
  m_profile.total = wallSeconds() - frameStart;

  for (const FramePhase& phase : kFramePhases) m_runProfile.*phase.seconds += m_profile.*phase.seconds;
  // The total and the step count have no entry in kFramePhases, so they are added separately.
  m_runProfile.total += m_profile.total;
  m_runProfile.physicsSteps += m_profile.physicsSteps;
  ++m_profiledFrames;
}

void Application::run(std::optional<int64_t> maxFrames) {
  int64_t frames = 0;
  while (!quitRequested() && (!maxFrames || frames < *maxFrames)) {
    runFrame();
    ++frames;
  }
  shutdown();
}

void Application::shutdown() {
  if (m_shutDown) return;
  // Set before the scene closes, so a call made from a quit or destroy callback returns at once.
  m_shutDown = true;
  closeScene();
  m_sequences.clear();
}

}  // namespace platform
