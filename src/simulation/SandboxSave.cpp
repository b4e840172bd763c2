// Gathering the sandbox into a save and putting a save in its place.
#include "simulation/SandboxSave.hpp"

#include "input/InputInterface.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SandboxHistory.hpp"
#include "simulation/SceneSettings.hpp"
#include "simulation/TimeControl.hpp"

#include <chrono>
#include <ctime>

namespace accretion {

namespace {

// The time buttons' marker that goes with a time scale.
void showTimeMarker(float timeScale) {
  // A scene without time buttons has no marker to move.
  TimeControl* time = TimeControl::Instance();
  if (!time) return;
  // Exact comparison is meant: only 0 is a pause and only 1 the normal speed, so 0.5 gets the same
  // marker as 4.
  if (timeScale == 0.0f) {
    time->SelectThis(time->selectedPause.get());
  } else if (timeScale == 1.0f) {
    time->SelectThis(time->selectedNormal.get());
  } else {
    time->SelectThis(time->selectedFwd.get());
  }
}

}  // namespace

SandboxFileLimits sandboxFileLimits(const GravityManager& registry) {
  // Only the tier count comes from the scene; maxBodies keeps the default of its declaration.
  return SandboxFileLimits{.tierCount = registry.tiers.size()};
}

std::string utcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  // The text is 20 characters and its terminator, which fits the buffer and the reader's limit of
  // 32 bytes for "savedAt".
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Collects from the registry, the settings and the input controller. The last two may be absent,
// and then their part of the save keeps the defaults of SavedSandbox.
SavedSandbox gatherSandbox(const GravityManager& registry, std::string name, std::string savedAt) {
  SavedSandbox saved;
  saved.name = std::move(name);
  saved.savedAt = std::move(savedAt);
  // A scratch for this one capture; its reuse only pays off for repeated captures.
  SnapshotScratch scratch;
  captureSandbox(registry, saved.state, scratch);
  saved.settings.maxObjects = registry.maxObjects;
  if (const SceneSettings* settings = SceneSettings::Instance()) {
    saved.settings.enableTrail = settings->enableTrail;
    saved.settings.enableGrid = settings->enableGrid;
    saved.settings.enableAutoclean = settings->enableAutoclean;
    saved.settings.autocleanMode = settings->autocleanMode;
    saved.settings.enablePathPreview = settings->enablePathPreview;
    saved.settings.pathPreviewHorizon = settings->pathPreviewHorizon;
    saved.settings.enableConservedReadout = settings->enableConservedReadout;
  }
  if (const InputInterface* controller = InputInterface::Instance()) {
    if (const platform::Camera* camera = controller->mainCamera.get()) {
      saved.view.cameraPosition = camera->transform().position();
      saved.view.orthographicSize = camera->orthographicSize;
    }
    saved.view.orbitView = controller->ViewState() == InputInterface::ViewMode::View;
  }
  return saved;
}

std::optional<std::string> saveSandbox(const GravityManager& registry, const SaveStore& store, const std::string& name,
                                       std::string& error) {
  const std::string when = utcTimestamp();
  // The date, with characters that file names and the file name rule take.
  std::string dated = when;
  for (char& c : dated) {
    // "12:30:05Z" becomes "12-30-05Z". Only the file name uses this form; the save itself keeps
    // the colons.
    if (c == ':') c = '-';
  }
  const SavedSandbox saved = gatherSandbox(registry, name.empty() ? when : name, when);
  // The file name is built from the name as the user gave it, possibly empty, and not from the
  // date put in its place above.
  const std::optional<std::string> path =
      store.write(SaveStore::fileNameFor(name, dated), writeSandboxFile(saved), error);
  platform::Runtime& app = registry.app();
  if (!path) {
    app.log().error("Save refused: " + error);
    return std::nullopt;
  }
  app.log().info("Saved the sandbox to " + *path);
  app.analytics().customEvent("SaveSandbox", {{"Bodies", static_cast<int32_t>(saved.state.bodies.size())}});
  return path;
}

// Settings first, then the bodies and clock, then what depends on them: the marker, the history
// and the camera. It expects a save that has already been checked, as readSandboxFile returns it.
void openSandbox(GravityManager& registry, const SavedSandbox& saved) {
  registry.maxObjects = saved.settings.maxObjects;
  if (SceneSettings* settings = SceneSettings::Instance()) {
    if (settings->enableTrail != saved.settings.enableTrail) settings->SetEnableTrail(saved.settings.enableTrail);
    if (settings->enableGrid != saved.settings.enableGrid) settings->SetEnableGrid(saved.settings.enableGrid);
    settings->SetEnableAutoclean(saved.settings.enableAutoclean);
    settings->SetAutocleanMode(saved.settings.autocleanMode);
    settings->SetEnablePathPreview(saved.settings.enablePathPreview);
    settings->SetPathPreviewHorizon(saved.settings.pathPreviewHorizon);
    settings->SetEnableConservedReadout(saved.settings.enableConservedReadout);
  }
  restoreSandbox(registry, saved.state);
  // restoreSandbox sets the clock's scale but does not touch the buttons, so the marker is moved
  // here.
  showTimeMarker(saved.state.timeScale);
  // Left in place, the snapshots would let the timeline scrub back into the sandbox just replaced.
  // Cleared after the restore, so nothing recorded during it stays either.
  if (SandboxHistory* history = SandboxHistory::Instance()) history->clear();
  if (InputInterface* controller = InputInterface::Instance()) {
    if (platform::Camera* camera = controller->mainCamera.get()) {
      // Placed after restoreSandbox, which may start or stop following a body.
      camera->transform().setPosition(saved.view.cameraPosition);
      controller->SetZoom(saved.view.orthographicSize);
    }
    // The controller is asked to toggle, not to take a given view, so this must run only when the
    // two differ; otherwise it would leave the view that was saved.
    if (saved.view.orbitView != (controller->ViewState() == InputInterface::ViewMode::View)) {
      controller->ToggleViewCameraFullScreen();
    }
  }
  registry.app().analytics().customEvent("OpenSandbox",
                                         {{"Bodies", static_cast<int32_t>(saved.state.bodies.size())}});
}

bool openSandboxFile(GravityManager& registry, const std::string& path, std::string& error) {
  // The file is read and checked in full before the running sandbox is touched.
  const std::optional<SavedSandbox> saved = SaveStore::read(path, sandboxFileLimits(registry), error);
  if (!saved) {
    registry.app().log().error("Open refused: " + error);
    return false;
  }
  openSandbox(registry, *saved);
  return true;
}

}  // namespace accretion
