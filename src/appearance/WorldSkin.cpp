// Tier selection and the re-dressing rules of a body.
#include "appearance/WorldSkin.hpp"

#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "platform/math/FloatText.hpp"
#include "platform/core/Layers.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/core/Scene.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"

namespace accretion {

using platform::Material;

ObjectTierPtr WorldSkin::AssignTier(GravityForce& body) {
  const ObjectTierPtr oldTier = myTier;
  const float mass = body.myRigidbody ? body.myRigidbody->mass() : 0.0f;
  const float rounded = platform::roundHalfEven(mass);
  if (GravityManager* registry = GravityManager::Instance()) {
    for (const auto& tier : registry->tiers) {
      if (tier && tier->minMass <= rounded && rounded <= tier->maxMass) {
        myTier = tier;
        break;
      }
    }
  }
  if (!myTier) app().log().error("Tier no asignado en objeto  de masa " + platform::defaultFloatText(mass));
  ApplyTier(myTier, oldTier);
  return myTier;
}

void WorldSkin::ApplyTier(const ObjectTierPtr& newTier, const ObjectTierPtr& previousTier) {
  // An empty old tier stands for a record with the defaults: no particle
  // templates, and never the same record as the new one.
  static const ObjectTier kDefaults;
  const ObjectTier& oldTier = previousTier ? *previousTier : kDefaults;
  if (!newTier) {
    app().log().error("Tier no asignado en objeto " + gameObject().name());
    return;
  }
  const bool same = newTier == previousTier;
  if (same && !newTier->changeAspectAfterCollision) return;

  platform::Random& random = app().random();
  platform::TexturePtr surface;
  if (!newTier->terrainTextures.empty()) {
    surface = newTier->terrainTextures[static_cast<size_t>(random.range(0, static_cast<int>(newTier->terrainTextures.size())))];
  }
  if (platform::Renderer* icon = schemeRenderer.get()) {
    if (Material* material = icon->material()) material->setTexture(Material::kMainTex, newTier->schemeColorTexture);
  }

  // Shape.
  platform::MeshRenderer* sphere = thisRenderer.get();
  if (sphere) sphere->setEnabled(newTier->spheric);
  if (platform::SceneObject* previous = secondaryMesh.get()) scene().destroy(*previous);
  secondaryMesh.reset();
  if (!newTier->spheric && !newTier->meshes.empty()) {
    const auto& shape = newTier->meshes[static_cast<size_t>(random.range(0, static_cast<int>(newTier->meshes.size())))];
    platform::SceneObject& mesh = scene().instantiate(shape);
    mesh.setLayer(platform::layers::kMassiveObjects);
    mesh.transform().setParent(&transform(), true);
    mesh.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    mesh.transform().setLocalRotation(random.rotationUniform());
    secondaryMesh = mesh;
  }

  // Surface and light.
  if (newTier->emitLight) {
    if (sphere) {
      sphere->setSharedMaterial(unlit);
      if (Material* material = sphere->material()) material->setTexture(Material::kMainTex, surface);
    }
    if (!light) light = gameObject().addComponent<platform::Light>();
    platform::Light& lamp = *light;
    lamp.castShadows = false;
    lamp.color = newTier->lightColor;
    lamp.intensity = 1.0f;
    lamp.range = newTier->lightRange;
    lamp.forcePerPixel = true;
  } else if (sphere) {
    sphere->setSharedMaterial(newTier->atmosphere ? atmosphere : standard);
    if (Material* material = sphere->material()) material->setTexture(Material::kMainTex, surface);
  }

  applyEffect(fireCycloneParticle, newTier->fireCycloneParticle, oldTier.fireCycloneParticle, same);
  applyEffect(fireMistParticle, newTier->fireMistParticle, oldTier.fireMistParticle, same);

  // Jets are added once and never removed, whatever later bands hold.
  if (newTier->fireSprayParticle && fireSprays.empty()) {
    for (float angle : {-90.0f, 90.0f}) {
      platform::SceneObject& jet = attachEffect(newTier->fireSprayParticle);
      jet.transform().setLocalEulerAngles({angle, 0.0f, 0.0f});
      fireSprays.push_back(jet);
    }
  }
}

platform::SceneObject& WorldSkin::attachEffect(const platform::ObjectTemplate& effect) {
  platform::SceneObject& instance = scene().instantiate(effect, transform().position(), transform().rotation());
  instance.transform().setParent(&transform(), true);
  return instance;
}

void WorldSkin::applyEffect(platform::Ref<platform::SceneObject>& instance, const platform::ObjectTemplate& newTemplate,
                            const platform::ObjectTemplate& oldTemplate, bool sameTier) {
  const bool hasNew = !newTemplate.empty();
  const bool hadOld = !oldTemplate.empty();
  if (hasNew && hadOld && sameTier) return;
  if (hadOld) {
    if (platform::SceneObject* current = instance.get()) scene().destroy(*current);
    instance.reset();
  }
  if (hasNew) instance = attachEffect(newTemplate);
}

void WorldSkin::describe(nlohmann::json& out) const {
  out["myTier"] = myTier ? nlohmann::json(myTier->name) : nlohmann::json(nullptr);
  out["secondaryMesh"] = platform::jsonRef(secondaryMesh);
  out["fireCycloneParticle"] = platform::jsonRef(fireCycloneParticle);
  out["fireMistParticle"] = platform::jsonRef(fireMistParticle);
  out["fireSprays"] = fireSprays.size();
  out["light"] = static_cast<bool>(light);
}

}  // namespace accretion
