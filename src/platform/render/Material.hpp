// Materials: a kind (how the backend draws it), named texture slots
// ("_MainTex"), colour slots ("_Color") and float slots.
//
// Materials are shared by pointer. A renderer hands out its material for
// writing only through Renderer::material(), which first gives that renderer
// a copy of its own; reading through sharedMaterial() never copies.
#pragma once

#include "platform/math/Math.hpp"
#include "platform/render/Texture.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class MaterialKind {
  Lit,          // textured, lit by point lights and a faint ambient
  Atmosphere,   // lit, with a rim glow
  Unlit,        // emissive (stars): full brightness, with a halo
  Transparent,  // alpha-blended, lit (cloud shells, ring quads)
  Sprite,       // screen or world sprites, alpha-blended, unlit
  Particle,     // additive particles
  GridLine,     // the warp grid's coloured lines
  ImageEffect,  // full-screen passes of a post-render effect
};

std::string_view materialKindName(MaterialKind kind);

class Material {
 public:
  Material() = default;
  Material(std::string name, MaterialKind kind) : m_name(std::move(name)), m_kind(kind) {}
  // A copy is a new material (with its own id) holding the same values.
  Material(const Material& other);
  Material& operator=(const Material& other);

  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  MaterialKind kind() const { return m_kind; }
  void setKind(MaterialKind kind) { m_kind = kind; }
  uint64_t id() const { return m_id; }

  void setTexture(std::string_view slot, TexturePtr texture);
  // Texture in a slot, or nullptr.
  TexturePtr texture(std::string_view slot) const;
  void setColor(std::string_view slot, Color color);
  // Colour in a slot, or white when the slot is unset.
  Color color(std::string_view slot) const;
  bool hasColor(std::string_view slot) const;
  void setFloat(std::string_view slot, float value);
  float getFloat(std::string_view slot, float fallback = 0.0f) const;

  // Number of full-screen passes (image effects draw one quad per pass).
  int passCount() const { return m_passCount; }
  void setPassCount(int passes) { m_passCount = passes < 1 ? 1 : passes; }

  static constexpr std::string_view kMainTex = "_MainTex";
  static constexpr std::string_view kColor = "_Color";

 private:
  template <class T>
  struct Slot {
    std::string name;
    T value;
  };

  std::string m_name;
  MaterialKind m_kind = MaterialKind::Lit;
  uint64_t m_id = nextId();
  std::vector<Slot<TexturePtr>> m_textures;
  std::vector<Slot<Color>> m_colors;
  std::vector<Slot<float>> m_floats;
  int m_passCount = 1;

  static uint64_t nextId();
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform
