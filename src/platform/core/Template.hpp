// Object templates: authored builders of an object tree, instantiated by a Scene.
//
// A template is a named function that makes one root object (with children and
// components) in a scene. Instantiation runs it inside a build, so the
// creation and enable callbacks of every component run once the whole tree
// exists and the builder has set every field.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace platform {

class Scene;
class SceneObject;

class ObjectTemplate {
 public:
  using Builder = std::function<SceneObject&(Scene&)>;

  ObjectTemplate() = default;
  ObjectTemplate(std::string name, Builder builder) : m_name(std::move(name)), m_builder(std::move(builder)) {}

  bool empty() const { return !m_builder; }
  explicit operator bool() const { return !empty(); }
  const std::string& name() const { return m_name; }

  // Builds the tree with the template's own placement; called by Scene::instantiate.
  SceneObject& build(Scene& scene) const { return m_builder(scene); }

 private:
  std::string m_name;
  Builder m_builder;
};

}  // namespace platform
