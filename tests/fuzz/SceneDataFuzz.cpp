// Fuzz target: the scene-data loader. The first byte picks the file the rest
// of the input stands in for (the tier list, the binary presets, the
// catalogue, a particle effect or a material); the other files stay as
// authored. Whatever the text, loading ends with data or with messages that
// name the file.
#include "fuzz/FuzzTarget.hpp"

#include "appearance/looks/ProceduralLooks.hpp"
#include "platform/Application.hpp"
#include "platform/data/ParticleTemplates.hpp"
#include "platform/data/Resources.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "scenes/GameData.hpp"
#include "scenes/SceneAssets.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDataFiles[] = {"tiers.json", "binarySystems.json", "solarSystem.json"};

// The application, its looks and scene assets, and a scratch copy of the
// assets folder, made once per process.
struct World {
  platform::HeadlessBackend backend{{320, 240}, 1.0 / 60.0, false};
  std::shared_ptr<accretion::ProceduralLooks> looks = std::make_shared<accretion::ProceduralLooks>();
  platform::Application app{backend, {}, looks};
  std::shared_ptr<const accretion::SceneAssets> assets;
  fs::path root = fs::temp_directory_path() / ("accretion-fuzz-" + std::to_string(::getpid()));

  World() {
    platform::DataErrors errors;
    assets = accretion::loadSceneAssets(app, *looks, errors);
    if (!assets) std::abort();
    fs::remove_all(root);
    fs::copy(fs::path(ACCRETION_SOURCE_DIR) / "assets", root, fs::copy_options::recursive);
  }
  ~World() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

World& world() {
  static World instance;
  return instance;
}

// The procedural looks only: decoding the real maps, where they are installed,
// would take most of every run and test nothing of the loader.
platform::ResourceSettings withoutMaps(const World& w) {
  platform::ResourceSettings settings;
  settings.stellariumFolder = (w.root / "no-maps").string();
  return settings;
}

void write(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void expectNamed(const platform::DataErrors& errors, std::string_view file) {
  for (const std::string& message : errors.messages) {
    if (message.find(file) == std::string::npos) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  World& w = world();
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const unsigned pick = data[0] % 5;
  platform::Log log;
  if (pick < 3) {
    const fs::path file = w.root / "data" / kDataFiles[pick];
    const std::string authored = read(file);
    write(file, text);
    platform::Resources resources(log, w.root.string(), w.looks, withoutMaps(w));
    accretion::GameData out;
    const auto templates = [&](std::string_view name) { return w.assets->templateNamed(name); };
    const platform::DataErrors errors =
        accretion::loadGameData((w.root / "data").string(), resources, *w.looks, templates, out);
    write(file, authored);
    if (errors.empty() && out.tiers.empty()) std::abort();  // accepted data always has its bands
  } else if (pick == 3) {
    platform::ParticleTemplates templates;
    const platform::DataErrors errors = templates.add("fuzz", text, "fuzz.json");
    expectNamed(errors, "fuzz.json");
    if (errors.empty() != templates.get("fuzz").has_value()) std::abort();
  } else {
    write(w.root / "Materials" / "Fuzz.json", text);
    platform::Resources resources(log, w.root.string(), w.looks, withoutMaps(w));
    platform::DataErrors errors;
    const bool fine = resources.checkMaterial("Materials/Fuzz", errors);
    expectNamed(errors, "Fuzz.json");
    if (fine != (resources.loadMaterial("Materials/Fuzz") != nullptr)) std::abort();
  }
  return 0;
}
