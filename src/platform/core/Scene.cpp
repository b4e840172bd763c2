// Scene object ownership, builds, deferred destruction and the frame phases.
#include "platform/core/Scene.hpp"

#include "platform/core/Runtime.hpp"

#include <algorithm>

namespace platform {

// Owns a scene's objects and takes their components from creation to destruction. Components other
// than transforms enter a start queue and three hook lists, get onCreate and onEnable at once or
// when the outermost build closes, then onStart, then the per-frame hooks. Destruction first marks
// and queues; flushDestroyed later runs the last callbacks, purges the lists of raw pointers and
// releases the memory at the end. Callbacks may add components in the middle of a loop, so the
// phases walk by index up to a size taken beforehand.
Scene::Scene(Runtime& app, std::string name, int buildIndex)
    : m_app(&app), m_name(std::move(name)), m_buildIndex(buildIndex) {
  m_passes.reserve(4);
}

Scene::~Scene() { destroyAll(); }

SceneObject& Scene::createObject(std::string name, Transform* parent) {
  // The constructor is private to SceneObject and its friends, so std::make_unique could not call
  // it.
  m_objects.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
  SceneObject& object = *m_objects.back();
  object.m_transform = &object.addComponent<Transform>();
  m_roots.push_back(object.m_transform);
  if (parent) object.m_transform->setParent(parent, false);
  return object;
}

SceneObject& Scene::buildTemplate(const ObjectTemplate& tree) {
  if (tree.empty()) {
    // Broken scene data: an empty object stands in, so callers go on.
    m_app->log().error("Instantiate: the template is empty");
    return createObject("(empty template)");
  }
  return tree.build(*this);
}

SceneObject& Scene::instantiate(const ObjectTemplate& tree, Vec3 position, Quat rotation, Transform* parent) {
  // Stays open until the return, so the callbacks of the new components see the final position,
  // rotation and parent rather than the template's own placement.
  Build build(*this);
  SceneObject& root = buildTemplate(tree);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  if (parent) root.transform().setParent(parent, true);
  return root;
}

SceneObject& Scene::instantiate(const ObjectTemplate& tree, Transform* parent) {
  Build build(*this);
  SceneObject& root = buildTemplate(tree);
  if (parent) root.transform().setParent(parent, true);
  return root;
}

void Scene::beginBuild() { ++m_buildDepth; }

void Scene::endBuild() {
  // Only the outermost end goes on. With two builds open, the first end lowers the depth to 1 and
  // returns; the second reaches 0 and sends the callbacks.
  if (--m_buildDepth > 0) return;
  // Callbacks may build again; they open their own build.
  std::vector<ObjectId> pending;
  // Swapping leaves the member empty, so builds opened by the callbacks collect their own ids and
  // the loop below walks a vector that nothing else changes.
  pending.swap(m_pendingCreate);
  for (ObjectId id : pending) {
    // Ids are looked up again because an earlier callback may have changed what exists. Components
    // on inactive objects are dropped here; refreshActive brings them back when the object becomes
    // active.
    auto* component = dynamic_cast<Component*>(Object::find(id));
    if (component && component->m_owner->activeInHierarchy()) createAndEnable(*component);
  }
}

void Scene::registerComponent(Component& component) {
  m_components.push_back(&component);
  // Transforms count as started and have no hooks, so they stay out of the start queue and the
  // hook lists, but lookups still find them in m_components.
  if (dynamic_cast<Transform*>(&component)) {
    component.m_started = true;
    component.m_hooks = 0;
    return;
  }
  // Serials only grow, so appending keeps each hook list sorted by serial. The binary search in
  // relist depends on that order.
  component.m_serial = ++m_nextSerial;
  m_startQueue.push_back(&component);
  m_physicsStepList.push_back(&component);
  m_updateList.push_back(&component);
  m_afterUpdateList.push_back(&component);
  component.m_listed = Component::kHookPhysicsStep | Component::kHookUpdate | Component::kHookAfterUpdate;
}

std::vector<Component*>& Scene::hookList(uint8_t hookBit) {
  if (hookBit == Component::kHookPhysicsStep) return m_physicsStepList;
  return hookBit == Component::kHookUpdate ? m_updateList : m_afterUpdateList;
}

void Scene::relist(Component& component) {
  for (uint8_t bit : {Component::kHookPhysicsStep, Component::kHookUpdate, Component::kHookAfterUpdate}) {
    if (!(component.m_hooks & bit) || (component.m_listed & bit)) continue;
    std::vector<Component*>& list = hookList(bit);
    const auto at = std::lower_bound(list.begin(), list.end(), component.m_serial,
                                     [](const Component* c, uint64_t serial) { return c->m_serial < serial; });
    const size_t position = static_cast<size_t>(at - list.begin());
    list.insert(at, &component);
    component.m_listed |= bit;
    // It existed when a running pass began, so that pass reaches it if it
    // lies ahead, as if it had never left.
    for (HookPass& pass : m_passes) {
      if (pass.list != &list) continue;
      // An insertion at or before the running entry shifts it by one, so the index follows it.
      // With index 2 and count 5, inserting at 1 gives index 3 and count 6, and nobody runs twice;
      // inserting at 4 leaves index 2, and the pass still reaches the newcomer.
      if (position <= pass.index) ++pass.index;
      ++pass.count;
    }
  }
}

void Scene::createAndEnable(Component& component) {
  if (component.m_destroying) return;
  if (!component.m_created) {
    component.m_created = true;
    component.onCreate();
  }
  // Everything is tested again because onCreate may have disabled or destroyed the component or
  // deactivated its object. m_enableSent is set before onEnable runs, so a nested activation
  // cannot send it twice, and it later decides whether onDisable is owed.
  if (component.m_enabled && !component.m_enableSent && !component.m_destroying &&
      component.m_owner->activeInHierarchy()) {
    component.m_enableSent = true;
    relist(component);
    component.onEnable();
  }
}

void Scene::destroy(SceneObject& object, float delaySeconds) {
  if (object.m_scene != this) return;
  if (delaySeconds > 0.0f) {
    // The object is not marked yet: it goes on running normally until flushDestroyed finds the
    // time due and calls destroy again without a delay.
    m_timedDestroys.push_back({object.id(), m_app->time().time() + delaySeconds});
    return;
  }
  if (object.m_destroying) return;
  // The whole subtree is marked but only its top is queued, since destroyNow walks down to the
  // children itself.
  markDestroying(object);
  m_destroyQueue.push_back(object.id());
}

void Scene::destroy(Component& component) {
  if (component.m_destroying || dynamic_cast<Transform*>(&component)) return;
  component.m_destroying = true;
  Transform::markStructureChanged();
  m_componentDestroyQueue.push_back(component.id());
}

void Scene::markDestroying(SceneObject& object) {
  object.m_destroying = true;
  for (auto& component : object.m_components) component->m_destroying = true;
  for (Transform* child : object.m_transform->children()) markDestroying(child->gameObject());
  Transform::markChanged();
  Transform::markStructureChanged();
}

SceneObject* Scene::findObject(std::string_view name) const {
  for (const auto& object : m_objects) {
    // Objects that are merely scheduled for destruction are still found; those whose teardown has
    // begun are not.
    if (!object->m_freed && object->activeInHierarchy() && object->name() == name) return object.get();
  }
  return nullptr;
}

SceneObject* Scene::findObjectIncludingInactive(std::string_view name) const {
  for (const auto& object : m_objects) {
    if (!object->m_freed && object->name() == name) return object.get();
  }
  return nullptr;
}

void Scene::runStarts() {
  const size_t count = m_startQueue.size();
  for (size_t i = 0; i < count; ++i) {
    Component* component = m_startQueue[i];
    // Slots are emptied rather than erased during the loop, so the indexes stay valid while
    // onStart appends new components. Disabled or inactive components keep their slot and are
    // tried again in the next call.
    if (!component) continue;
    if (component->m_destroying) {
      m_startQueue[i] = nullptr;
      continue;
    }
    if (component->m_created && component->m_enabled && component->m_owner->activeInHierarchy()) {
      // Emptied before the callback, so onStart is sent once even if the queue is walked again
      // from inside it.
      m_startQueue[i] = nullptr;
      component->m_started = true;
      component->onStart();
    }
  }
  std::erase(m_startQueue, nullptr);
}

void Scene::runHook(std::vector<Component*>& list, uint8_t hookBit, void (Component::*hook)()) {
  // Only started, enabled, live components on active objects; components made
  // during the loop wait for the next phase. A component whose default hook ran
  // (it does not override it) has cleared its bit and leaves the list; one
  // without its onEnable sent cannot run until it is sent, and leaves until then.
  // A pass may run inside another one's hook (a physics step run from an
  // update), so the running passes are a stack. Its entry is found by depth:
  // the vector may move when a deeper pass pushes.
  const size_t depth = m_passes.size();
  m_passes.push_back({&list, 0, list.size()});
  bool dropped = false;
  for (; m_passes[depth].index < m_passes[depth].count; ++m_passes[depth].index) {
    // Read through the list afresh each time, because a hook may add components and make the
    // vector reallocate.
    Component* c = list[m_passes[depth].index];
    if (!(c->m_hooks & hookBit) || !c->m_enableSent) {
      dropped = true;
      continue;
    }
    if (c->m_started && c->m_enabled && !c->m_destroying && c->m_owner->m_activeInHierarchy) (c->*hook)();
  }
  m_passes.pop_back();
  // An outer pass over the same list keeps its entries where they are.
  const bool listInUse = std::any_of(m_passes.begin(), m_passes.end(),
                                     [&list](const HookPass& pass) { return pass.list == &list; });
  if (dropped && !listInUse) {
    std::erase_if(list, [hookBit](Component* c) {
      // The test is repeated because a component skipped while disabled may have been enabled
      // later in the pass. Its listed bit was still set then, so relist did not insert it, and
      // erasing it now would lose its hook.
      const bool leaves = !(c->m_hooks & hookBit) || !c->m_enableSent;
      // Must match the removal: relist inserts a component only when this bit is clear.
      if (leaves) c->m_listed &= static_cast<uint8_t>(~hookBit);
      return leaves;
    });
  }
}

void Scene::runPhysicsStepCallbacks() {
  runHook(m_physicsStepList, Component::kHookPhysicsStep, &Component::onPhysicsStep);
}
void Scene::runUpdates() { runHook(m_updateList, Component::kHookUpdate, &Component::onUpdate); }
void Scene::runAfterUpdates() { runHook(m_afterUpdateList, Component::kHookAfterUpdate, &Component::onAfterUpdate); }

void Scene::sendApplicationPause(bool paused) {
  const size_t count = m_components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = m_components[i];
    if (c->m_created && !c->m_destroying && c->m_owner->activeInHierarchy()) c->onApplicationPause(paused);
  }
}

