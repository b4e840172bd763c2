// Everything the scene builders share, loaded and checked once per run: the
// game data, the particle effects, the common materials and meshes.
#pragma once

#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/Texture.hpp"
#include "platform/data/ParticleTemplates.hpp"
#include "platform/data/SceneData.hpp"
#include "scenes/GameData.hpp"

#include <memory>

namespace platform {
class Application;
}

namespace accretion {

class ProceduralLooks;

struct SceneAssets {
  GameData data;
  platform::ParticleTemplates particles;
  platform::MaterialPtr standard, atmosphere, unlit, schemeIcon, ringQuad, clouds, sprite, gridLine, refraction, rock;
  platform::MeshPtr sphere, quad;
  platform::MeshPtr ringHalves[2];  // the two halves of the ring set's annulus
  platform::TexturePtr skyPanorama;  // the Milky Way of stellarium-data; nullptr: the drawn star field

  // The template of a name the data uses: "rock:<seed>" or a particle effect.
  std::optional<platform::ObjectTemplate> templateNamed(std::string_view name) const;
};

// Loads and checks every asset the scenes need, through the application's
// resources and the looks it was given; on problems returns nullptr with them
// in `errors`.
std::shared_ptr<SceneAssets> loadSceneAssets(platform::Application& app, ProceduralLooks& looks,
                                             platform::DataErrors& errors);

}  // namespace accretion
