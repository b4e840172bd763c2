// One mass band of the tier list: what a body of that band looks like and how
// it spins. Authored scene data; bodies refer to the registry's records, and
// two tiers are the same only when they are the same record.
#pragma once

#include "platform/render/Material.hpp"
#include "platform/math/Math.hpp"
#include "platform/core/Template.hpp"
#include "platform/render/Texture.hpp"

#include <memory>
#include <string>
#include <vector>

namespace accretion {

struct ObjectTier {
  std::string name;
  std::vector<platform::ObjectTemplate> meshes;     // shapes for a non-spheric band
  std::vector<platform::TexturePtr> terrainTextures;
  bool spheric = true;
  bool freeAxis = false;
  platform::Vec3 tiltMask{0.0f};
  bool atmosphere = false;
  bool emitLight = false;
  platform::Color lightColor{0.0f};
  float lightRange = 0.0f;
  float minMass = 0.0f;
  float maxMass = 0.0f;
  bool hasRings = false;
  std::vector<platform::Color> ringColors;
  std::string ringMaterial;  // resource path of the rings' material; empty: the scene's own
  // How far around the body, in its radii, the light from behind it bends
  // (a black hole's lens); 0 for none.
  float lens = 0.0f;
  platform::ObjectTemplate fireSprayParticle;
  platform::ObjectTemplate fireCycloneParticle;
  platform::ObjectTemplate fireMistParticle;
  platform::TexturePtr schemeColorTexture;
  platform::Color schemeColor{0.0f};
  bool changeAspectAfterCollision = true;
};

using ObjectTierPtr = std::shared_ptr<const ObjectTier>;

}  // namespace accretion