void Scene::sendApplicationQuit() {
  const size_t count = m_components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = m_components[i];
    // Unlike the pause message, this one also reaches components on inactive objects, provided
    // their onCreate has run.
    if (c->m_created && !c->m_freed) c->onApplicationQuit();
  }
}

void Scene::destroyNow(SceneObject& object) {
  if (object.m_freed) return;
  // Set before any callback, so a second request for the same object returns early, for example
  // when a child was queued on its own before its parent.
  object.m_freed = true;
  const size_t count = object.m_components.size();
  for (size_t i = 0; i < count && i < object.m_components.size(); ++i) destroyComponentNow(*object.m_components[i]);
  // Copied because callbacks further down may change the parent's list of children.
  const std::vector<Transform*> children = object.m_transform->children();
  for (Transform* child : children) destroyNow(child->gameObject());
}

void Scene::destroyComponentNow(Component& component) {
  if (component.m_freed) return;
  // Callbacks are paired: onDisable is sent only if onEnable was, and onDestroy only if onCreate
  // was. A component that never became active gets neither.
  if (component.m_enableSent) {
    component.m_enableSent = false;
    component.onDisable();
  }
  // Comes after onDisable, so sequences started by that callback are stopped too.
  m_app->sequences().stopAll(component.id());
  if (component.m_created) component.onDestroy();
  component.m_freed = true;
}

