// Tier selection and the re-dressing rules of a body.
#include "appearance/WorldSkin.hpp"

#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "platform/math/FloatText.hpp"
#include "platform/core/Layers.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/core/Scene.hpp"
#include "platform/data/Resources.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"

namespace accretion {

using platform::Material;

// Selects a band by mass and passes both the old and the new tier to ApplyTier, which decides
// whether anything must be redrawn. The old tier is saved first because the search overwrites
// myTier. When no band matches, myTier keeps its earlier value, so the error below is logged only
// for a body that never had a tier. A missing rigidbody counts as mass 0.
ObjectTierPtr WorldSkin::AssignTier(GravityForce& body) {
  const ObjectTierPtr oldTier = myTier;
  const float mass = body.myRigidbody ? body.myRigidbody->mass() : 0.0f;
  // Rounding lets whole-number limits cover fractional masses: with bands ending at 10 and
  // starting at 11, a mass of 10.5 rounds to 10 and takes the lower one.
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
  // Staying in the same band normally keeps the present look. A tier that changes aspect is
  // dressed again, with new random draws, but with `same` true so that applyEffect leaves running
  // effects alone.
  if (same && !newTier->changeAspectAfterCollision) return;
  dress(*newTier, oldTier, same, nullptr);
}

// Needs a body without swirl or mist effects: the old tier passed on is the default one, so
// applyEffect would destroy nothing and simply overwrite the references. An empty tier clears
// myTier and leaves the looks untouched.
void WorldSkin::DressAs(const ObjectTierPtr& tier, const SkinLook& recorded) {
  static const ObjectTier kDefaults;
  myTier = tier;
  if (!tier) return;
  dress(*tier, kDefaults, false, &recorded);
}

// Writes each choice into `look` as it goes, so `recorded` must not point at this skin's own
// `look`: the mesh index is reset to -1 before the recorded one is read.
void WorldSkin::dress(const ObjectTier& tier, const ObjectTier& oldTier, bool same, const SkinLook* recorded) {
  const ObjectTier* newTier = &tier;
  platform::Random& random = app().random();
  // A recorded index outside the list draws nothing.
  const auto pick = [&](size_t count, int32_t given) -> int32_t {
    if (count == 0) return -1;
    if (recorded) return given >= 0 && static_cast<size_t>(given) < count ? given : -1;
    return random.range(0, static_cast<int>(count));
  };
  look.terrainTexture = pick(newTier->terrainTextures.size(), recorded ? recorded->terrainTexture : -1);
  const platform::TexturePtr surface =
      look.terrainTexture >= 0 ? newTier->terrainTextures[static_cast<size_t>(look.terrainTexture)] : nullptr;
  if (platform::Renderer* icon = schemeRenderer.get()) {
    if (Material* material = icon->material()) material->setTexture(Material::kMainTex, newTier->schemeColorTexture);
  }

  // Shape.
  platform::MeshRenderer* sphere = thisRenderer.get();
  if (sphere) sphere->setEnabled(newTier->spheric);
  // The earlier shape goes even when the new tier is spheric, otherwise it would remain around the
  // sphere that was just enabled.
  if (platform::SceneObject* previous = secondaryMesh.get()) scene().destroy(*previous);
  secondaryMesh.reset();
  look.mesh = -1;
  if (!newTier->spheric) look.mesh = pick(newTier->meshes.size(), recorded ? recorded->mesh : -1);
  if (look.mesh >= 0) {
    const auto& shape = newTier->meshes[static_cast<size_t>(look.mesh)];
    platform::SceneObject& mesh = scene().instantiate(shape);
    mesh.setLayer(platform::layers::kMassiveObjects);
    mesh.transform().setParent(&transform(), true);
    // Position and rotation are set after parenting because both are relative to the body.
    mesh.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    look.meshRotation = recorded ? recorded->meshRotation : random.rotationUniform();
    mesh.transform().setLocalRotation(look.meshRotation);
    secondaryMesh = mesh;
  }

  // Surface and light.
  if (newTier->emitLight) {
    if (sphere) {
      // The material is assigned before its texture and lens are set; assigning it afterwards
      // would replace the one holding those values.
      sphere->setSharedMaterial(unlit);
      if (Material* material = sphere->material()) {
        material->setTexture(Material::kMainTex, surface);
        if (newTier->lens > 0.0f) material->setFloat("_Lens", newTier->lens);
      }
    }
    // Later luminous tiers reuse the same lamp and only overwrite its settings.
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

  // A named body's own surface goes over the tier's until the next dressing.
  look.surfaceMaterial = recorded ? recorded->surfaceMaterial : std::string();
  // Must follow the surface step above, which assigns the tier's material to the same sphere and
  // would undo this one.
  if (sphere && !look.surfaceMaterial.empty()) sphere->setSharedMaterial(app().resources().loadMaterial(look.surfaceMaterial));
}

// Starts the effect at the body's own position and rotation, then parents it so that it moves
// along. The caller must store the result to be able to remove it later.
platform::SceneObject& WorldSkin::attachEffect(const platform::ObjectTemplate& effect) {
  platform::SceneObject& instance = scene().instantiate(effect, transform().position(), transform().rotation());
  instance.transform().setParent(&transform(), true);
  return instance;
}

// Decides from the two templates, not from whether an instance exists. Old and new within one tier
// keeps the running effect; across tiers it is replaced, even by an equal template. Old only
// removes it, new only attaches one, and neither does nothing.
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
  // A body without a tier gives null here, while getTierName gives an empty string.
  out["myTier"] = myTier ? nlohmann::json(myTier->name) : nlohmann::json(nullptr);
  out["secondaryMesh"] = platform::jsonRef(secondaryMesh);
  out["fireCycloneParticle"] = platform::jsonRef(fireCycloneParticle);
  out["fireMistParticle"] = platform::jsonRef(fireMistParticle);
  out["fireSprays"] = fireSprays.size();
  out["light"] = static_cast<bool>(light);
}

}  // namespace accretion
