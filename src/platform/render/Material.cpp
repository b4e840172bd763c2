// Material slots.
#include "platform/render/Material.hpp"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

// Stores a material's values in small unsorted lists searched by slot name, and gives materials
// their ids. The setters overwrite a slot that exists and append one that doesn't, so a name
// occurs at most once per list. Textures, colours and floats are separate lists, so one name may
// be used in each. The getters return a default for an unset slot and never create it.
template <class T, class Slots>
T* findSlot(Slots& slots, std::string_view name) {
  auto it = std::find_if(slots.begin(), slots.end(), [&](const auto& slot) { return slot.name == name; });
  return it == slots.end() ? nullptr : &it->value;
}

}  // namespace

std::string_view materialKindName(MaterialKind kind) {
  switch (kind) {
    case MaterialKind::Lit: return "lit";
    case MaterialKind::Atmosphere: return "atmosphere";
    case MaterialKind::Unlit: return "unlit";
    case MaterialKind::Transparent: return "transparent";
    case MaterialKind::Sprite: return "sprite";
    case MaterialKind::Particle: return "particle";
    case MaterialKind::GridLine: return "gridLine";
    case MaterialKind::ImageEffect: return "imageEffect";
  }
  return "lit";
}

uint64_t Material::nextId() {
  // Atomic, so materials created on different threads still get distinct ids. Counting starts at
  // 1.
  static std::atomic<uint64_t> counter{1};
  return counter++;
}

// Also runs when a material is moved, because declaring the copy operations suppresses the
// implicit moves; the result has a new id then too.
Material::Material(const Material& other)
    : m_name(other.m_name),
      m_kind(other.m_kind),
      m_id(nextId()),
      m_textures(other.m_textures),
      m_colors(other.m_colors),
      m_floats(other.m_floats),
      m_passCount(other.m_passCount) {}

// Takes over the values but keeps this material's own id, so an id still names one object after
// assignment.
Material& Material::operator=(const Material& other) {
  if (this != &other) {
    m_name = other.m_name;
    m_kind = other.m_kind;
    m_textures = other.m_textures;
    m_colors = other.m_colors;
    m_floats = other.m_floats;
    m_passCount = other.m_passCount;
  }
  return *this;
}

void Material::setTexture(std::string_view slot, TexturePtr texture) {
  if (auto* existing = findSlot<TexturePtr>(m_textures, slot)) {
    *existing = std::move(texture);
  } else {
    m_textures.push_back({std::string(slot), std::move(texture)});
  }
}

// A slot holding a null texture looks the same as an unset one.
TexturePtr Material::texture(std::string_view slot) const {
  auto it = std::find_if(m_textures.begin(), m_textures.end(), [&](const auto& s) { return s.name == slot; });
  return it == m_textures.end() ? nullptr : it->value;
}

void Material::setColor(std::string_view slot, Color color) {
  if (auto* existing = findSlot<Color>(m_colors, slot)) {
    *existing = color;
  } else {
    m_colors.push_back({std::string(slot), color});
  }
}

Color Material::color(std::string_view slot) const {
  auto it = std::find_if(m_colors.begin(), m_colors.end(), [&](const auto& s) { return s.name == slot; });
  return it == m_colors.end() ? Color(1.0f) : it->value;
}

// Tells a slot explicitly set to white from an unset one, which color() cannot.
bool Material::hasColor(std::string_view slot) const {
  return std::any_of(m_colors.begin(), m_colors.end(), [&](const auto& s) { return s.name == slot; });
}

void Material::setFloat(std::string_view slot, float value) {
  if (auto* existing = findSlot<float>(m_floats, slot)) {
    *existing = value;
  } else {
    m_floats.push_back({std::string(slot), value});
  }
}

float Material::getFloat(std::string_view slot, float fallback) const {
  auto it = std::find_if(m_floats.begin(), m_floats.end(), [&](const auto& s) { return s.name == slot; });
  return it == m_floats.end() ? fallback : it->value;
}

}  // namespace platform
