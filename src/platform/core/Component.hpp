// The base of every component, and the lifecycle the runtime guarantees it.
//
// Lifecycle, in the order the runtime calls the hooks:
//   onCreate     once, when the component exists on an object that is active in
//                the hierarchy: at once for addComponent at run time, after the
//                whole tree is built for instantiation and scene building, or
//                when an inactive object first becomes active. Every other
//                component of the same template already exists at this point,
//                and the fields the builder set are in place.
//   onEnable     after onCreate, and each time the component becomes enabled
//                while its object is active in the hierarchy (or the object
//                becomes active while the component is enabled).
//   onStart      once, before the component's first physics step, update or
//                after-update, in the first frame in which it is enabled and
//                active. Components waiting to start are started in creation
//                order, at the beginning of the frame and again before the
//                frame updates (so objects made during physics steps start in
//                the same frame).
//   onPhysicsStep  each physics step, before integration.
//   onTriggerContact  when one of this object's colliders begins to overlap
//                another collider (at least one of the two is a trigger). Sent to
//                every component of the object, enabled or not, but never to an
//                object already scheduled for destruction.
//   onUpdate     each frame.
//   onAfterUpdate  each frame, after every onUpdate and the step sequences.
//   onDisable    when the component becomes disabled or its object inactive,
//                and before onDestroy.
//   onDestroy    when the component or its object is destroyed (at the end of
//                the frame), if onCreate ran.
//   onApplicationPause(paused)  when the application goes to the background
//                (true) and comes back (false); sent to components on active objects.
//   onApplicationQuit  once when the application quits, before the scene is destroyed.
// Disabled components, components on inactive objects and components that have
// not started receive no physics step, update or after-update. Overrides never
// call the base hook: the base versions tell the runtime "not overridden".
#pragma once

#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

class Runtime;
class Collider;
class Scene;
class SceneObject;
class Sequence;
class Transform;

// Declares the type name of a component class.
#define ACCRETION_COMPONENT(Type)                                  \
 public:                                                           \
  static constexpr std::string_view kTypeName = #Type;            \
  std::string_view typeName() const override { return kTypeName; } \
                                                                   \
 private:

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& gameObject() const { return *m_owner; }
  Transform& transform() const;
  Scene& scene() const;
  Runtime& app() const;

  bool enabled() const { return m_enabled; }
  void setEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not yet destroyed.
  bool isActiveAndEnabled() const;
  bool isDestroying() const { return m_destroying; }

  // Runs `sequence` at once up to its first wait; it then continues as its waits
  // allow. It stops when this component is destroyed or its object is
  // deactivated (not when the component is merely disabled).
  void startSequence(Sequence sequence);
  // Stops every sequence this component started.
  void stopAllSequences();
  // Calls `action` once after `seconds` of game time, unless the component is
  // destroyed first.
  void invoke(std::function<void()> action, float seconds);

  // Writes the fields a tester needs into `out` (an object); the runtime adds
  // "type" and "enabled".
  virtual void describe(nlohmann::json& out) const;

 protected:
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onPhysicsStep() { m_hooks &= ~kHookPhysicsStep; }
  virtual void onTriggerContact(Collider& /*other*/) {}
  virtual void onUpdate() { m_hooks &= ~kHookUpdate; }
  virtual void onAfterUpdate() { m_hooks &= ~kHookAfterUpdate; }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationQuit() {}

  // Runtime components (rigid bodies, colliders, cameras...) register with
  // their subsystem here: called right after the component is attached to its
  // object, before any field is set by a builder.
  virtual void onAttach() {}
  // A component that keeps its own copy of its object's world pose hears of
  // every write of the transform here (see SceneObject's pose mirror).
  virtual void mirrorPose(Vec3 /*position*/, Quat /*rotation*/) {}

 private:
  friend class Physics;
  friend class Scene;
  friend class SceneObject;
  friend class Transform;

  // The default hooks clear their bit the first time they run, so the frame
  // loop skips components that do not override them.
  static constexpr uint8_t kHookPhysicsStep = 1;
  static constexpr uint8_t kHookUpdate = 2;
  static constexpr uint8_t kHookAfterUpdate = 4;

  SceneObject* m_owner = nullptr;
  bool m_enabled = true;
  bool m_created = false;
  bool m_started = false;
  bool m_enableSent = false;  // onEnable sent without a matching onDisable yet
  bool m_destroying = false;
  bool m_freed = false;  // callbacks done; memory released in the same flush
  uint8_t m_hooks = kHookPhysicsStep | kHookUpdate | kHookAfterUpdate;
  uint8_t m_listed = 0;   // the hook lists of its scene that hold it now
  uint64_t m_serial = 0;  // creation order within its scene
};

}  // namespace platform
