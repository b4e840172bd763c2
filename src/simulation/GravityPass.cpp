// The gravity pass: resolving the list, gathering the bodies, the kernel and
// the pulls of bodies outside the list.
#include "simulation/GravityPass.hpp"

#include "platform/core/Scene.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Physics.hpp"
#include "simulation/GravityForce.hpp"

namespace accretion {

using platform::PhysicsWorld;
using platform::Vec3;

void GravityPass::run(int64_t step, std::span<const platform::Ref<GravityForce>> listed, PhysicsWorld::BodyArrays world,
                      platform::Scene& scene) {
  if (step == m_step) return;
  m_step = step;

  if (!current(listed, world)) resolve(listed, world);
  if (!gather(world, step)) {
    // A body's references were pointed elsewhere: resolve again, once.
    resolve(listed, world);
    gather(world, step);
  }
  for (GravityForce* body : m_listedOnly) {
    if (!body->listedInStep(step) && body->pullsThisStep()) ++m_pullingListed;
    body->markListedInStep(step);
  }
  m_arrays.accumulateMutual(GravityForce::gravConstant);
  const std::span<Vec3> accelerations = world.accelerations();
  const size_t count = m_entries.size();
  for (size_t i = 0; i < count; ++i) {
    accelerations[m_entries[i].physicsIndex] += Vec3{m_arrays.ax()[i], m_arrays.ay()[i], m_arrays.az()[i]};
  }
  // Every pulling body is counted, so equal counts mean all of them are listed.
  if (m_pullingListed != GravityForce::pullingCount()) pullFromOutsideTheList(listed, scene, step);
}

void GravityPass::pullFromOutsideTheList(std::span<const platform::Ref<GravityForce>> listed, platform::Scene& scene,
                                         int64_t step) {
  for (platform::Component* component : scene.components()) {
    auto* body = dynamic_cast<GravityForce*>(component);
    if (body && !body->listedInStep(step) && body->pullsThisStep()) body->pullEveryListedBody(listed);
  }
}

bool GravityPass::current(std::span<const platform::Ref<GravityForce>> listed,
                          const PhysicsWorld::BodyArrays& world) const {
  if (!m_resolved || platform::Object::destroyedCount() != m_resolvedDestroyedCount ||
      world.layoutVersion() != m_resolvedLayout || platform::Transform::hierarchyVersion() != m_resolvedHierarchy ||
      listed.size() != m_resolvedList.size()) {
    return false;
  }
  for (size_t i = 0; i < listed.size(); ++i) {
    if (listed[i].id() != m_resolvedList[i]) return false;
  }
  return true;
}

void GravityPass::resolve(std::span<const platform::Ref<GravityForce>> listed, const PhysicsWorld::BodyArrays& world) {
  m_listedOnly.clear();
  m_entries.clear();
  m_resolvedList.clear();
  for (const auto& entry : listed) {
    m_resolvedList.push_back(entry.id());
    GravityForce* body = entry.get();
    if (!body) continue;
    const platform::Rigidbody* rigidbody = body->myRigidbody.get();
    const platform::Transform* placement = body->myTransform.get();
    const size_t index = rigidbody ? world.indexOf(rigidbody->body()) : PhysicsWorld::kNoIndex;
    if (!placement || index == PhysicsWorld::kNoIndex) {
      m_listedOnly.push_back(body);
      continue;
    }
    m_entries.push_back(
        {body, placement, index, body->myRigidbody.id(), body->myTransform.id(), placement->parent() == nullptr});
  }
  m_resolvedDestroyedCount = platform::Object::destroyedCount();
  m_resolvedLayout = world.layoutVersion();
  m_resolvedHierarchy = platform::Transform::hierarchyVersion();
  m_resolved = true;
}

bool GravityPass::gather(const PhysicsWorld::BodyArrays& world, int64_t step) {
  const size_t count = m_entries.size();
  m_arrays.resize(count);
  m_pullingListed = 0;
  const std::span<const float> masses = world.masses();
  const std::span<const Vec3> positions = world.positions();
  for (size_t i = 0; i < count; ++i) {
    const Entry& entry = m_entries[i];
    GravityForce& body = *entry.body;
    // Nothing was destroyed, so the pointers are live; the body's references
    // may have been pointed elsewhere, though.
    if (body.myRigidbody.id() != entry.rigidbody || body.myTransform.id() != entry.transform) return false;
    const bool pulls = body.pullsThisStep();
    if (pulls && !body.listedInStep(step)) ++m_pullingListed;  // a body listed twice counts once
    body.markListedInStep(step);
    // The world's copy is the transform's exactly: every change of either
    // is written to the other before this pass.
    const Vec3 position = entry.topLevel ? positions[entry.physicsIndex] : entry.placement->position();
    m_arrays.x()[i] = position.x;
    m_arrays.y()[i] = position.y;
    m_arrays.z()[i] = position.z;
    m_arrays.mass()[i] = masses[entry.physicsIndex];
    // Pulls exactly when its own physics step would run this step.
    m_arrays.pulls()[i] = pulls ? 1.0f : 0.0f;
  }
  return true;
}

}  // namespace accretion
