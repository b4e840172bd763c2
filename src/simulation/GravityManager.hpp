// The registry of bodies: owns the ordered list of registered bodies that
// gravity walks, creates every body (CreateObject) and sets its
// mass-dependent parameters (ApplyParameters), deletes single bodies or all
// of them, holds the creation tools and the preset systems, merges bodies
// that touch, and publishes every change on the event bus.
#pragma once

#include "appearance/ObjectTier.hpp"
#include "foundation/EventArgs.hpp"
#include "foundation/SceneSingleton.hpp"
#include "platform/math/Curve.hpp"
#include "platform/math/Math.hpp"
#include "platform/core/Template.hpp"
#include "platform/physics/Physics.hpp"
#include "simulation/BinarySystemData.hpp"
#include "simulation/GravityPass.hpp"
#include "simulation/MassLedger.hpp"
#include "simulation/Pencils.hpp"

#include <optional>
#include <string>
#include <vector>

namespace accretion {

class CustomWorldFactory;
class GravityForce;
class RingController;

class GravityManager final : public SceneSingleton<GravityManager> {
  ACCRETION_COMPONENT(GravityManager)

 public:
  using Vec3 = platform::Vec3;
  using Transform = platform::Transform;
  using SceneObject = platform::SceneObject;
  using Body = platform::Ref<platform::SceneObject>;
  using BodyList = std::vector<Body>;

  std::vector<BinarySystemData> binarySystems;
  platform::ObjectTemplate ringsTemplate;
  platform::Ref<CustomWorldFactory> customWorldFactory;
  platform::ObjectTemplate bodyTemplate;
  platform::ObjectTemplate explosionParticle;
  int32_t maxObjects = 100;
  std::vector<platform::Ref<GravityForce>> objects;
  // The two mass curves are keyed by mass in this unit.
  static constexpr float kCurveMassUnit = 60000.0f;
  // A body's mass is clamped to this.
  static constexpr float kMaxMass = 80000.0f;
  // Bodies at least this heavy pull the others and dent the grid.
  static constexpr float kGravityThreshold = 50.0f;
  platform::AnimationCurve massToScaleCurve;
  platform::AnimationCurve massToGridForceRadiusCurve;
  float startMass = 100.0f;
  Pencils currentPencil = Pencils::None;
  std::vector<ObjectTierPtr> tiers;
  platform::Ref<GravityForce> lastSpawn;
  MassLedger massLedger;

  // ---- Registry ----
  // Makes one body; empty when refused at the limit with clean-up off.
  SceneObject* CreateObject(platform::Vec3 initialPosition, platform::Vec3 velocity, float mass,
                                      platform::Transform* relativeTo = nullptr,
                                      const std::string& preconfiguredName = {}, float originalTilt = 0.0f);
  // Sets a body's mass and everything that depends on it.
  void ApplyParameters(float newMass, platform::Vec3 newVelocity, platform::Rigidbody& biggestRB,
                       GravityForce& biggestObject, platform::Vec3 newTilt);
  float massToScale(float mass) const;
  // Turns a body's pull and its grid push on or off for `mass`, sizing the push.
  void ApplyGravitySwitch(GravityForce& body, float mass);
  void DeleteObject(GravityForce* o, bool loop);
  void ClearAll();
  void ClearAllObjectsInArray(const BodyList& objectsArray);
  void DestroyLast();
  void ChangeMaxObjects(int32_t newMax) { maxObjects = newMax; }
  GravityForce* getLargestObject();
  void FindAndCountObjects();
  // World point under a screen point (the input manager's touchable layers
  // when `layermask` is not given); zero when nothing is hit.
  platform::Vec3 getPointOnScreenCoords(platform::Vec3 screenCoords,
                                        const std::optional<std::vector<std::string>>& layermask = std::nullopt);

  // ---- Tools and presets ----
  void SetPencil(Pencils pencil);
  void ChangeStartMass(float mass) { startMass = mass; }
  void HandleOnVectorUp(const EventArgs* args);
  // The mass of the first body a release with the current tool makes (a
  // preset's first body); none without a tool, preset or record to make it.
  std::optional<float> firstSpawnMass() const;
  BodyList SpawnRandomSystem(platform::Vec3 initialPosition, platform::Vec3 velocity, platform::Transform* relativeTo);
  BodyList SpawnAsteroidField(platform::Vec3 initialPosition, platform::Vec3 velocity, platform::Transform* relativeTo);
  // Nothing at all (not even the first slot) when there is no preset to use.
  std::optional<BodyList> SpawnBinarySystem(const BinarySystemData* binary, platform::Vec3 initialPosition, platform::Vec3 velocity,
                             platform::Transform* relativeTo);

  // ---- Mergers ----
  void HandleOnCollision(const EventArgs* args);
  void FuseObjects(GravityForce* o1, GravityForce* o2);
  static platform::Vec3 velocidadPonderada(const platform::Rigidbody& r1, const platform::Rigidbody& r2);
  static platform::Vec3 inclinacionPonderada(GravityForce& bigObj, GravityForce& smallObj);

  // ---- Rings ----
  void AddRings(platform::Transform& body, const ObjectTier& tier);
  void RemoveRings(RingController* rings);

  // ---- Catalogue creators (forwarded to the factory) ----
  // The named body of a catalogue tool; empty without a factory.
  SceneObject* CreateNamed(Pencils tool, Vec3 position, Vec3 velocity, Transform* relativeTo);
  SceneObject* CreateMercury(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Mercury, p, v, r); }
  SceneObject* CreateVenus(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Venus, p, v, r); }
  SceneObject* CreateEarth(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Earth, p, v, r); }
  SceneObject* CreateMars(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Mars, p, v, r); }
  SceneObject* CreateCeres(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Ceres, p, v, r); }
  SceneObject* CreateJupiter(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Jupiter, p, v, r); }
  SceneObject* CreateSaturn(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Saturn, p, v, r); }
  SceneObject* CreateUranus(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Uranus, p, v, r); }
  SceneObject* CreateNeptune(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Neptune, p, v, r); }
  SceneObject* CreatePluto(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Pluto, p, v, r); }
  SceneObject* CreateMoon(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Moon, p, v, r); }
  SceneObject* CreateIo(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Io, p, v, r); }
  SceneObject* CreateEuropa(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Europa, p, v, r); }
  SceneObject* CreateGanymede(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Ganymede, p, v, r); }
  SceneObject* CreateCallisto(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Callisto, p, v, r); }
  SceneObject* CreateEnceladus(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Enceladus, p, v, r); }
  SceneObject* CreateTethys(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Tethys, p, v, r); }
  SceneObject* CreateDione(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Dione, p, v, r); }
  SceneObject* CreateRhea(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Rhea, p, v, r); }
  SceneObject* CreateTitan(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Titan, p, v, r); }
  SceneObject* CreateIapetus(Vec3 p, Vec3 v, Transform* r) { return CreateNamed(Pencils::Iapetus, p, v, r); }

  // ---- Gravity ----
  // Adds this physics step's pulls of every enabled body to every registered
  // body, once per step however often it is called. Runs in the registry's
  // own physics step.
  void ApplyGravity();
  // The same for the step of that number (the clock's physics step count).
  void ApplyGravity(int64_t step);

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
  void onPhysicsStep() override;
  void onDestroy() override;

 private:
  // Deletes `o`; `counted` says whether its mass leaves the sandbox (a body
  // absorbed by a merger passes its mass on).
  void removeBody(GravityForce* o, bool loop, bool counted);

  GravityPass m_gravityPass;
};

}  // namespace accretion
