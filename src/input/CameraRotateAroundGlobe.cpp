// Orbiting the globe.
#include "input/CameraRotateAroundGlobe.hpp"

#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "platform/core/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace accretion {

namespace {

// Turns pointer and wheel input into latitude, longitude and altitude, then places the camera from
// those three. onStart replaces altMiles with half of maxAltitude, and onUpdate leaves the
// transform alone unless the primary button is held or the wheel turns.
constexpr float kWheelReferenceFrame = 0.02f;
constexpr float kWheelMinChange = -0.8f;
constexpr float kWheelMaxChange = 0.4f;

}  // namespace

void CameraRotateAroundGlobe::onStart() {
  altMiles = maxAltitude * 0.5f;
  applyPosInfoToTransform();
}

void CameraRotateAroundGlobe::onUpdate() {
  const platform::Input& input = app().input();
  const float wheel = input.getAxis("Mouse ScrollWheel");
  if (!input.getMouseButton(0) && wheel == 0.0f) return;
  const float mouseX = input.getAxis("Mouse X");
  const float mouseY = input.getAxis("Mouse Y");
  if (mouseX != 0.0f || mouseY != 0.0f) {
    // At half of maxAltitude, a mouseX of 0.1 with a rotateSpeed of 100 turns the camera by 5
    // degrees.
    lon += -(mouseX * rotateSpeed * altMiles) / maxAltitude;
    lat += -(mouseY * rotateSpeed * altMiles) / maxAltitude;
  }
  if (wheel != 0.0f) {
    const float frameFactor = std::sqrt(app().time().deltaTime() / kWheelReferenceFrame);
    // Clamping after the frame scaling keeps the change below 1 even on a long frame, so the
    // altitude cannot turn negative.
    const float change = std::clamp(frameFactor * wheel, kWheelMinChange, kWheelMaxChange);
    altMiles = platform::clampMinFirst(altMiles * (1.0f - change), minAltitude, maxAltitude);
  }
  // Stops at the poles, so the camera never tips over them; the longitude runs on unbounded.
  lat = std::clamp(lat, -90.0f, 90.0f);
  applyPosInfoToTransform();
}

void CameraRotateAroundGlobe::applyPosInfoToTransform() {
  const platform::Quat rotation = platform::eulerToQuat({lat, -lon, 0.0f});
  const float distance = altMiles * kGlobeRadius / kEarthRadiusMiles + kGlobeRadius;
  platform::Transform& placed = transform();
  placed.setRotation(rotation);
  placed.setPosition(-(rotation * platform::kForward) * distance);
}

void CameraRotateAroundGlobe::describe(nlohmann::json& out) const {
  out["altMiles"] = platform::jsonValue(altMiles);
  out["lat"] = platform::jsonValue(lat);
  out["lon"] = platform::jsonValue(lon);
}

}  // namespace accretion
