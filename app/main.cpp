// The `accretion` executable: parses the command line, picks the backend,
// builds the application with the game's scenes and runs it.
#include "appearance/looks/ProceduralLooks.hpp"
#include "foundation/DataBuilder.hpp"
#include "platform/core/Analytics.hpp"
#include "platform/Application.hpp"
#include "platform/Dump.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/OutputFile.hpp"
#include "platform/RunOptions.hpp"
#include "platform/core/Scene.hpp"
#include "platform/Script.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "scenes/BuildList.hpp"
#include "scenes/SceneAssets.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SandboxSave.hpp"

#include <nlohmann/json.hpp>

#ifdef ACCRETION_HAS_SDL
#include "platform/sdl/SdlBackend.hpp"
#endif
#ifdef ACCRETION_HAS_WEB
#include "platform/web/WebBackend.hpp"
#endif

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace {

constexpr int kExitBadInput = 2;
constexpr int64_t kDefaultHeadlessFrames = 600;

int refuse(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return kExitBadInput;
}

// Scene index for --scene NAME|INDEX, or -1.
int resolveScene(const std::vector<platform::SceneEntry>& list, const std::string& wanted) {
  int index = -1;
  const auto result = std::from_chars(wanted.data(), wanted.data() + wanted.size(), index);
  if (result.ec == std::errc{} && result.ptr == wanted.data() + wanted.size()) {
    return index >= 0 && index < static_cast<int>(list.size()) ? index : -1;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == wanted) return static_cast<int>(i);
  }
  return -1;
}

// What a run holds from its start to its end: the browser calls its frames
// one by one, after main has returned.
struct Run {
  std::optional<platform::RunOptions> options;
  std::unique_ptr<platform::Backend> backend;
  std::unique_ptr<platform::Application> app;
  std::optional<platform::ScriptPlayer> player;
  platform::DumpOptions dumpOptions;
  std::optional<accretion::SavedSandbox> opened;  // --open: takes the place of the sandbox after the first frame
  bool headless = false;
  int64_t frameLimit = -1;  // no limit
  int64_t frames = 0;

  // One frame; false when the run is over.
  bool step() {
    if (app->quitRequested() || (frameLimit >= 0 && frames >= frameLimit)) return false;
    if (player && !player->beforeFrame(*app)) return false;
    app->runFrame();
    ++frames;
    // The scene starts in its first frame; the save then takes its place.
    if (opened && frames == 1) {
      if (accretion::GravityManager* registry = accretion::GravityManager::Instance()) {
        accretion::openSandbox(*registry, *opened);
      }
    }
    return true;
  }
  // Writes what the run was asked to leave behind; the exit status.
  int finish();
};

#ifdef ACCRETION_HAS_WEB
// The run a page is playing, for its queries.
Run* g_browserRun = nullptr;
#endif

}  // namespace

