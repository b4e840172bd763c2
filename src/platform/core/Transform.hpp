// Placement of a scene object: local position, rotation and scale relative to
// its parent, the derived world placement, and the ordered list of children.
//
// Every scene object has exactly one Transform, made with it and destroyed with
// it. Attaching a child keeps its world placement (the local values are
// recomputed); local values set afterwards are relative to the parent. World
// scale is the product of the local scales along the chain, which is exact for
// uniform scales and for rotations that keep the axes aligned.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Math.hpp"

#include <string_view>
#include <vector>

namespace platform {

enum class Space { Self, World };

class Transform final : public Component {
  ACCRETION_COMPONENT(Transform)

 public:
  // Local placement.
  Vec3 localPosition() const { return m_localPosition; }
  void setLocalPosition(Vec3 position);
  Quat localRotation() const { return m_localRotation; }
  void setLocalRotation(Quat rotation);
  Vec3 localScale() const { return m_localScale; }
  void setLocalScale(Vec3 scale);
  Vec3 localEulerAngles() const { return quatToEuler(m_localRotation); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(eulerToQuat(degrees)); }

  // World placement.
  Vec3 position() const { return m_parent ? positionThroughParent() : m_localPosition; }
  void setPosition(Vec3 position);
  Quat rotation() const;
  void setRotation(Quat rotation);
  Vec3 eulerAngles() const { return quatToEuler(rotation()); }
  void setEulerAngles(Vec3 degrees) { setRotation(eulerToQuat(degrees)); }
  Vec3 lossyScale() const;
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 right() const { return rotation() * kRight; }

  Vec3 transformPoint(Vec3 localPoint) const;
  Vec3 inverseTransformPoint(Vec3 worldPoint) const;
  Vec3 transformDirection(Vec3 localDirection) const { return rotation() * localDirection; }

  // Turns by Euler angles (degrees) about the local axes (Self) or the world axes.
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);
  // Turns about the line through `point` along `axis` (world space).
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  // Points forward at `worldPoint`, keeping up as close to `worldUp` as possible.
  void lookAt(Vec3 worldPoint, Vec3 worldUp = kUp);

  // Hierarchy.
  Transform* parent() const { return m_parent; }
  // Re-parents (nullptr: to the scene root). With worldPositionStays the world
  // placement is kept; otherwise the local values are kept.
  void setParent(Transform* parent, bool worldPositionStays = true);
  bool isChildOf(const Transform& ancestor) const;
  int childCount() const { return static_cast<int>(m_children.size()); }
  Transform* child(int index) const;
  const std::vector<Transform*>& children() const { return m_children; }
  // Direct child with this object name, or nullptr.
  Transform* find(std::string_view name) const;
  Transform& root();

  // Sibling order (last sibling is drawn last, on top). Roots are ordered among
  // the scene's root objects.
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();

  // Version counters. They count for the whole process rather than for one
  // run, on purpose: they only grow, and a cache only compares them with a
  // value it read from them, so a change in another run can cost a cache a
  // needless refresh but never make a stale one look current. Counted per
  // run, every write would first have to find its run.
  //
  // Grows whenever any transform, activation or layer changes; lets the
  // physics system skip re-reading collider poses when nothing moved.
  static uint64_t changeVersion() { return s_changeVersion; }
  static void markChanged() { ++s_changeVersion; }
  // Grows whenever any transform gets another parent.
  static uint64_t hierarchyVersion() { return s_hierarchyVersion; }
  // Grows whenever an object or component is added, marked for destruction or
  // freed, an object is activated or deactivated, a component enabled or
  // disabled, or a transform re-parented or reordered; not when anything
  // merely moves. Caches of an object tree (an interface's walk lists) are
  // current while it stays.
  static uint64_t structureVersion() { return s_structureVersion; }
  static void markStructureChanged() { ++s_structureVersion; }

 private:
  friend class Physics;
  friend class Rigidbody;
  friend class Scene;
  friend class SceneObject;

  std::vector<Transform*>& siblings() const;
  Vec3 positionThroughParent() const;
  // After a local change: mirror the pose into this object's rigid body.
  void changed();
  // Integration wrote a new world pose; keep the rigid body as it is.
  void setPoseFromPhysics(Vec3 worldPosition, Quat worldRotation) {
    if (m_parent) {
      setPoseThroughParent(worldPosition, worldRotation);
      return;
    }
    m_localPosition = worldPosition;
    m_localRotation = worldRotation;
    markChanged();
  }
  void setPoseThroughParent(Vec3 worldPosition, Quat worldRotation);

  static inline uint64_t s_changeVersion = 1;
  static inline uint64_t s_hierarchyVersion = 0;
  static inline uint64_t s_structureVersion = 1;

  Vec3 m_localPosition{0.0f};
  Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 m_localScale{1.0f};
  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
};

}  // namespace platform
