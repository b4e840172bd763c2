// The authored record of one named body of the solar system.
#pragma once

#include <string>

namespace accretion {

struct CustomWorldData {
  std::string worldNameKey;  // display name, shown as is
  float worldMass = 0.0f;
  std::string surfaceMaterialPath = "SolarSystem/Materials/XX";
  float atmosphereThickness = 0.1f;  // cloud shell thickness, fraction of the body's size
  std::string atmosphereMaterialPath;
  float ringsScale = 1.0f;
  std::string ringsMaterialPath;
  float tiltedAxisDegress = 0.0f;
};

}  // namespace accretion
