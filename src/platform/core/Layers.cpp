// Layer name table.
#include "platform/core/Layers.hpp"

#include <array>

namespace platform::layers {

namespace {

// Turns layer names into indices and masks through one table, where a name's position is its layer
// index, so reordering entries changes every mask built from them.
constexpr std::array<std::string_view, kCount> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
    "Touchable", "Massive Objects", "Grid", "Overlay", "Map", "Orbit View", "", "",
    "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "",
};

}  // namespace

int nameToLayer(std::string_view name) {
  // Unnamed layers are stored as empty text, so an empty name would otherwise match one.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (kNames[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string_view layerToName(int layer) {
  return layer >= 0 && layer < kCount ? kNames[static_cast<size_t>(layer)] : std::string_view{};
}

uint32_t getMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  // An unknown name gives -1, which bit() turns into 0; "Default" and "UI" give 1 | 32 = 33.
  for (std::string_view name : names) mask |= bit(nameToLayer(name));
  return mask;
}

uint32_t getMask(std::span<const std::string> names) {
  uint32_t mask = 0;
  for (const std::string& name : names) mask |= bit(nameToLayer(name));
  return mask;
}

}  // namespace platform::layers
