// Scene objects: activation, layers, component attachment.
#include "platform/core/SceneObject.hpp"

#include "platform/core/Runtime.hpp"
#include "platform/core/Layers.hpp"
#include "platform/core/Scene.hpp"

#include <algorithm>

namespace platform {

// Holds an object's components and keeps its cached active state in step with its ancestors.
// setActive changes the object's own flag, and refreshActive combines it with the parent's state
// and carries the result down the tree. Both activation and attach hand components to the scene,
// which sends onCreate and onEnable at once or, during a build, when the build ends.
SceneObject::SceneObject(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)) {}

SceneObject::~SceneObject() {
  // Components go in reverse order of attachment, the transform last, so a
  // component's destructor can still read its placement.
  while (!m_components.empty()) m_components.pop_back();
}

void SceneObject::setLayer(int layer) {
  m_layer = std::clamp(layer, 0, layers::kCount - 1);
  Transform::markChanged();
}

void SceneObject::setActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  const Transform* parent = m_transform->parent();
  refreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

void SceneObject::refreshActive(bool parentActive) {
  const bool now = m_activeSelf && parentActive;
  // An unchanged result ends the walk. Switching on a child under an inactive parent gives true &&
  // false, still false, so no callback is sent.
  if (now == m_activeInHierarchy) return;
  m_activeInHierarchy = now;
  Transform::markChanged();
  Transform::markStructureChanged();
  const size_t count = m_components.size();
  for (size_t i = 0; i < count && i < m_components.size(); ++i) {
    Component& component = *m_components[i];
    if (now) {
      if (m_scene->isBuilding()) {
        m_scene->m_pendingCreate.push_back(component.id());
      } else {
        m_scene->createAndEnable(component);
      }
    } else {
      if (component.m_enableSent) {
        // Cleared before the callback, so a nested deactivation or destruction does not send
        // onDisable again.
        component.m_enableSent = false;
        component.onDisable();
      }
      m_scene->app().sequences().stopAll(component.id());
    }
  }
  // Children see the state this object has after its own callbacks.
  const std::vector<Transform*> children = m_transform->children();
  for (Transform* child : children) child->gameObject().refreshActive(m_activeInHierarchy);
}

std::string SceneObject::path() const {
  std::string result = m_name;
  for (const Transform* t = m_transform->parent(); t; t = t->parent()) {
    // Built from the leaf upwards: for C under B under A, the result goes from "C" to "B/C" to
    // "A/B/C".
    result = t->gameObject().name() + "/" + result;
  }
  return result;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  ref.m_owner = this;
  Transform::markStructureChanged();
  m_components.push_back(std::move(component));
  // The owner is set and the component stored before this, because the scene's callbacks and
  // lookups read the owner.
  m_scene->registerComponent(ref);
  ref.onAttach();
  if (m_scene->isBuilding()) {
    m_scene->m_pendingCreate.push_back(ref.id());
  } else if (m_activeInHierarchy) {
    m_scene->createAndEnable(ref);
  }
}

}  // namespace platform