#ifdef ACCRETION_HAS_WEB
// Lets the page and its tests look into the running game: "frame" returns
// the number of frames run, "dump" the state dump, "profile" the seconds of
// the last frame and of its drawing and its physics steps ("total render
// steps"), "locate NAME" the control's centre in canvas pixels from the lower
// left ("x y"), or "" when there is none. The text lives until the next call.
extern "C" const char* accretionQuery(const char* question) {
  static std::string answer;
  answer.clear();
  if (!g_browserRun) return answer.c_str();
  const std::string_view asked(question);
  if (asked == "frame") {
    answer = std::to_string(g_browserRun->frames);
  } else if (asked == "dump") {
    answer = platform::dumpState(*g_browserRun->app, g_browserRun->dumpOptions).dump();
  } else if (asked == "profile") {
    const platform::FrameProfile& last = g_browserRun->app->lastProfile();
    answer = std::to_string(last.total) + " " + std::to_string(last.render) + " " + std::to_string(last.physicsSteps);
  } else if (asked.starts_with("locate ")) {
    if (const auto at = platform::locateControl(*g_browserRun->app, asked.substr(7))) {
      answer = std::to_string(at->x) + " " + std::to_string(at->y);
    }
  }
  return answer.c_str();
}
#endif

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  std::string error;
  const auto options = platform::parseRunOptions(args, error);
  if (!options) return refuse("accretion: " + error + "\n" + platform::runOptionsUsage());
  if (options->help) {
    std::fputs(platform::runOptionsUsage().c_str(), stdout);
    return 0;
  }

  std::optional<platform::Script> script;
  if (options->script) {
    script = platform::loadScript(*options->script, error);
    if (!script) return refuse(error);
    if (!platform::checkScriptOutputs(*script, error)) return refuse(error);
  }
  // Files written at the end of the run are checked now, not after all its frames.
  for (const auto& [name, path] : {std::pair{"--dump", &options->dump}, std::pair{"--log", &options->log},
                                   std::pair{"--screenshot", &options->screenshot}}) {
    if (!*path) continue;
    if (const std::string problem = platform::outputFileProblem(**path); !problem.empty()) {
      return refuse(std::string("accretion: ") + name + ": " + **path + ": " + problem);
    }
  }
  // The scene list is fixed; its names are known before the assets are loaded.
  const std::vector<platform::SceneEntry> sceneNames = accretion::gameBuildList(nullptr);
  int startScene = 0;
  if (options->scene) {
    startScene = resolveScene(sceneNames, *options->scene);
    if (startScene < 0) return refuse("accretion: --scene: no scene '" + *options->scene + "' in the build list");
  }
  // A saved sandbox opens in the main scene, from its first frame.
  const int mainScene = resolveScene(sceneNames, "main");
  if (options->open) {
    if (options->scene && startScene != mainScene) return refuse("accretion: --open: opens in the main scene only");
    startScene = mainScene;
  }
  auto owned = std::make_unique<Run>();
  Run& run = *owned;
  run.options = options;
  std::unique_ptr<platform::Backend>& backend = run.backend;
  bool headless = options->headless;
#if defined(ACCRETION_HAS_WEB)
  // Under node there is no page: such runs are headless.
  if (!platform::runningInBrowser()) headless = true;
#elif !defined(ACCRETION_HAS_SDL)
  if (!headless) {
    std::fprintf(stderr, "accretion: this build has no window backend; running headless\n");
    headless = true;
  }
#endif
  run.headless = headless;
  if (headless) {
    if (options->screenshot) return refuse("accretion: --screenshot needs the window backend");
    backend = std::make_unique<platform::HeadlessBackend>(options->size, options->dt, options->touch);
  } else {
#if defined(ACCRETION_HAS_SDL)
    backend = platform::createSdlBackend(*options, error);
#elif defined(ACCRETION_HAS_WEB)
    backend = platform::createWebBackend(*options, error);
#endif
    if (!backend) {
      std::fprintf(stderr, "accretion: %s\n", error.c_str());
      return 1;
    }
  }
  // The game's art, for the whole process (here: one run).
  const auto looks = std::make_shared<accretion::ProceduralLooks>();
  // Drawing every look is most of a start-up; later runs read them back. A
  // page keeps them in the browser's storage; runs under node draw them.
#ifdef ACCRETION_HAS_WEB
  // Written after the first frame (see below), which they would delay.
  if (!headless) {
    looks->useCache(accretion::LookCache(std::string(platform::kBrowserStorageFolder) + "/looks"),
                    accretion::ProceduralLooks::CacheWrites::Later);
    // The saves too: outside that folder they would be gone on the next visit.
    setenv("XDG_DATA_HOME", platform::kBrowserDataHome, 0);
  }
#else
  looks->useCache(accretion::LookCache(accretion::defaultLookCacheDirectory()));
#endif
  platform::ResourceSettings resources;
  if (options->maps) resources.stellariumFolder = *options->maps;
  run.app = std::make_unique<platform::Application>(*backend, std::vector<platform::SceneEntry>{}, looks, resources);
  platform::Application& app = *run.app;

  app.log().addSink(std::make_shared<platform::StreamLogSink>(stderr));
  if (options->log) {
    auto file = std::make_shared<platform::FileLogSink>(*options->log);
    if (!file->isOpen()) return refuse("accretion: --log: cannot write " + *options->log);
    app.log().addSink(file);
  }
  std::string analyticsPath = options->analytics ? *options->analytics : platform::defaultAnalyticsPath();
