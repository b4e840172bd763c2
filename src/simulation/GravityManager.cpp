// The registry: creation, parameters, deletion, start-up, tools and presets,
// mergers, rings, and the gravity pass run in the registry's physics step.
#include "simulation/GravityManager.hpp"

#include "appearance/AtmosphereController.hpp"
#include "appearance/GridWarpForce.hpp"
#include "appearance/RingController.hpp"
#include "appearance/WorldSkin.hpp"
#include "foundation/DataBuilder.hpp"
#include "foundation/EventManager.hpp"
#include "foundation/ObjectData.hpp"
#include "input/FollowObjectBehaviour.hpp"
#include "input/InputInterface.hpp"
#include "input/InputManager.hpp"
#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "platform/math/FloatText.hpp"
#include "platform/core/Layers.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/core/Scene.hpp"
#include "platform/data/Resources.hpp"
#include "platform/render/Renderer.hpp"
#include "simulation/CustomWorldFactory.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/PencilsTable.hpp"
#include "simulation/SceneSettings.hpp"
#include "simulation/UndoManager.hpp"

#include <algorithm>
#include <cmath>

namespace accretion {

using platform::SceneObject;
using platform::Transform;
using platform::Vec3;

namespace {

// Compared with the unclamped sum of both masses, strictly greater: a merger of 300 and 200 gives
// no burst, 300 and 201 does.
constexpr float kExplosionMass = 500.0f;
constexpr float kExplosionSeconds = 5.0f;
// Shared, like the value below, by the spawner and by firstSpawnMass(), so the mass predicted for
// a tool is the mass its centre is created with.
constexpr float kProtoSystemCentreMass = 9000.0f;
constexpr float kAsteroidFieldCentreMass = 100.0f;

// Null both for an empty reference and for an object without the component, so lists holding
// refused bodies can be passed through it unchecked.
GravityForce* bodyOf(const platform::Ref<SceneObject>& object) {
  SceneObject* host = object.get();
  return host ? host->getComponent<GravityForce>() : nullptr;
}

// The body's ring set: the first on it or among its descendants that is not
// already on its way out (a set removed earlier in this frame is still there
// until the frame ends, but it is no ring set any more).
RingController* ringSetOf(const SceneObject& body) {
  for (RingController* rings : body.getComponentsInChildren<RingController>(true)) {
    if (!rings->gameObject().isDestroying()) return rings;
  }
  return nullptr;
}

}  // namespace

// ---- Start-up ----

void GravityManager::onStart() {
  EventManager::OnVectorUp.add(*this, &GravityManager::HandleOnVectorUp);
  EventManager::OnCollision.add(*this, &GravityManager::HandleOnCollision);
  // Has to run before the first spawn: CreateObject lists and books its own bodies, so a later
  // scan would enter those it finds a second time.
  FindAndCountObjects();
  const Vec3 centre{static_cast<float>(app().screenWidth()) * 0.5f, static_cast<float>(app().screenHeight()) * 0.5f,
                    0.0f};
  SpawnRandomSystem(getPointOnScreenCoords(centre), Vec3{0.0f}, nullptr);
  // The choice runs over the whole list, so a heavier body already in the scene is followed rather
  // than the new system's centre.
  if (GravityForce* largest = getLargestObject()) {
    if (InputInterface* controller = InputInterface::Instance()) controller->FollowObject(largest->myTransform.get());
  }
}

// Takes back exactly the two subscriptions made in onStart; a handler added there needs its
// removal here.
void GravityManager::onDestroy() {
  EventManager::OnVectorUp.remove(*this, &GravityManager::HandleOnVectorUp);
  EventManager::OnCollision.remove(*this, &GravityManager::HandleOnCollision);
}

// Appends to the list without clearing it, so a second call would enter the same bodies again.
// Masses are booked as found, because these bodies do not go through ApplyParameters.
void GravityManager::FindAndCountObjects() {
  for (GravityForce* body : scene().findObjectsOfType<GravityForce>()) {
    objects.push_back(body);
    if (body->myRigidbody) massLedger.in += body->myRigidbody->mass();
  }
  EventManager::TriggerOnUpdateCounter(nullptr);
}

// Without an InputManager the answer is the world origin, so callers get a usable point rather
// than an error.
Vec3 GravityManager::getPointOnScreenCoords(Vec3 screenCoords, const std::optional<std::vector<std::string>>& layermask) {
  InputManager* input = InputManager::Instance();
  if (!input) return Vec3{0.0f};
  platform::RaycastHit hit;
  input->getFirstTouchedObject(hit, screenCoords, layermask);
  return hit.point;
}

// ---- Creation ----

SceneObject* GravityManager::CreateObject(Vec3 initialPosition, Vec3 velocity, float mass, Transform* relativeTo,
                                          const std::string& preconfiguredName, float originalTilt) {
  // With maxObjects at 100 and 99 bodies listed, one more is made quietly; with 100 listed the
  // request is refused with null, unless autoclean is on. Then the event is raised first and
  // creation goes ahead.
  if (static_cast<int64_t>(objects.size()) >= maxObjects) {
    SceneSettings* settings = SceneSettings::Instance();
    if (!settings || !settings->enableAutoclean) return nullptr;
    EventManager::TriggerOnReachedMaxCount(nullptr);
  }
  platform::Random& random = app().random();
  // The random turn about the vertical lasts only for bodies with a free axis or no tier; for the
  // others ApplyParameters replaces it with the masked tilt.
  SceneObject& host = scene().instantiate(bodyTemplate, initialPosition,
                                          platform::eulerToQuat({0.0f, random.range(0.0f, 180.0f), 0.0f}));
  GravityForce* body = host.getComponent<GravityForce>();
  platform::Rigidbody* rigidbody = body ? body->myRigidbody.get() : nullptr;
  if (!body || !rigidbody) {
    // A body template without its parts is broken scene data: make nothing.
    app().log().error("The body template has no GravityForce with a rigid body");
    scene().destroy(host);
    return nullptr;
  }
  if (ObjectData* data = body->data.get()) {
    data->name = preconfiguredName.empty()
                     ? DataBuilder::RandomString(3) + " " + std::to_string(random.range(100, 10000))
                     : preconfiguredName;
  }
  // Limits the spin that ApplyParameters is about to give, whose torque grows with the body's
  // speed.
  rigidbody->setMaxAngularVelocity(1.0f);
  // The velocity passed in is relative to the reference body: (0, 0, 5) drawn beside a body moving
  // at (10, 0, 0) becomes (10, 0, 5). A reference without a rigid body changes nothing.
  if (relativeTo) {
    if (auto* reference = relativeTo->gameObject().getComponent<platform::Rigidbody>()) velocity += reference->velocity();
  }
  ApplyParameters(mass, velocity, *rigidbody, *body, Vec3{originalTilt, 0.0f, 0.0f});
  // Read back from the rigid body, not taken from the argument, so that the ledger books the
  // clamped mass.
  massLedger.in += rigidbody->mass();
  // Listed only once its parameters are set, so the listeners of the two events below meet a
  // finished body that is already in the list.
  objects.push_back(body);
  EventManager::TriggerOnUpdateCounter(nullptr);
  EventArgs created;
  created.sender = host;
  EventManager::TriggerOnCreatedObject(&created);
  lastSpawn = body;
  // The first body of an empty registry becomes the followed one; later bodies leave the choice
  // alone.
  if (objects.size() == 1) {
    if (InputInterface* controller = InputInterface::Instance()) controller->FollowObject(&host.transform());
  }
  app().analytics().customEvent("CreateObject", {{"Mass", mass},
                                                 {"Is Solar System", !preconfiguredName.empty()},
                                                 {"Relative to something", relativeTo != nullptr}});
  return &host;
}

// The curve's horizontal axis is in multiples of kCurveMassUnit, hence the division; the grid push
// radius is looked up the same way.
float GravityManager::massToScale(float mass) const { return massToScaleCurve.evaluate(mass / kCurveMassUnit); }

// Used both for a new body and for the survivor of a merger, so it overwrites velocity, mass,
// scale and spin rather than adding to them. Callers must read any old value they still need
// beforehand. Without a skin or tier, the name, rings and axis stay as they are, but the gravity
// switch is still set.
void GravityManager::ApplyParameters(float newMass, Vec3 newVelocity, platform::Rigidbody& biggestRB,
                                     GravityForce& biggestObject, Vec3 newTilt) {
  const float mass = std::clamp(newMass, 0.0f, kMaxMass);
  biggestRB.setVelocity(newVelocity);
  biggestRB.setMass(mass);
  const float scale = massToScale(mass);
  Transform& bodyTransform = biggestObject.transform();
  bodyTransform.setLocalScale(Vec3{scale});

  WorldSkin* skin = biggestObject.skin.get();
  ObjectTierPtr tier = skin ? skin->AssignTier(biggestObject) : nullptr;
  if (tier) {
    biggestObject.gameObject().setName(tier->name + " - " + platform::defaultFloatText(mass) + "M");
    // Ring rule.
    RingController* rings = ringSetOf(biggestObject.gameObject());
    // Compares what the tier wants with what the body has, so a survivor that stays in a ringed
    // tier keeps its set instead of getting a second one.
    if (tier->hasRings && !rings) {
      AddRings(bodyTransform, *tier);
    } else if (!tier->hasRings && rings) {
      RemoveRings(rings);
    }
    // Axis rule.
    platform::Random& random = app().random();
    // Torque adds to the present spin, so without this reset a merger's survivor would carry its
    // old rotation into the new one.
    biggestRB.setAngularVelocity(Vec3{0.0f});
    // Both torques below scale with this, so a body created at rest gets no spin.
    const float speed = glm::length(newVelocity);
    // A free axis gets a torque in a random direction: at speed 20 its size lies between 20 and
    // 200. A fixed axis gets exactly 20 about the body's own vertical, so the tilt has to be set
    // before that torque.
    if (tier->freeAxis) {
      biggestRB.addTorque(random.onUnitSphere() * random.range(1.0f, 10.0f) * speed);
    } else {
      bodyTransform.setLocalEulerAngles(newTilt * tier->tiltMask);
      biggestRB.addRelativeTorque(Vec3{0.0f, -1.0f, 0.0f} * speed);
    }
  }

  // Passes the mass the rigid body now holds, so the switch sees the clamped value.
  ApplyGravitySwitch(biggestObject, biggestRB.mass());
}

// The threshold itself counts as pulling. Enabling or disabling the component runs its callbacks,
// which keep GravityForce's count of pulling bodies right; the list is not touched, so a body
// switched off is still pulled.
void GravityManager::ApplyGravitySwitch(GravityForce& body, float mass) {
  const bool pulls = mass >= kGravityThreshold;
  body.setEnabled(pulls);
  GridWarpForce* push = body.gridWarpForce.get();
  if (!push) return;
  push->setEnabled(pulls);
  // The push of a body that does not pull is disabled, so its old scale and radius can stay until
  // it pulls again.
  if (pulls) {
    push->m_ForceScale = 50.0f;
    push->m_Radius = massToGridForceRadiusCurve.evaluate(mass / kCurveMassUnit);
  }
}

// ---- Deletion ----

void GravityManager::DeleteObject(GravityForce* o, bool loop) { removeBody(o, loop, true); }

// The common end of every deletion and merger here. `counted` is false for an absorbed body, whose
// mass lives on in the survivor and must not be booked as lost.
void GravityManager::removeBody(GravityForce* o, bool loop, bool counted) {
  // A body already deleted (absorbed, cleared, cleaned up) is gone even while
  // its host object waits for the end of the frame: it is not announced twice.
  if (!o || o->IsDestroyed()) return;
  if (counted && o->myRigidbody) massLedger.out += o->myRigidbody->mass();
  SceneObject& host = o->gameObject();
  // Marked before anything else can react, so a nested request to delete the same body returns at
  // the check above, and the body stops counting as pulling at once.
  o->MarkAsDestroyed();
  scene().destroy(host);
  if (loop) return;
  // Removed before the events, so their listeners see a list, and a count, without it.
  std::erase_if(objects, [o](const platform::Ref<GravityForce>& entry) { return entry.get() == o; });
  EventArgs removed;
  removed.sender = host;
  EventManager::TriggerOnDestroyedObject(&removed);
  EventManager::TriggerOnUpdateCounter(nullptr);
}

// Walks a copy, so a change to the list during a deletion cannot upset the loop. Bodies go without
// events of their own; one counter update and one OnDestroyedAll follow once the list is empty.
// References that have become null are passed over in removeBody.
void GravityManager::ClearAll() {
  const auto entries = objects;
  for (const auto& entry : entries) DeleteObject(entry.get(), true);
  objects.clear();
  EventManager::TriggerOnUpdateCounter(nullptr);
  EventManager::TriggerOnDestroyedAll();
}

// Unlike ClearAll, each body is taken off the list and announced singly, since others may remain.
// Elements that are null or already merged away are skipped.
void GravityManager::ClearAllObjectsInArray(const BodyList& objectsArray) {
  for (const Body& element : objectsArray) {
    if (GravityForce* body = bodyOf(element)) DeleteObject(body, false);
  }
}

// lastSpawn does not step back to an earlier body, so a second call does nothing until another
// body has been created. The same holds if the last one was absorbed.
void GravityManager::DestroyLast() { DeleteObject(lastSpawn.get(), false); }

GravityForce* GravityManager::getLargestObject() {
  GravityForce* largest = nullptr;
  float largestMass = 0.0f;
  for (const auto& entry : objects) {
    GravityForce* body = entry.get();
    if (!body || !body->myRigidbody) continue;
    const float mass = body->myRigidbody->mass();
    // The null test lets the first body win even at mass zero; with equal masses the earlier in
    // the list stays.
    if (!largest || mass > largestMass) {
      largest = body;
      largestMass = mass;
    }
  }
  if (!largest) app().log().error("getLargestObject No hay objetos instanciados");
  return largest;
}

// ---- Tools ----

void GravityManager::SetPencil(Pencils pencil) {
  currentPencil = pencil;
  // A pencil without a start mass of its own keeps the mass set before.
  if (auto mass = pencilStartMass(pencil)) startMass = *mass;
}

// Turns a drawn vector into bodies: its start is the position, its direction the velocity, taken
// relative to the followed object if there is one. What a tool makes is recorded as one undo
// action, however many bodies it holds; a refused single body records nothing.
void GravityManager::HandleOnVectorUp(const EventArgs* args) {
  if (!args) return;
  const Vec3 start = args->initialPosition;
  const Vec3 drawn = args->direction;
  FollowObjectBehaviour* follower = FollowObjectBehaviour::Instance();
  Transform* reference = follower ? follower->getFollowedObject() : nullptr;

  const PencilRow* tool = pencilRow(currentPencil);
  if (!tool) return;
  std::optional<BodyList> created;
  SceneObject* single = nullptr;
  switch (tool->creator) {
    case PencilCreator::None:
      return;
    case PencilCreator::SingleBody:
      single = CreateObject(start, drawn, startMass, reference, {}, app().random().range(0.0f, 20.0f));
      break;
    case PencilCreator::RandomSystem:
      created = SpawnRandomSystem(start, drawn, reference);
      break;
    case PencilCreator::AsteroidField:
      created = SpawnAsteroidField(start, drawn, reference);
      break;
    case PencilCreator::BinarySystem: {
      // A binary tool whose preset is missing from the list behaves as if
      // there were no list: nothing is made and nothing is recorded.
      const size_t preset = static_cast<size_t>(tool->preset);
      created = SpawnBinarySystem(preset < binarySystems.size() ? &binarySystems[preset] : nullptr, start, drawn,
                                  reference);
      if (!created) return;
      break;
    }
    case PencilCreator::Catalogue:
      single = CreateNamed(currentPencil, start, drawn, reference);
      break;
  }
  if (created) {
    UndoManager::Instance().PushAction(UserAction::ActionType::Create, *created);
  } else if (single) {
    UndoManager::Instance().PushAction(UserAction::ActionType::Create, BodyList{Body(single)});
  }
}

// Mirrors the cases of HandleOnVectorUp, so a tool added or changed there must be changed here
// too. For a group it gives the centre's mass, for example 100 for an asteroid field and not the
// 20 of its asteroids. Empty means the tool has nothing to make.
std::optional<float> GravityManager::firstSpawnMass() const {
  // As the parameter update will clamp it.
  auto made = [](float mass) { return std::optional<float>(std::clamp(mass, 0.0f, kMaxMass)); };
  const PencilRow* tool = pencilRow(currentPencil);
  if (!tool) return std::nullopt;
  switch (tool->creator) {
    case PencilCreator::None:
      return std::nullopt;
    case PencilCreator::SingleBody:
      return made(startMass);
    case PencilCreator::RandomSystem:
      return made(kProtoSystemCentreMass);
    case PencilCreator::AsteroidField:
      return made(kAsteroidFieldCentreMass);
    case PencilCreator::BinarySystem: {
      const size_t preset = static_cast<size_t>(tool->preset);
      if (preset >= binarySystems.size()) return std::nullopt;
      return made(binarySystems[preset].centralMass);
    }
    case PencilCreator::Catalogue: {
      const CustomWorldFactory* factory = customWorldFactory.get();
      const CustomWorldData* record = factory ? factory->record(tool->record) : nullptr;
      if (!record) return std::nullopt;
      return made(record->worldMass);
    }
  }
  return std::nullopt;
}

GravityManager::BodyList GravityManager::SpawnRandomSystem(Vec3 initialPosition, Vec3 velocity, Transform* relativeTo) {
  BodyList result;
  // Pushed unchecked, so the first entry is null when the registry is full; bodyOf skips such
  // entries when the list is later cleared.
  result.push_back(CreateObject(initialPosition, velocity, kProtoSystemCentreMass, relativeTo, {}, 0.0f));
  platform::Random& random = app().random();
  for (int i = 0; i < 35; ++i) {
    // Dropping the height of a point on the sphere spreads the members over a flat disc: (0.6,
    // 0.8, 0) lands at (60, 0, 0). The cross product with the vertical then points along (0, 0,
    // 60) and is cut to (0, 0, 20), so each member starts sideways at 20, whatever its distance.
    const Vec3 u = random.onUnitSphere();
    const Vec3 offset = Vec3{u.x, 0.0f, u.z} * 100.0f;
    const Vec3 orbital = platform::withLength(glm::cross(offset, platform::kUp), 20.0f);
    Vec3 v = velocity + orbital;
    v.y = 0.0f;
    const float mass = random.range(50.0f, 300.0f);
    SceneObject* member = CreateObject(initialPosition + offset, v, mass, nullptr, {}, 0.0f);
    // A refusal means the registry is full, so the rest is not tried and the part already made is
    // returned.
    if (!member) break;
    result.push_back(member);
  }
  return result;
}

GravityManager::BodyList GravityManager::SpawnAsteroidField(Vec3 initialPosition, Vec3 velocity, Transform* relativeTo) {
  BodyList result;
  SceneObject* centre = CreateObject(initialPosition, velocity, kAsteroidFieldCentreMass, relativeTo, {}, 0.0f);
  result.push_back(centre);
  // No asteroids without a centre; the list returned then holds a single null entry.
  if (!centre) return result;
  platform::Random& random = app().random();
  for (int i = 0; i < 30; ++i) {
    const Vec3 u = random.onUnitSphere();
    const Vec3 offset = Vec3{u.x, 0.0f, u.z} * 50.0f;
    const Vec3 w = random.onUnitSphere();
    const Vec3 v{w.x, 0.0f, w.z};
    // The central body may already be gone (merged away) by now.
    Transform* around = result.front() ? &result.front()->transform() : nullptr;
    // At mass 20 the asteroids lie below the gravity threshold: they feel the centre but do not
    // pull. Passing the centre as reference adds its velocity to their drift of at most 1, so the
    // field travels together.
    SceneObject* asteroid = CreateObject(initialPosition + offset, v, 20.0f, around, {}, 0.0f);
    if (!asteroid) break;
    result.push_back(asteroid);
  }
  return result;
}

// Empty means there was no preset and nothing was tried. Otherwise the list has two entries,
// centre first, either of which is null if its creation was refused.
std::optional<GravityManager::BodyList> GravityManager::SpawnBinarySystem(const BinarySystemData* binary,
                                                                          Vec3 initialPosition, Vec3 velocity,
                                                                          Transform* relativeTo) {
  if (!binary) {
    app().log().error("NO BINARY SYSTEMS DEFINED");
    return std::nullopt;
  }
  app().log().info("Spawning preconf: " + binary->PreConfName);
  BodyList result;
  result.push_back(CreateObject(initialPosition, velocity, binary->centralMass, relativeTo, {}, 0.0f));
  const Vec3 u = app().random().onUnitSphere();
  // Normalising after the height is dropped puts the companion at the full preset distance, unlike
  // the disc of the random system: (0.6, 0.8, 0) and distance 200 give (200, 0, 0). A relative
  // velocity of 5 then becomes (0, 0, 5).
  const Vec3 offset = platform::normalizedOrZero(Vec3{u.x, 0.0f, u.z}) * binary->distance;
  Vec3 v = velocity + platform::withLength(glm::cross(offset, platform::kUp), binary->relativeVelocity);
  v.y = 0.0f;
  result.push_back(CreateObject(initialPosition + offset, v, binary->orbitalMass, nullptr, {}, 0.0f));
  return result;
}

// ---- Mergers ----

void GravityManager::HandleOnCollision(const EventArgs* args) {
  if (!args || !args->sender || !args->sender2) {
    app().log().error("Uno de los argumentos es nulo");
    return;
  }
  // Either component may be missing, as when a body hits something that is none; FuseObjects then
  // returns without effect.
  FuseObjects(args->sender->getComponent<GravityForce>(), args->sender2->getComponent<GravityForce>());
}

void GravityManager::FuseObjects(GravityForce* o1, GravityForce* o2) {
  // The destroyed flags make a merger happen once: if the same pair is reported again in this
  // frame, the absorbed body is already marked.
  if (!o1 || !o2 || o1->IsDestroyed() || o2->IsDestroyed()) return;
  platform::Rigidbody* a = o1->myRigidbody.get();
  platform::Rigidbody* b = o2->myRigidbody.get();
  if (!a || !b) return;
  const float massA = a->mass();
  const float massB = b->mass();
  // Velocity and tilt are worked out here because ApplyParameters overwrites the survivor's own
  // below.
  const Vec3 velocity = velocidadPonderada(*a, *b);
  // With equal masses the second body survives; both lines need the same comparison, or one body
  // would take both parts.
  GravityForce& survivor = massA > massB ? *o1 : *o2;
  GravityForce& absorbed = massA > massB ? *o2 : *o1;
  const Vec3 tilt = inclinacionPonderada(survivor, absorbed);

  if (auto* shell = survivor.gameObject().getComponentInChildren<AtmosphereController>(true)) {
    scene().destroy(shell->gameObject());
  }
  ApplyParameters(massA + massB, velocity, *survivor.myRigidbody, survivor, tilt);
  // Takes the two masses before the merger and the mass the survivor really received, which is
  // lower than their sum when the cap applied.
  massLedger.merged(massA, massB, survivor.myRigidbody->mass(), kMaxMass);
  if (massA + massB > kExplosionMass && explosionParticle) {
    SceneObject& explosion = scene().instantiate(explosionParticle, absorbed.transform().position(),
                                                 app().random().rotationUniform());
    // Re-parenting keeps the world scale; the burst rather takes its authored
    // scale relative to the survivor, so it grows with the body it bursts from.
    const Vec3 authoredScale = explosion.transform().localScale();
    explosion.transform().setParent(&survivor.transform(), true);
    explosion.transform().setLocalScale(authoredScale);
    scene().destroy(explosion, kExplosionSeconds);
  }
  if (InputInterface* controller = InputInterface::Instance()) {
    // Handed over before the absorbed body is removed, so the view does not stay on an object
    // about to vanish.
    if (controller->FollowedObject() == &absorbed.transform()) controller->FollowObject(&survivor.transform());
  }
  removeBody(&absorbed, false, false);
  EventArgs fused;
  fused.sender = survivor.gameObject();
  EventManager::TriggerOnFusedObjects(&fused);
}

// Keeps the total momentum: 300 at speed 10 and 100 at speed -10 give 7.5 - 2.5 = 5. The combined
// mass must be above zero, as it is the divisor.
Vec3 GravityManager::velocidadPonderada(const platform::Rigidbody& r1, const platform::Rigidbody& r2) {
  const float massA = r1.mass();
  const float massB = r2.mass();
  const float total = massA + massB;
  return r1.velocity() * massA / total + r2.velocity() * massB / total;
}

// Bodies of different tiers keep the bigger one's angles. Within one tier each angle is averaged
// by mass: 30 degrees at mass 300 and 10 at mass 100 give 22.5 + 2.5 = 25. If either has no tier,
// the tilt is zero.
Vec3 GravityManager::inclinacionPonderada(GravityForce& bigObj, GravityForce& smallObj) {
  const ObjectTierPtr bigTier = bigObj.skin ? bigObj.skin->getTier() : nullptr;
  const ObjectTierPtr smallTier = smallObj.skin ? smallObj.skin->getTier() : nullptr;
  if (!bigTier || !smallTier) return Vec3{0.0f};
  const Vec3 bigAngles = bigObj.transform().eulerAngles();
  if (bigTier->name != smallTier->name) return bigAngles;
  const float bigMass = bigObj.myRigidbody->mass();
  const float smallMass = smallObj.myRigidbody->mass();
  const float total = bigMass + smallMass;
  return bigAngles * bigMass / total + smallObj.transform().eulerAngles() * smallMass / total;
}

// ---- Rings ----

void GravityManager::AddRings(Transform& body, const ObjectTier& tier) {
  if (!ringsTemplate) return;
  SceneObject& rings = scene().instantiate(ringsTemplate, body.position(), body.rotation());
  rings.transform().setParent(&body, true);
  platform::Random& random = app().random();
  // Set after the parenting, which keeps the world scale, so the factor of 2 to 2.8 is relative to
  // the body and the rings grow with it.
  rings.transform().setLocalScale(Vec3{random.range(2.0f, 2.8f)});
  RingController* controller = rings.getComponent<RingController>();
  if (!controller) return;
  if (!tier.ringMaterial.empty()) {
    const platform::MaterialPtr material = app().resources().loadMaterial(tier.ringMaterial);
    for (platform::Renderer* quad : {controller->ringQuad1.get(), controller->ringQuad2.get()}) {
      if (quad) quad->setSharedMaterial(material);
    }
    controller->materialPath = tier.ringMaterial;
  }
  if (tier.ringColors.empty()) return;
  // Relies on the integer range leaving out its upper bound: three colours give index 0, 1 or 2.
  controller->EditColor(tier.ringColors[static_cast<size_t>(random.range(0, static_cast<int>(tier.ringColors.size())))]);
}

// The set is still on the body until the frame ends; ringSetOf passes over it, so new rings can be
// added in the same frame.
void GravityManager::RemoveRings(RingController* rings) {
  if (rings) scene().destroy(rings->gameObject());
}

// ---- Catalogue ----

SceneObject* GravityManager::CreateNamed(Pencils tool, Vec3 position, Vec3 velocity, Transform* relativeTo) {
  return customWorldFactory ? customWorldFactory->CreateNamed(tool, position, velocity, relativeTo) : nullptr;
}

// ---- Gravity ----

void GravityManager::onPhysicsStep() {
  // Only the scene's registry: a second one must not pull everything twice.
  if (Instance() == this) ApplyGravity(app().time().physicsStepCount());
}

void GravityManager::ApplyGravity() { ApplyGravity(app().time().physicsStepCount()); }

// The step number is what the pass stamps on the bodies it finds listed, so it must be that of the
// running step for listedInStep() to tell them from bodies outside the list.
void GravityManager::ApplyGravity(int64_t step) {
  m_gravityPass.run(step, objects, app().physics().world().bodyArrays(), scene());
}

void GravityManager::describe(nlohmann::json& out) const {
  out["maxObjects"] = maxObjects;
  out["objects"] = objects.size();
  out["startMass"] = platform::jsonValue(startMass);
  out["currentPencil"] = pencilName(currentPencil);
  out["lastSpawn"] = platform::jsonRef(lastSpawn);
  out["tiers"] = tiers.size();
  out["massLedger"] = {{"in", massLedger.in},
                       {"out", massLedger.out},
                       {"capped", massLedger.capped},
                       {"rounding", massLedger.rounding}};
}

}  // namespace accretion
