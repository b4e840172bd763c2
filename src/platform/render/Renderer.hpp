// Renderers: what the backend draws for an object. A MeshRenderer draws a
// mesh with a material in the object's placement; a SpriteRenderer draws a
// textured quad in the object's xy plane (facing -z, towards a camera that
// looks along +z) tinted by its colour.
//
// Reading material() for writing gives this renderer its own copy of the
// material first (once), so texture and colour changes affect this object
// only; sharedMaterial() never copies.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"

namespace platform {

class Renderer : public Component {
 public:
  ~Renderer() override;

  const MaterialPtr& sharedMaterial() const { return m_material; }
  // Shares `material` (no copy); empty leaves the renderer without one (the
  // backend then draws its fallback look).
  void setSharedMaterial(MaterialPtr material);
  void setMaterial(MaterialPtr material) { setSharedMaterial(std::move(material)); }
  // This renderer's own material, copied from the shared one on first use;
  // nullptr when there is none.
  Material* material();
  bool ownsMaterial() const { return m_ownsMaterial; }

  // Draw order among transparent renderers and sprites (higher on top).
  int sortingOrder = 0;

  void describe(nlohmann::json& out) const override;

 protected:
  void onAttach() override;

 private:
  MaterialPtr m_material;
  bool m_ownsMaterial = false;
};

class MeshRenderer final : public Renderer {
  ACCRETION_COMPONENT(MeshRenderer)

 public:
  MeshPtr mesh;
  // Drawn at least this many pixels across (on a 720-pixel-high screen, in
  // proportion on others), grown about the object's origin, so that a body
  // far away still shows its lit side and its colour; 0 draws the true size.
  float minimumPixels = 0.0f;
  void describe(nlohmann::json& out) const override;
};

class SpriteRenderer final : public Renderer {
  ACCRETION_COMPONENT(SpriteRenderer)

 public:
  TexturePtr sprite;
  Color color{1.0f};
  Vec2 size{1.0f, 1.0f};   // in object units
  Vec2 pivot{0.5f, 0.5f};  // point of the quad at the object's origin
  void describe(nlohmann::json& out) const override;
};

}  // namespace platform