void Scene::flushDestroyed(double gameTime) {
  for (size_t i = 0; i < m_timedDestroys.size(); ++i) {
    // A delay of 2 given at time 10 is due at 12: a flush at 11.9 keeps the entry, one at 12
    // passes it to destroy, which queues the object for the loop below in this same call.
    if (gameTime < m_timedDestroys[i].dueTime) continue;
    if (auto* object = dynamic_cast<SceneObject*>(Object::find(m_timedDestroys[i].object))) destroy(*object);
    m_timedDestroys[i].object = {};
  }
  std::erase_if(m_timedDestroys, [](const TimedDestroy& entry) { return entry.object.empty(); });
  if (m_destroyQueue.empty() && m_componentDestroyQueue.empty()) return;

  // First every callback (they may schedule more destruction), then the memory.
  while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
    // Each round takes the queue by swapping, so whatever the callbacks schedule lands in the
    // emptied member and is handled in a later round.
    std::vector<ObjectId> objects;
    objects.swap(m_destroyQueue);
    for (ObjectId id : objects) {
      if (auto* object = dynamic_cast<SceneObject*>(Object::find(id))) destroyNow(*object);
    }
    std::vector<ObjectId> components;
    components.swap(m_componentDestroyQueue);
    for (ObjectId id : components) {
      if (auto* component = dynamic_cast<Component*>(Object::find(id))) destroyComponentNow(*component);
    }
  }

  Transform::markStructureChanged();
  auto freed = [](const Component* c) { return c->m_freed; };
  // These predicates read m_freed through raw pointers, so the lists must be purged while the
  // components are still allocated.
  std::erase_if(m_components, freed);
  std::erase_if(m_startQueue, freed);
  std::erase_if(m_physicsStepList, freed);
  std::erase_if(m_updateList, freed);
  std::erase_if(m_afterUpdateList, freed);
  std::erase_if(m_pendingCreate, [](ObjectId id) {
    auto* component = dynamic_cast<Component*>(Object::find(id));
    return !component || component->m_freed;
  });
  // Unlink freed objects from the surviving tree before releasing them.
  for (const auto& object : m_objects) {
    if (!object->m_freed) {
      std::erase_if(object->m_transform->m_children,
                    [](const Transform* child) { return child->gameObject().m_freed; });
      auto& list = object->m_components;
      // Walks backwards so that an erase does not shift entries still to be visited.
      for (size_t i = list.size(); i-- > 0;) {
        if (list[i]->m_freed) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  std::erase_if(m_roots, [](const Transform* root) { return root->gameObject().m_freed; });
  // Last, because this releases the memory that the steps above still read, the roots' objects
  // included.
  std::erase_if(m_objects, [](const std::unique_ptr<SceneObject>& object) { return object->m_freed; });
}

void Scene::destroyAll() {
  // Callbacks run below may lead back here; the outer call already finishes the work. A later
  // call, such as the destructor's after an explicit one, normally finds no roots left.
  if (m_destroyingAll) return;
  m_destroyingAll = true;
  // Copied so that the loop does not depend on m_roots staying unchanged.
  const std::vector<Transform*> roots = m_roots;
  for (Transform* root : roots) destroy(root->gameObject());
  m_timedDestroys.clear();
  flushDestroyed(0.0);
  m_destroyingAll = false;
}

}  // namespace platform
