// Camera model: projection (orthographic or perspective), viewport, drawing
// order, background colour, layer culling, and the conversions between screen
// points, world points and rays. Drawing itself belongs to the backend.
//
// A camera looks along its transform's +z with +y up. Screen points are pixels
// of the whole screen with the origin at the lower left; `rect` is the
// viewport in normalised screen units. The z of a screen point given to
// screenToWorldPoint is the distance in front of the camera.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Layers.hpp"
#include "platform/math/Math.hpp"
#include "platform/math/Rect.hpp"

#include <functional>

namespace platform {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  Vec3 point(float distance) const { return origin + direction * distance; }
};

enum class ClearMode { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
  ACCRETION_COMPONENT(Camera)

 public:
  ~Camera() override;

  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the visible height, world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
  float depth = 0.0f;  // drawing order: higher draws later, on top
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  ClearMode clearMode = ClearMode::SolidColor;
  uint32_t cullingMask = layers::kEverything;

  // Viewport in pixels of the current screen.
  Rect pixelRect() const;
  float aspect() const;

  Vec3 screenToWorldPoint(Vec3 screenPoint) const;
  Vec3 worldToScreenPoint(Vec3 worldPoint) const;
  Vec3 viewportToWorldPoint(Vec3 viewportPoint) const;
  // Ray from the near plane through a screen point.
  Ray screenPointToRay(Vec3 screenPoint) const;

  // Matrices for drawing, in OpenGL's conventions (view looks down -z, clip z in [-1, 1]).
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;

  void describe(nlohmann::json& out) const override;

 protected:
  void onAttach() override;

 private:
  // Point in the camera's own space (x right, y up, z forward) at `distance`
  // in front of the camera, for normalised device coordinates (-1..1).
  Vec3 localPointAt(Vec2 ndc, float distance) const;
  Vec2 screenToNdc(Vec3 screenPoint) const;
};

}  // namespace platform
