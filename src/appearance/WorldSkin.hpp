// A body's skin: finds the mass band of its current mass in the registry's
// tier list and dresses the body for it (shape, surface texture and
// material, light, fire effects, map icon).
#pragma once

#include "appearance/ObjectTier.hpp"
#include "appearance/SkinLook.hpp"
#include "platform/core/Component.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

#include <string>
#include <vector>

namespace accretion {

class GravityForce;

class WorldSkin final : public platform::Component {
  ACCRETION_COMPONENT(WorldSkin)

 public:
  platform::Ref<platform::MeshRenderer> thisRenderer;   // the body's own sphere
  platform::Ref<platform::Renderer> schemeRenderer;     // the map icon
  platform::Ref<platform::Light> light;                 // added by the first luminous band
  platform::MaterialPtr standard;
  platform::MaterialPtr atmosphere;
  platform::MaterialPtr unlit;
  platform::Ref<platform::SceneObject> fireCycloneParticle;
  platform::Ref<platform::SceneObject> fireMistParticle;
  std::vector<platform::Ref<platform::SceneObject>> fireSprays;
  ObjectTierPtr myTier;
  platform::Ref<platform::SceneObject> secondaryMesh;
  // What the last dressing drew (and a named body's material over it).
  SkinLook look;

  // Selects the band of the body's mass (rounded half to even; first match
  // in list order), applies it and returns the body's tier after the call.
  ObjectTierPtr AssignTier(GravityForce& body);
  ObjectTierPtr getTier() const { return myTier; }
  // The current band's name ("" before the first assignment).
  std::string getTierName() const { return myTier ? myTier->name : std::string(); }
  // Dresses the body for `newTier`, coming from `oldTier` (either may be empty).
  void ApplyTier(const ObjectTierPtr& newTier, const ObjectTierPtr& oldTier);
  // Dresses a freshly made body for `tier` with the recorded choices of
  // `recorded` (indices outside the tier's lists mean none), drawing nothing
  // at random: a restored body looks as it did.
  void DressAs(const ObjectTierPtr& tier, const SkinLook& recorded);

  void describe(nlohmann::json& out) const override;

 private:
  // The dressing shared by both: `recorded` gives the choices, or nullptr to
  // draw them.
  void dress(const ObjectTier& newTier, const ObjectTier& oldTier, bool sameTier, const SkinLook* recorded);
  // One of the swirl and mist rules: keep, replace, add or remove the effect.
  void applyEffect(platform::Ref<platform::SceneObject>& instance, const platform::ObjectTemplate& newTemplate,
                   const platform::ObjectTemplate& oldTemplate, bool sameTier);
  platform::SceneObject& attachEffect(const platform::ObjectTemplate& effect);
};

}  // namespace accretion
