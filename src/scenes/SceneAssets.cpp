// Loading the scenes' shared assets.
#include "scenes/SceneAssets.hpp"

#include "platform/Application.hpp"
#include "platform/data/Resources.hpp"
#include "scenes/Templates.hpp"

#include <charconv>

namespace accretion {

namespace {

constexpr std::string_view kRockPrefix = "rock:";

}  // namespace

// Tries the rock prefix first, so a particle effect whose name begins with it could not be
// reached. A rock template refers back to this object, so it must not be used after these assets
// are gone.
std::optional<platform::ObjectTemplate> SceneAssets::templateNamed(std::string_view name) const {
  if (name.starts_with(kRockPrefix)) {
    const std::string_view digits = name.substr(kRockPrefix.size());
    uint32_t seed = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
    // The whole rest of the name must be a number that fits 32 bits: "rock:42" gives seed 42,
    // while "rock:", "rock:-1" and "rock:4x" give no template.
    if (result.ec != std::errc{} || result.ptr != digits.data() + digits.size()) return std::nullopt;
    return rockTemplate(*this, seed);
  }
  return particles.get(name);
}

// Carries on after a failure so that one run reports as many problems as possible. The final test
// looks at the whole of `errors`, so entries the caller left in it also make the result null.
std::shared_ptr<SceneAssets> loadSceneAssets(platform::Application& app, ProceduralLooks& looks,
                                             platform::DataErrors& errors) {
  auto assets = std::make_shared<SceneAssets>();
  platform::Resources& resources = app.resources();
  auto material = [&](std::string_view path) {
    resources.checkMaterial(path, errors);
    platform::MaterialPtr loaded = resources.loadMaterial(path);
    if (!loaded) errors.add(resources.assetsRoot() + "/" + std::string(path) + ".json: missing or bad material");
    return loaded;
  };
  assets->standard = material("Materials/Standard");
  assets->atmosphere = material("Materials/Atmosphere");
  assets->unlit = material("Materials/Unlit");
  assets->schemeIcon = material("Materials/SchemeIcon");
  assets->ringQuad = material("Materials/RingQuad");
  assets->clouds = material("Materials/Clouds");
  assets->sprite = material("Materials/Sprite");
  assets->gridLine = material("Materials/GridLine");
  assets->refraction = material("Materials/Refraction");
  // A missing standard material is already reported above; the test only avoids copying from null.
  // The rock gets a copy of its own, as setting the texture on the shared material would change
  // every user of it.
  if (assets->standard) {
    assets->rock = std::make_shared<platform::Material>(*assets->standard);
    assets->rock->setName("Rock");
    assets->rock->setTexture(platform::Material::kMainTex, resources.texture("procedural:rock/grey"));
  }
  assets->skyPanorama = resources.texture("stellarium:milkyway.png");
  assets->sphere = platform::meshes::uvSphere();
  assets->quad = platform::meshes::quad();
  // Each half spans 180 degrees, starting at 0 and at 180, so together they close the ring.
  assets->ringHalves[0] = platform::meshes::ringArc(0.55f, 1.0f, 0.0f, 180.0f);
  assets->ringHalves[1] = platform::meshes::ringArc(0.55f, 1.0f, 180.0f, 180.0f);

  // Has to precede the game data, whose name lookup reads these particle templates.
  for (const auto& message : assets->particles.loadDirectory(resources.assetsRoot() + "/particles").messages) {
    errors.add(message);
  }
  // The lookup borrows the assets by reference and takes no shared_ptr, so data stored inside them
  // cannot keep them alive in a cycle.
  const SceneAssets& shared = *assets;
  const auto dataErrors = loadGameData(resources.assetsRoot() + "/data", resources, looks,
                                       [&shared](std::string_view name) { return shared.templateNamed(name); },
                                       assets->data);
  for (const auto& message : dataErrors.messages) errors.add(message);
  return errors.empty() ? assets : nullptr;
}

}  // namespace accretion
