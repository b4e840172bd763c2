// Everything a backend draws, as lists kept up to date by the components
// themselves (they add themselves when attached and leave when destroyed).
// The lists hold every such component of the loaded scene, active or not;
// drawing skips disabled ones and those on inactive objects.
#pragma once

#include <algorithm>
#include <vector>

namespace platform {

class Camera;
class Canvas;
class Light;
class ParticleSystem;
class Renderer;
class Skybox;
class WarpGrid;

template <class T>
class ComponentList {
 public:
  void add(T& item) { m_items.push_back(&item); }
  void remove(T& item) { std::erase(m_items, &item); }
  const std::vector<T*>& items() const { return m_items; }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }
  size_t size() const { return m_items.size(); }

 private:
  std::vector<T*> m_items;
};

struct RenderWorld {
  ComponentList<Camera> cameras;
  ComponentList<Renderer> renderers;
  ComponentList<Light> lights;
  ComponentList<ParticleSystem> particleSystems;
  ComponentList<WarpGrid> warpGrids;
  ComponentList<Canvas> canvases;
  ComponentList<Skybox> skyboxes;
};

}  // namespace platform
