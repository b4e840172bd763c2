// A scene object: a name, a layer, an active flag, a transform and components.
// Scene objects are made and destroyed only through their Scene, which owns them.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Scene;

class SceneObject final : public Object {
 public:
  ~SceneObject() override;
  std::string_view typeName() const override { return "SceneObject"; }

  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  // Layer index 0..31 (see Layers.hpp for the names).
  int layer() const { return m_layer; }
  void setLayer(int layer);

  bool activeSelf() const { return m_activeSelf; }
  // Active itself and every ancestor active.
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  // Activating runs onCreate (first time) and onEnable of this object's and its
  // descendants' components; deactivating runs onDisable and stops their sequences.
  void setActive(bool active);
  // Scheduled for destruction at the end of the frame (still readable until then).
  bool isDestroying() const { return m_destroying; }

  Transform& transform() const { return *m_transform; }
  Scene& scene() const { return *m_scene; }
  // "Root/Child/Name".
  std::string path() const;

  // Adds a component made with `args`. Outside a build, onCreate and onEnable
  // run before this returns (when the object is active).
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
  }

  // First component of type T on this object (disabled ones included).
  template <class T>
  T* getComponent() const {
    for (const auto& component : m_components) {
      if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
  }
  // First T on this object or its descendants, depth first in sibling order;
  // inactive descendants are searched only with includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // First T on this object or its ancestors.
  template <class T>
  T* getComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

 private:
  friend class Scene;
  friend class Collider;
  friend class Component;
  friend class Rigidbody;
  friend class Transform;
  friend class Transform;

  SceneObject(Scene& scene, std::string name);
  void attach(std::unique_ptr<Component> component);
  // Recomputes activeInHierarchy here and below and sends the callbacks.
  void refreshActive(bool parentActive);

  Scene* m_scene;
  std::string m_name;
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = true;
  bool m_destroying = false;
  bool m_freed = false;
  Transform* m_transform = nullptr;
  Component* m_poseMirror = nullptr;  // keeps its own copy of this transform's pose (a rigid body)
  std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !m_activeInHierarchy) return nullptr;
  if (T* own = getComponent<T>()) return own;
  for (Transform* child : m_transform->children()) {
    if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  auto visit = [&](auto& self, const SceneObject& object) -> void {
    if (!includeInactive && !object.m_activeInHierarchy) return;
    for (const auto& component : object.m_components) {
      if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    }
    for (Transform* child : object.m_transform->children()) self(self, child->gameObject());
  };
  visit(visit, *this);
  return found;
}

template <class T>
T* SceneObject::getComponentInParent() const {
  for (const Transform* t = m_transform; t; t = t->parent()) {
    if (T* found = t->gameObject().getComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace platform
