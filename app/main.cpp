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

#ifdef ACCRETION_HAS_SDL
#include "platform/sdl/SdlBackend.hpp"
#endif

#include <charconv>
#include <cstdio>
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

}  // namespace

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
  std::unique_ptr<platform::Backend> backend;
  bool headless = options->headless;
#ifndef ACCRETION_HAS_SDL
  if (!headless) {
    std::fprintf(stderr, "accretion: this build has no window backend; running headless\n");
    headless = true;
  }
#endif
  if (headless) {
    if (options->screenshot) return refuse("accretion: --screenshot needs the window backend");
    backend = std::make_unique<platform::HeadlessBackend>(options->size, options->dt, options->touch);
  } else {
#ifdef ACCRETION_HAS_SDL
    backend = platform::createSdlBackend(*options, error);
    if (!backend) {
      std::fprintf(stderr, "accretion: %s\n", error.c_str());
      return 1;
    }
#endif
  }
  // The game's art, for the whole process (here: one run).
  const auto looks = std::make_shared<accretion::ProceduralLooks>();
  platform::Application app(*backend, {}, looks);

  app.log().addSink(std::make_shared<platform::StreamLogSink>(stderr));
  if (options->log) {
    auto file = std::make_shared<platform::FileLogSink>(*options->log);
    if (!file->isOpen()) return refuse("accretion: --log: cannot write " + *options->log);
    app.log().addSink(file);
  }
  const std::string analyticsPath = options->analytics ? *options->analytics : platform::defaultAnalyticsPath();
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
  app.setBuildList(accretion::gameBuildList(assets));

  const platform::DumpOptions dumpOptions{.frameProfile = options->profile};
  std::optional<platform::ScriptPlayer> player;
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
  constexpr int64_t kNoLimit = -1;
  const int64_t frameLimit = options->frames.value_or(player || !headless ? kNoLimit : kDefaultHeadlessFrames);
  int64_t frames = 0;
  while (!app.quitRequested() && (frameLimit == kNoLimit || frames < frameLimit)) {
    if (player && !player->beforeFrame(app)) break;
    app.runFrame();
    ++frames;
  }

  int status = 0;
  if (player && player->error()) {
    std::fprintf(stderr, "%s\n", player->error()->c_str());
    status = kExitBadInput;
  }
  if (options->screenshot && !app.backend().screenshot(*options->screenshot)) {
    std::fprintf(stderr, "accretion: could not write the screenshot %s\n", options->screenshot->c_str());
    status = 1;
  }
  if (options->dump && !platform::writeDump(app, *options->dump, error, dumpOptions)) {
    std::fprintf(stderr, "accretion: %s\n", error.c_str());
    status = 1;
  }
  const platform::Scene* scene = app.scene();
  if (headless) {
    std::printf("accretion: %lld frames, %.2f s of game time, scene %s with %zu objects\n",
              static_cast<long long>(frames), app.time().time(), scene ? scene->name().c_str() : "(none)",
                scene ? scene->objects().size() : size_t{0});
  }
  app.shutdown();
  return status;
}
