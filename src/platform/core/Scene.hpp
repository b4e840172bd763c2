// A loaded scene: owns its objects, runs their components' lifecycle in the
// frame phases that the Application drives, and answers lookups.
//
// Destruction is deferred: destroy() marks an object (and its subtree) and the
// object stays readable until the end of the frame, when onDisable and
// onDestroy run and the memory is freed. Loops over components walk a count
// taken before the loop, so callbacks may create and destroy freely.
#pragma once

#include "platform/math/Math.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Template.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Runtime;

class Scene {
 public:
  Scene(Runtime& app, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Runtime& app() const { return *m_app; }
  const std::string& name() const { return m_name; }
  int buildIndex() const { return m_buildIndex; }

  // A new empty object (with its transform), optionally under `parent` (local
  // placement zero).
  SceneObject& createObject(std::string name, Transform* parent = nullptr);
  // Builds `tree` and places it at a world position and rotation, optionally
  // under `parent` (keeping that world placement).
  SceneObject& instantiate(const ObjectTemplate& tree, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // Builds `tree` with the template's own placement. An empty template logs
  // an error and gives an empty object.
  SceneObject& instantiate(const ObjectTemplate& tree, Transform* parent = nullptr);

  // While a build is open, components added get their onCreate/onEnable only
  // when the outermost build ends. Scene builders wrap their work in one.
  class Build {
   public:
    explicit Build(Scene& scene) : m_scene(scene) { m_scene.beginBuild(); }
    ~Build() { m_scene.endBuild(); }
    Build(const Build&) = delete;
    Build& operator=(const Build&) = delete;

   private:
    Scene& m_scene;
  };
  void beginBuild();
  void endBuild();
  bool isBuilding() const { return m_buildDepth > 0; }

  // Schedules `object` and its descendants for destruction at the end of the
  // frame, or once `delaySeconds` of game time have passed.
  void destroy(SceneObject& object, float delaySeconds = 0.0f);
  // Schedules one component for destruction (the transform cannot be destroyed alone).
  void destroy(Component& component);

  // First T (in creation order) on an active object, or nullptr.
  template <class T>
  T* findObjectOfType() const {
    for (Component* component : m_components) {
      if (!component->m_owner->activeInHierarchy()) continue;
      if (auto* typed = dynamic_cast<T*>(component)) return typed;
    }
    return nullptr;
  }
  // Every T on an active object (or on any object with includeInactive), in creation order.
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (Component* component : m_components) {
      if (!includeInactive && !component->m_owner->activeInHierarchy()) continue;
      if (auto* typed = dynamic_cast<T*>(component)) found.push_back(typed);
    }
    return found;
  }
  // First object with this name that is active in the hierarchy, or nullptr.
  SceneObject* findObject(std::string_view name) const;
  // First object with this name, active or not.
  SceneObject* findObjectIncludingInactive(std::string_view name) const;

  // Objects in creation order, and the roots in sibling order.
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return m_objects; }
  const std::vector<Transform*>& roots() const { return m_roots; }
  // Components in creation order.
  const std::vector<Component*>& components() const { return m_components; }

  // Frame phases, called by the Application in its frame order.
  void runStarts();
  void runPhysicsStepCallbacks();
  void runUpdates();
  void runAfterUpdates();
  // Destroys what is due: objects scheduled this frame and delayed ones whose
  // time has come (`gameTime` is the current game time).
  void flushDestroyed(double gameTime);
  void sendApplicationPause(bool paused);
  void sendApplicationQuit();
  // Destroys every object (onDisable/onDestroy run); used when the scene unloads.
  void destroyAll();

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  void runHook(std::vector<Component*>& list, uint8_t hookBit, void (Component::*hook)());
  // Puts a component whose onEnable is about to be sent back into the hook
  // lists it left while it could not run, in creation order.
  void relist(Component& component);
  std::vector<Component*>& hookList(uint8_t hookBit);
  SceneObject& buildTemplate(const ObjectTemplate& tree);
  void registerComponent(Component& component);
  void createAndEnable(Component& component);
  void markDestroying(SceneObject& object);
  void destroyNow(SceneObject& object);
  void destroyComponentNow(Component& component);

  struct TimedDestroy {
    ObjectId object;
    double dueTime = 0.0;
  };

  Runtime* m_app;
  std::string m_name;
  int m_buildIndex;
  std::vector<std::unique_ptr<SceneObject>> m_objects;
  std::vector<Transform*> m_roots;
  std::vector<Component*> m_components;
  std::vector<Component*> m_startQueue;
  // Components that may override each per-frame hook, in creation order.
  // Disabled components and those on inactive objects leave them when a pass
  // meets them, and come back when they are enabled again.
  std::vector<Component*> m_physicsStepList;
  std::vector<Component*> m_updateList;
  std::vector<Component*> m_afterUpdateList;
  // The hook passes running now, outermost first: relisting keeps their
  // place in their lists.
  struct HookPass {
    std::vector<Component*>* list = nullptr;
    size_t index = 0;
    size_t count = 0;
  };
  std::vector<HookPass> m_passes;
  uint64_t m_nextSerial = 0;
  std::vector<ObjectId> m_pendingCreate;
  std::vector<ObjectId> m_destroyQueue;           // objects
  std::vector<ObjectId> m_componentDestroyQueue;  // single components
  std::vector<TimedDestroy> m_timedDestroys;
  int m_buildDepth = 0;
  bool m_destroyingAll = false;
};

}  // namespace platform
