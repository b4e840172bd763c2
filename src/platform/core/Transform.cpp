// World placement from the parent chain, re-parenting and sibling order.
#include "platform/core/Transform.hpp"

#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Placement is stored as local position, rotation and scale; world values are computed on demand
// by recursing up the parent chain, with nothing cached. World setters convert into the parent's
// space and store local values. Most writes end in changed(), which raises the change counter and
// passes the world pose to the object's pose mirror, while setPoseThroughParent() raises the
// counter alone. Sibling order lives in the parent's child list or, for roots, in the scene's root
// list, and siblings() chooses between them from the current m_parent.
Mat4 placementMatrix(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 m = glm::mat4_cast(rotation);
  // Scaling the columns yields rotation times scale, so a point is scaled along the object's own
  // axes before it is turned.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

// A divisor of nearly zero returns the value undivided, which keeps infinities and NaN from a
// flattened parent out of the local scale.
float safeDivide(float value, float by) { return std::fabs(by) > 1e-12f ? value / by : value; }

}  // namespace

// Call this after the local fields are written: the mirror receives the world pose computed from
// them at that moment.
void Transform::changed() {
  markChanged();
  if (Component* mirror = gameObject().m_poseMirror) mirror->mirrorPose(position(), rotation());
}

// Ends in markChanged() rather than changed(), so a pose that came from physics is not sent back
// to the mirror.
void Transform::setPoseThroughParent(Vec3 worldPosition, Quat worldRotation) {
  m_localPosition = m_parent->inverseTransformPoint(worldPosition);
  m_localRotation = glm::inverse(m_parent->rotation()) * worldRotation;
  markChanged();
}

void Transform::setLocalPosition(Vec3 position) {
  m_localPosition = position;
  changed();
}

void Transform::setLocalRotation(Quat rotation) {
  m_localRotation = glm::normalize(rotation);
  changed();
}

void Transform::setLocalScale(Vec3 scale) {
  m_localScale = scale;
  changed();
}

Vec3 Transform::positionThroughParent() const {
  return Vec3(m_parent->localToWorldMatrix() * Vec4(m_localPosition, 1.0f));
}

void Transform::setPosition(Vec3 position) {
  m_localPosition = m_parent ? m_parent->inverseTransformPoint(position) : position;
  changed();
}

Quat Transform::rotation() const {
  return m_parent ? glm::normalize(m_parent->rotation() * m_localRotation) : m_localRotation;
}

void Transform::setRotation(Quat rotation) {
  const Quat world = glm::normalize(rotation);
  // Solves parent * local = world for local, hence the inverse on the left.
  m_localRotation = m_parent ? glm::normalize(glm::inverse(m_parent->rotation()) * world) : world;
  changed();
}

Vec3 Transform::lossyScale() const { return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale; }

Mat4 Transform::localToWorldMatrix() const {
  const Mat4 local = placementMatrix(m_localPosition, m_localRotation, m_localScale);
  return m_parent ? m_parent->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::transformPoint(Vec3 localPoint) const {
  return Vec3(localToWorldMatrix() * Vec4(localPoint, 1.0f));
}

Vec3 Transform::inverseTransformPoint(Vec3 worldPoint) const {
  return Vec3(worldToLocalMatrix() * Vec4(worldPoint, 1.0f));
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
  const Quat turn = eulerToQuat(eulerDegrees);
  // Multiplying on the right turns about the object's own axes; the other branch multiplies on the
  // left, which turns about the world axes.
  if (space == Space::Self) {
    setLocalRotation(m_localRotation * turn);
  } else {
    setRotation(turn * rotation());
  }
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
  const Quat turn = angleAxis(degrees, axis);
  if (space == Space::Self) {
    setLocalRotation(m_localRotation * turn);
  } else {
    setRotation(turn * rotation());
  }
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat turn = angleAxis(degrees, axis);
  const Vec3 offset = position() - point;
  // Written directly instead of through setPosition(), so that the mirror is told once, by
  // setRotation(), when position and rotation are both final.
  m_localPosition = m_parent ? m_parent->inverseTransformPoint(point + turn * offset) : point + turn * offset;
  setRotation(turn * rotation());
}

void Transform::lookAt(Vec3 worldPoint, Vec3 worldUp) {
  const Vec3 direction = worldPoint - position();
  // Within about 1e-6 units of the target there is no usable direction, so the rotation stays as
  // it is.
  if (glm::dot(direction, direction) < 1e-12f) return;
  setRotation(lookRotation(direction, worldUp));
}

std::vector<Transform*>& Transform::siblings() const {
  return m_parent ? m_parent->m_children : gameObject().scene().m_roots;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_parent || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  ++s_hierarchyVersion;
  markStructureChanged();
  // The world placement has to be read before m_parent changes, as it is derived from the old
  // chain.
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();

  // This call still sees the old parent; the one after the assignment returns the new parent's
  // list, or the scene's roots.
  auto& oldSiblings = siblings();
  oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), this), oldSiblings.end());
  m_parent = parent;
  siblings().push_back(this);

  if (worldPositionStays) {
    if (parent) {
      const Vec3 parentScale = parent->lossyScale();
      // A world scale of 6 under a parent scale of 3 becomes a local scale of 2.
      m_localScale = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                      safeDivide(worldScale.z, parentScale.z)};
      m_localRotation = glm::normalize(glm::inverse(parent->rotation()) * worldRotation);
      m_localPosition = parent->inverseTransformPoint(worldPosition);
    } else {
      m_localScale = worldScale;
      m_localRotation = worldRotation;
      m_localPosition = worldPosition;
    }
  }
  changed();
  // A root has no parent to switch it off, so it is refreshed as if under an active one.
  gameObject().refreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

// The walk begins at this transform, so a transform counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->m_parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return m_children[static_cast<size_t>(index)];
}

Transform* Transform::find(std::string_view name) const {
  for (Transform* c : m_children) {
    if (c->gameObject().name() == name) return c;
  }
  return nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return *t;
}

int Transform::siblingIndex() const {
  const auto& list = siblings();
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::setSiblingIndex(int index) {
  auto& list = siblings();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // Clamped after the removal, so the index refers to the list without this transform. Among four
  // siblings, index 9 becomes 3, the last place; setAsLastSibling() relies on this by passing the
  // full size.
  const auto at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
  markChanged();
  markStructureChanged();
}

void Transform::setAsLastSibling() { setSiblingIndex(static_cast<int>(siblings().size())); }

}  // namespace platform
