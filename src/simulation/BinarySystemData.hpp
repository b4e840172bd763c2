// Preset records: the base with the preset's name, and the binary-star preset.
#pragma once

#include <string>

namespace accretion {

struct PreconfData {
  std::string PreConfName;
};

struct BinarySystemData : PreconfData {
  float centralMass = 8000.0f;     // first star, at the start point
  float orbitalMass = 7000.0f;     // the companion
  float distance = 200.0f;         // companion's distance from the first star
  float relativeVelocity = 50.0f;  // companion's speed across the line between them
};

}  // namespace accretion
