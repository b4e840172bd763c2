// The 32 layers of the runtime, by name. Rays, contacts and cameras select
// objects by layer masks (bit i = layer i).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace platform {

namespace layers {

inline constexpr int kCount = 32;
inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kUI = 5;
inline constexpr int kTouchable = 8;
inline constexpr int kMassiveObjects = 9;
inline constexpr int kGrid = 10;
inline constexpr int kOverlay = 11;
inline constexpr int kMap = 12;        // drawn by the top-down view only
inline constexpr int kOrbitView = 13;  // drawn by the orbit view only

// Layer index of a name, or -1 when no layer has that name.
int nameToLayer(std::string_view name);
// Name of a layer index ("" for unnamed or out-of-range indices).
std::string_view layerToName(int layer);
// Mask of the named layers; unknown names add nothing.
uint32_t getMask(std::initializer_list<std::string_view> names);
uint32_t getMask(std::span<const std::string> names);
inline constexpr uint32_t bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
inline constexpr uint32_t kEverything = 0xffffffffu;

}  // namespace layers

}  // namespace platform