#ifdef ACCRETION_HAS_WEB
  // A page keeps its usage events in the browser's local storage and never sends them.
  if (!headless && !options->analytics) {
    app.analytics().addSink(platform::createLocalStorageAnalytics());
    analyticsPath = "off";
  }
#endif
  if (analyticsPath != "off" && !analyticsPath.empty()) {
    app.analytics().addSink(std::make_shared<platform::JsonLinesAnalyticsSink>(analyticsPath, &app.log()));
  }
  // Headless runs never read the wall clock: without --seed they use seed 0.
  const uint32_t seed = options->seed.value_or(0);
  app.random().seed(seed);
  accretion::DataBuilder::Seed(seed);

  // Every piece of scene data is checked before anything runs.
  platform::DataErrors assetErrors;
  std::shared_ptr<const accretion::SceneAssets> assets = accretion::loadSceneAssets(app, *looks, assetErrors);
  if (!assets) return refuse(assetErrors.joined());
#ifdef ACCRETION_HAS_WEB
  // The page's shaders compiled while the looks were drawn.
  if (!headless && !platform::finishWebBackend(*backend, error)) {
    std::fprintf(stderr, "accretion: %s\n", error.c_str());
    return 1;
  }
#endif
  app.setBuildList(accretion::gameBuildList(assets));

  // A saved sandbox is read and checked in full before anything runs.
  if (options->open) {
    const accretion::SandboxFileLimits limits{.tierCount = assets->data.tiers.size()};
    run.opened = accretion::SaveStore::read(*options->open, limits, error);
    if (!run.opened) return refuse("accretion: --open: " + error);
  }

  run.dumpOptions = {.frameProfile = options->profile};
  const platform::DumpOptions dumpOptions = run.dumpOptions;
  std::optional<platform::ScriptPlayer>& player = run.player;
  if (script) {
    platform::ScriptPlayer::Services services;
    services.dump = [dumpOptions](platform::Application& a, const std::string& path, std::string& problem) {
      return platform::writeDump(a, path, problem, dumpOptions);
    };
    services.screenshot = [](platform::Application& a, const std::string& path) {
      return a.backend().screenshot(path);
    };
    services.locateControl = platform::locateControl;
    player.emplace(std::move(*script), std::move(services));
  }

  app.loadScene(startScene);
  // A script decides the length of its run; otherwise --frames, or for a
  // headless run without either a default length. A window runs until closed.
  run.frameLimit = options->frames.value_or(player || !headless ? -1 : kDefaultHeadlessFrames);
#ifdef ACCRETION_HAS_WEB
  if (!headless) {
    // The browser calls the frames after main has returned: the run outlives it.
    g_browserRun = owned.release();
    platform::runBrowserFrames([looks] {
      if (g_browserRun->step()) {
        if (g_browserRun->frames == 1) {
          // The first frame is up: now the looks it drew go to the browser's storage.
          looks->storeDrawnLooks();
          platform::writeBrowserStorage();
        }
        return true;
      }
      g_browserRun->finish();
      return false;
    });
    return 0;
  }
#endif
  while (run.step()) {
  }
  return run.finish();
}

namespace {

int Run::finish() {
  std::string error;
  int status = 0;
  if (player && player->error()) {
    std::fprintf(stderr, "%s\n", player->error()->c_str());
    status = kExitBadInput;
  }
  if (options->screenshot && !app->backend().screenshot(*options->screenshot)) {
    std::fprintf(stderr, "accretion: could not write the screenshot %s\n", options->screenshot->c_str());
    status = 1;
  }
  if (options->dump && !platform::writeDump(*app, *options->dump, error, dumpOptions)) {
    std::fprintf(stderr, "accretion: %s\n", error.c_str());
    status = 1;
  }
  const platform::Scene* scene = app->scene();
  if (headless) {
    std::printf("accretion: %lld frames, %.2f s of game time, scene %s with %zu objects\n",
                static_cast<long long>(frames), app->time().time(), scene ? scene->name().c_str() : "(none)",
                scene ? scene->objects().size() : size_t{0});
  }
  app->shutdown();
  return status;
}

}  // namespace
