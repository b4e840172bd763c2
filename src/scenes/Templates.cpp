// The body template and the pieces a body is dressed with.
#include "scenes/Templates.hpp"

#include "appearance/AtmosphereController.hpp"
#include "appearance/GridWarpForce.hpp"
#include "appearance/RingController.hpp"
#include "appearance/SchemeRender.hpp"
#include "appearance/WorldSkin.hpp"
#include "foundation/ObjectData.hpp"
#include "platform/core/Layers.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/core/Scene.hpp"
#include "scenes/SceneAssets.hpp"
#include "simulation/Collision.hpp"
#include "simulation/GravityForce.hpp"

namespace accretion {

using platform::ObjectTemplate;
using platform::Scene;
using platform::SceneObject;

namespace {

// The icon sits just above the body.
constexpr float kIconScale = 1.0f;
constexpr float kIconHeight = 0.6f;
// However far the camera, a body is drawn at least this wide (on a 720-pixel
// screen), lit: a field of small worlds with lit sides, not dots.
constexpr float kLeastBodyPixels = 14.0f;

}  // namespace

ObjectTemplate bodyTemplate(const SceneAssets& assets) {
  return ObjectTemplate("Body", [&assets](Scene& scene) -> SceneObject& {
    SceneObject& body = scene.createObject("Body");
    body.setLayer(platform::layers::kMassiveObjects);
    auto& rigidbody = body.addComponent<platform::Rigidbody>();
    auto& sphere = body.addComponent<platform::SphereCollider>();
    sphere.setIsTrigger(true);
    sphere.setRadius(0.5f);  // the drawn sphere's radius
    body.addComponent<Collision>();
    auto& renderer = body.addComponent<platform::MeshRenderer>();
    renderer.mesh = assets.sphere;
    renderer.minimumPixels = kLeastBodyPixels;
    renderer.setSharedMaterial(assets.standard);
    auto& push = body.addComponent<GridWarpForce>();
    auto& data = body.addComponent<ObjectData>();
    auto& skin = body.addComponent<WorldSkin>();

    // The map icon carries the tier's icon texture but is not drawn: every
    // view shows the body itself, lit, and at least kLeastBodyPixels wide.
    SceneObject& icon = scene.createObject("SchemeIcon", &body.transform());
    icon.setLayer(platform::layers::kMap);
    icon.transform().setLocalPosition({0.0f, kIconHeight, 0.0f});
    icon.transform().setLocalScale(platform::Vec3{kIconScale});
    auto& iconRenderer = icon.addComponent<platform::MeshRenderer>();
    iconRenderer.mesh = assets.quad;
    iconRenderer.setSharedMaterial(assets.schemeIcon);
    iconRenderer.setEnabled(false);
    icon.addComponent<SchemeRender>().eulerRotation = {0.0f, 0.0f, 0.0f};

    skin.thisRenderer = renderer;
    skin.schemeRenderer = iconRenderer;
    skin.standard = assets.standard;
    skin.atmosphere = assets.atmosphere;
    skin.unlit = assets.unlit;

    auto& gravity = body.addComponent<GravityForce>();
    gravity.myRigidbody = rigidbody;
    gravity.myTransform = body.transform();
    gravity.myCollider = sphere;
    gravity.skin = skin;
    gravity.gridWarpForce = push;
    gravity.data = data;
    return body;
  });
}

// Builds an empty parent carrying the controller, with one child per half of the annulus. Mesh 0
// goes to ringQuad1 and mesh 1 to ringQuad2, so the controller can address each half separately.
// The template reads `assets` by reference when it runs.
ObjectTemplate ringsTemplate(const SceneAssets& assets) {
  return ObjectTemplate("Rings", [&assets](Scene& scene) -> SceneObject& {
    SceneObject& rings = scene.createObject("Rings");
    auto& controller = rings.addComponent<RingController>();
    // Two halves of one annulus, so the near half and the far half sort
    // apart around the planet; backends draw ring materials two-sided.
    for (int half = 0; half < 2; ++half) {
      SceneObject& quad = scene.createObject(half == 0 ? "RingQuad1" : "RingQuad2", &rings.transform());
      auto& renderer = quad.addComponent<platform::MeshRenderer>();
      renderer.mesh = assets.ringHalves[half];
      renderer.setSharedMaterial(assets.ringQuad);
      (half == 0 ? controller.ringQuad1 : controller.ringQuad2) = renderer;
    }
    return rings;
  });
}

// The shell uses the same sphere mesh as the bodies and is left at its default scale here, so at
// that size it would coincide with a body's surface.
ObjectTemplate cloudsTemplate(const SceneAssets& assets) {
  return ObjectTemplate("Clouds", [&assets](Scene& scene) -> SceneObject& {
    SceneObject& shell = scene.createObject("Clouds");
    auto& renderer = shell.addComponent<platform::MeshRenderer>();
    renderer.mesh = assets.sphere;
    renderer.setSharedMaterial(assets.clouds);
    shell.addComponent<AtmosphereController>();
    return shell;
  });
}

ObjectTemplate rockTemplate(const SceneAssets& assets, uint32_t seed) {
  platform::MeshPtr mesh = platform::meshes::rock(seed);
  return ObjectTemplate("Rock", [&assets, mesh](Scene& scene) -> SceneObject& {
    SceneObject& rock = scene.createObject("Rock");
    rock.setLayer(platform::layers::kMassiveObjects);
    // About the size of the smallest asteroids' spheres.
    rock.transform().setLocalScale(platform::Vec3{1.4f});
    auto& renderer = rock.addComponent<platform::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.minimumPixels = kLeastBodyPixels;
    renderer.setSharedMaterial(assets.rock);
    return rock;
  });
}

// An unknown name gives a default-constructed template rather than an error, unlike
// SceneAssets::templateNamed, which returns nullopt. Callers that need to tell the two cases apart
// should use that one.
ObjectTemplate effectTemplate(const SceneAssets& assets, std::string_view name) {
  return assets.particles.get(name).value_or(ObjectTemplate{});
}

}  // namespace accretion
