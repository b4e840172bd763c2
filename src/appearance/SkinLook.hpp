// The choices behind a body's dress that are not fixed by its tier: which of
// the tier's surface textures and shapes it drew, how its shape is turned, and
// a named body's own surface material. Recorded so that a body can be dressed
// again exactly as it was, without drawing anything anew.
#pragma once

#include "platform/math/Math.hpp"

#include <cstdint>
#include <string>

namespace accretion {

struct SkinLook {
  int32_t terrainTexture = -1;  // index in the tier's terrainTextures; -1: none
  int32_t mesh = -1;            // index in the tier's meshes; -1: the sphere
  platform::Quat meshRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::string surfaceMaterial;  // resource path of a named body's material over the tier's; "" for none
};

}  // namespace accretion
