// Capture and restore of the sandbox's simulated state.
#include "simulation/SandboxSnapshot.hpp"

#include "appearance/AtmosphereController.hpp"
#include "appearance/RingController.hpp"
#include "appearance/WorldSkin.hpp"
#include "foundation/DataBuilder.hpp"
#include "foundation/EventManager.hpp"
#include "foundation/ObjectData.hpp"
#include "input/InputInterface.hpp"
#include "platform/core/Scene.hpp"
#include "platform/data/Resources.hpp"
#include "platform/math/FloatText.hpp"
#include "platform/physics/Physics.hpp"
#include "simulation/CustomWorldFactory.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/UndoManager.hpp"

#include <algorithm>

namespace accretion {

using platform::SceneObject;
using platform::Vec3;

namespace {


// The live ring set or cloud shell of a body: both are made as its direct
// children (one already on its way out is no longer there).
template <class T>
T* liveChild(const SceneObject& body) {
  // Looks at direct children only and returns the first live one that has the component, or null.
  for (const platform::Transform* child : body.transform().children()) {
    const SceneObject& object = child->gameObject();
    if (object.isDestroying()) continue;
    if (T* part = object.getComponent<T>()) return part;
  }
  return nullptr;
}

// The tier's place in the registry's list, or -1 when there is none or it is not listed. The
// number is meaningful only with the same list in the same order.
int32_t tierIndex(const GravityManager& registry, const ObjectTierPtr& tier) {
  if (!tier) return -1;
  const auto found = std::find(registry.tiers.begin(), registry.tiers.end(), tier);
  return found == registry.tiers.end() ? -1 : static_cast<int32_t>(found - registry.tiers.begin());
}

// Writes into a snapshot that may still hold another body from an earlier capture, so each field
// needs a value on both branches. The details of rings and clouds are the exception: they may be
// stale when `present` is false and must not be read then.
void captureBody(const GravityManager& registry, const GravityForce& body, const platform::Rigidbody& rigidbody,
                 BodySnapshot& out) {
  const SceneObject& host = body.gameObject();
  const ObjectData* data = body.data.get();
  if (data) {
    out.name = data->name;
  } else {
    // Without this a reused snapshot would keep the name of the body it held before.
    out.name.clear();
  }
  out.mass = rigidbody.mass();
  out.position = host.transform().position();
  out.rotation = host.transform().rotation();
  out.velocity = rigidbody.velocity();
  out.angularVelocity = rigidbody.angularVelocity();
  out.maxAngularVelocity = rigidbody.maxAngularVelocity();
  out.pendingTorque = rigidbody.pendingTorque();
  const WorldSkin* skin = body.skin.get();
  // A body without a skin is stored like one without a tier, as -1.
  out.tier = skin ? tierIndex(registry, skin->getTier()) : -1;
  if (skin) {
    out.look.terrainTexture = skin->look.terrainTexture;
    out.look.mesh = skin->look.mesh;
    out.look.meshRotation = skin->look.meshRotation;
    out.look.surfaceMaterial = skin->look.surfaceMaterial;
  } else {
    out.look = SkinLook{};
  }

  const RingController* rings = liveChild<RingController>(host);
  out.rings.present = rings != nullptr;
  if (rings) {
    out.rings.localScale = rings->transform().localScale();
    out.rings.localRotation = rings->transform().localRotation();
    out.rings.tinted = rings->tinted;
    out.rings.tint = rings->tint;
    out.rings.material = rings->materialPath;
  }
  const AtmosphereController* clouds = liveChild<AtmosphereController>(host);
  out.clouds.present = clouds != nullptr;
  if (clouds) {
    out.clouds.localScale = clouds->transform().localScale();
    out.clouds.material = clouds->materialPath;
  }
}

// Turns an object into its index among the captured bodies by binary search, so captureSandbox
// must have sorted the scratch first. An object that was not captured, such as one being
// destroyed, gives -1.
int32_t indexOf(const SnapshotScratch& scratch, const SceneObject* host) {
  if (!host) return -1;
  const uint64_t key = host->id().packed();
  // INT32_MIN makes this the smallest pair with the key, so the search lands on the key's entry if
  // there is one. With entries (5, 1) and (9, 0), key 9 finds index 0; key 7 also lands on (9, 0),
  // but the keys differ and the result is -1.
  const auto found = std::lower_bound(scratch.indexOfHost.begin(), scratch.indexOfHost.end(),
                                      std::pair<uint64_t, int32_t>{key, INT32_MIN});
  return found != scratch.indexOfHost.end() && found->first == key ? found->second : -1;
}

void setMaterial(platform::Renderer* renderer, platform::Runtime& app, const std::string& path) {
  // A part without a renderer is left alone.
  if (renderer) renderer->setSharedMaterial(app.resources().loadMaterial(path));
}

void restoreRings(GravityManager& registry, platform::Transform& body, const BodySnapshot::Rings& rings) {
  if (!rings.present || !registry.ringsTemplate) return;
  SceneObject& set = registry.scene().instantiate(registry.ringsTemplate, body.position(), body.rotation());
  // The parent comes first, because the recorded rotation and scale are relative to the body.
  set.transform().setParent(&body, true);
  set.transform().setLocalRotation(rings.localRotation);
  set.transform().setLocalScale(rings.localScale);
  RingController* controller = set.getComponent<RingController>();
  if (!controller) return;
  // The material first: the tint is set on it.
  if (!rings.material.empty()) {
    setMaterial(controller->ringQuad1.get(), registry.app(), rings.material);
    setMaterial(controller->ringQuad2.get(), registry.app(), rings.material);
    controller->materialPath = rings.material;
  }
  // An untinted ring keeps the color of its material.
  if (rings.tinted) controller->EditColor(rings.tint);
}

void restoreClouds(GravityManager& registry, platform::Transform& body, const BodySnapshot::Clouds& clouds) {
  CustomWorldFactory* factory = registry.customWorldFactory.get();
  // The cloud template belongs to the factory, so without a factory the body comes back bare.
  if (!clouds.present || !factory || !factory->cloudsTemplate) return;
  SceneObject& shell =
      registry.scene().instantiate(factory->cloudsTemplate, body.position(), platform::Quat{1.0f, 0.0f, 0.0f, 0.0f});
  shell.transform().setParent(&body, true);
  shell.transform().setLocalScale(clouds.localScale);
  setMaterial(shell.getComponent<platform::Renderer>(), registry.app(), clouds.material);
  if (auto* marker = shell.getComponent<AtmosphereController>()) marker->materialPath = clouds.material;
}

// Makes one body from the template and gives it the recorded state, or returns null if the
// template lacks the needed parts. It does not list the body or announce it; restoreSandbox does
// both.
GravityForce* restoreBody(GravityManager& registry, const BodySnapshot& recorded) {
  SceneObject& host = registry.scene().instantiate(registry.bodyTemplate, recorded.position, recorded.rotation);
  GravityForce* body = host.getComponent<GravityForce>();
  platform::Rigidbody* rigidbody = body ? body->myRigidbody.get() : nullptr;
  if (!body || !rigidbody) {
    registry.app().log().error("The body template has no GravityForce with a rigid body");
    // The half-made object is removed again, so that it does not stay in the scene outside the
    // registry's list.
    registry.scene().destroy(host);
    return nullptr;
  }
  if (ObjectData* data = body->data.get()) data->name = recorded.name;
  rigidbody->setMaxAngularVelocity(recorded.maxAngularVelocity);
  rigidbody->setVelocity(recorded.velocity);
  rigidbody->setMass(recorded.mass);
  platform::Transform& transform = host.transform();
  // The size is not recorded but worked out from the mass.
  transform.setLocalScale(Vec3{registry.massToScale(recorded.mass)});

  // The sign is tested before the cast, since -1 as a size_t would be a huge number. An index past
  // the list, from a registry with fewer tiers, counts as no tier.
  const bool knownTier = recorded.tier >= 0 && static_cast<size_t>(recorded.tier) < registry.tiers.size();
  const ObjectTierPtr tier = knownTier ? registry.tiers[static_cast<size_t>(recorded.tier)] : nullptr;
  if (WorldSkin* skin = body->skin.get()) skin->DressAs(tier, recorded.look);
  if (tier) host.setName(tier->name + " - " + platform::defaultFloatText(recorded.mass) + "M");
  restoreRings(registry, transform, recorded.rings);
  restoreClouds(registry, transform, recorded.clouds);

  registry.ApplyGravitySwitch(*body, recorded.mass);
  rigidbody->setAngularVelocity(recorded.angularVelocity);
  // The torque waiting at capture is handed to the new rigid body, so the next physics step can
  // still apply it.
  if (recorded.pendingTorque != Vec3{0.0f}) rigidbody->addTorque(recorded.pendingTorque);
  // Last: the placements above renormalise, this puts the exact pose back.
  rigidbody->restorePose(recorded.position, recorded.rotation);
  return body;
}

}  // namespace

// Fills `out` in place, reusing its bodies and strings. The order matters: the bodies are captured
// first, then the scratch is sorted, and only then can the followed body, the last spawn and the
// undo members be turned into indices.
void captureSandbox(const GravityManager& registry, SandboxSnapshot& out, SnapshotScratch& scratch) {
  platform::Runtime& app = registry.app();
  const platform::Time& time = app.time();
  out.time = time.time();
  out.physicsAccumulator = time.physicsAccumulator();
  out.timeScale = time.timeScale();
  out.fixedDeltaTime = time.fixedDeltaTime();

  scratch.indexOfHost.clear();
  size_t count = 0;
  for (const auto& entry : registry.objects) {
    const GravityForce* body = entry.get();
    const platform::Rigidbody* rigidbody = body ? body->myRigidbody.get() : nullptr;
    // Skipped entries do not advance `count`, so an index in the snapshot is a place among the
    // captured bodies, not in registry.objects.
    if (!rigidbody || body->IsDestroyed()) continue;
    // Grows only when the old list is used up, and takes a spare body before making a new one, as
    // a spare still owns its string memory.
    if (out.bodies.size() <= count) {
      if (scratch.spareBodies.empty()) {
        out.bodies.emplace_back();
      } else {
        out.bodies.push_back(std::move(scratch.spareBodies.back()));
        scratch.spareBodies.pop_back();
      }
    }
    captureBody(registry, *body, *rigidbody, out.bodies[count]);
    scratch.indexOfHost.emplace_back(body->gameObject().id().packed(), static_cast<int32_t>(count));
    ++count;
  }
  // Surplus bodies move to the scratch rather than being freed. If `out` held 5 and 3 were
  // captured, 2 go there, and a later capture with more bodies takes them back.
  while (out.bodies.size() > count) {
    scratch.spareBodies.push_back(std::move(out.bodies.back()));
    out.bodies.pop_back();
  }
  // indexOf searches by halves and would miss entries in an unsorted list.
  std::sort(scratch.indexOfHost.begin(), scratch.indexOfHost.end());

  const InputInterface* controller = InputInterface::Instance();
  const platform::Transform* followed = controller ? controller->FollowedObject() : nullptr;
  out.followed = followed ? indexOf(scratch, &followed->gameObject()) : -1;
  const GravityForce* last = registry.lastSpawn.get();
  out.lastSpawn = last ? indexOf(scratch, &last->gameObject()) : -1;

  out.undoSizes.clear();
  out.undoMembers.clear();
  for (const UserAction& action : UndoManager::Instance().Actions()) {
    out.undoSizes.push_back(static_cast<uint32_t>(action.objectArray.size()));
    // A member that no longer exists is stored as -1 instead of being left out, so the sizes still
    // match the flat list.
    for (const auto& member : action.objectArray) out.undoMembers.push_back(indexOf(scratch, member.get()));
  }
  // Copies the generator's state, so a run from the restored moment draws the same numbers again.
  out.random = app.random();
  out.names = DataBuilder::Generator();
}

// Clears the sandbox and rebuilds it from the snapshot. All objects are new, so references to
// bodies are found again through their index in `made`.
void restoreSandbox(GravityManager& registry, const SandboxSnapshot& snapshot) {
  platform::Runtime& app = registry.app();
  // The bodies of now leave without a word each: the list and the counter
  // hear one OnDestroyedAll, as for a clear.
  for (const auto& entry : registry.objects) registry.DeleteObject(entry.get(), true);
  // Emptied before the event, so that listeners find no bodies of the old sandbox in the list.
  registry.objects.clear();
  EventManager::TriggerOnDestroyedAll();

  // The restored moment opens a fresh account of the sandbox's mass.
  registry.massLedger = {};
  std::vector<GravityForce*> made;
  made.reserve(snapshot.bodies.size());
  for (const BodySnapshot& recorded : snapshot.bodies) {
    GravityForce* body = restoreBody(registry, recorded);
    // A failed body is kept as null to hold its place. If the second of three fails, index 2 still
    // means the third; without the gap it would point past the end.
    made.push_back(body);
    if (!body) continue;
    registry.objects.push_back(body);
    // Reads the mass from the rigid body, so the account starts from what the simulation really
    // holds.
    registry.massLedger.in += body->myRigidbody->mass();
  }
  // Null for -1, for an index past the list and for a body that could not be made.
  const auto bodyAt = [&made](int32_t index) -> GravityForce* {
    return index >= 0 && static_cast<size_t>(index) < made.size() ? made[static_cast<size_t>(index)] : nullptr;
  };
  registry.lastSpawn = bodyAt(snapshot.lastSpawn);

  std::deque<UserAction> actions;
  size_t next = 0;
  for (uint32_t size : snapshot.undoSizes) {
    std::vector<platform::Ref<SceneObject>> members;
    // Takes `size` members from the flat list and leaves `next` at the start of the following
    // action; the second test stops at the list's end if the sizes add up to more.
    for (uint32_t i = 0; i < size && next < snapshot.undoMembers.size(); ++i, ++next) {
      GravityForce* body = bodyAt(snapshot.undoMembers[next]);
      // An empty reference stands for a member that was gone at capture, so the action keeps its
      // length.
      members.emplace_back(body ? &body->gameObject() : nullptr);
    }
    actions.emplace_back(UserAction::ActionType::Create, std::move(members));
  }
  // Replaces the whole list, since the old actions refer to the objects deleted above.
  UndoManager::Instance().ReplaceActions(std::move(actions));

  platform::Time& time = app.time();
  time.restoreGameClock(snapshot.time, snapshot.physicsAccumulator);
  time.setTimeScale(snapshot.timeScale);
  time.setFixedDeltaTime(snapshot.fixedDeltaTime);

  // Announced only now, when all bodies, the undo list and the clock are in place, so a listener
  // does not meet a half-restored sandbox.
  for (GravityForce* body : made) {
    if (!body) continue;
    EventArgs created;
    created.sender = body->gameObject();
    EventManager::TriggerOnCreatedObject(&created);
  }
  EventManager::TriggerOnUpdateCounter(nullptr);
  if (InputInterface* controller = InputInterface::Instance()) {
    if (GravityForce* followed = bodyAt(snapshot.followed)) {
      // The transform of the new object: the one followed before belonged to a body that has been
      // deleted.
      controller->FollowObject(&followed->transform());
    } else if (controller->FollowedObject()) {
      controller->UnFollowObject();
    }
  }
  // Last: making the bodies and their effects drew from the generators.
  app.random() = snapshot.random;
  DataBuilder::RestoreGenerator(snapshot.names);
}

}  // namespace accretion
