// A camera orbiting a globe of radius 1000 by latitude, longitude and an
// altitude in miles: the pointer's motion while the primary button is held
// turns it, the wheel moves it in and out.
//
// Placement: rotation r = Euler(lat, -lon, 0) degrees; distance from the
// centre R = altMiles * 1000 / 3954.4448 + 1000 (the globe's radius in miles
// scaled to 1000 units); the camera sits at -(r * forward) * R looking at the
// centre. Turning is slower near the ground (scaled by altMiles /
// maxAltitude). A wheel step changes the altitude by at most -40 % or +80 %,
// scaled by sqrt(deltaTime / 0.02) so the speed does not depend on the frame rate.
#pragma once

#include "platform/core/Component.hpp"

namespace accretion {

class CameraRotateAroundGlobe final : public platform::Component {
  ACCRETION_COMPONENT(CameraRotateAroundGlobe)

 public:
  static constexpr float kEarthRadiusMiles = 3954.4448f;
  static constexpr float kGlobeRadius = 1000.0f;

  float altMiles = 0.0f;
  float minAltitude = 100.0f;
  float maxAltitude = 15000.0f;
  float lat = 30.0f;
  float lon = -70.0f;
  float rotateSpeed = 100.0f;

  // Places the camera's transform for lat, lon and altMiles.
  void applyPosInfoToTransform();

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
  void onUpdate() override;
};

}  // namespace accretion
