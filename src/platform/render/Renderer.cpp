// Renderers: registration with the render world and copy-on-write materials.
#include "platform/render/Renderer.hpp"

#include "platform/core/Runtime.hpp"
#include "platform/render/RenderWorld.hpp"
#include "platform/core/Describe.hpp"

namespace platform {

// The render world's list holds raw pointers, so an entry left behind here would dangle.
Renderer::~Renderer() { app().renderWorld().renderers.remove(*this); }

void Renderer::onAttach() { app().renderWorld().renderers.add(*this); }

void Renderer::setSharedMaterial(MaterialPtr material) {
  m_material = std::move(material);
  // Even a copy this renderer made earlier counts as shared once it is set again, so the next
  // material() call copies it anew.
  m_ownsMaterial = false;
}

Material* Renderer::material() {
  if (!m_material) return nullptr;
  if (!m_ownsMaterial) {
    // The copy replaces the shared pointer, so sharedMaterial() returns it from here on and later
    // calls skip the copying.
    m_material = std::make_shared<Material>(*m_material);
    m_ownsMaterial = true;
  }
  return m_material.get();
}

void Renderer::describe(nlohmann::json& out) const {
  if (!m_material) {
    out["material"] = nullptr;
    return;
  }
  out["material"] = m_material->name();
  out["materialKind"] = std::string(materialKindName(m_material->kind()));
  if (TexturePtr main = m_material->texture(Material::kMainTex)) out["mainTexture"] = main->name;
  if (m_material->hasColor(Material::kColor)) out["color"] = jsonValue(m_material->color(Material::kColor));
}

void MeshRenderer::describe(nlohmann::json& out) const {
  Renderer::describe(out);
  out["mesh"] = mesh ? nlohmann::json(mesh->name) : nlohmann::json(nullptr);
}

void SpriteRenderer::describe(nlohmann::json& out) const {
  Renderer::describe(out);
  out["sprite"] = sprite ? nlohmann::json(sprite->name) : nlohmann::json(nullptr);
  // Replaces the material colour that the base call may have stored under the same key, so a
  // sprite reports its own tint.
  out["color"] = jsonValue(color);
}

}  // namespace platform
