// Camera projections and screen/world conversions.
#include "platform/render/Camera.hpp"

#include "platform/core/Runtime.hpp"
#include "platform/render/RenderWorld.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/math/PortableMath.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

// Pairs with onAttach(): the camera enters the render world's list when attached and leaves it
// here, so the list keeps no reference to a destroyed camera.
Camera::~Camera() { app().renderWorld().cameras.remove(*this); }

void Camera::onAttach() { app().renderWorld().cameras.add(*this); }

// Clamps the two edges rather than the size, so a rect reaching past the screen is cut off, not
// shifted. With x = 0.5 and width = 1 on an 800-pixel screen, the edges become 0.5 and 1, giving x
// = 400 and width = 400.
Rect Camera::pixelRect() const {
  const float width = static_cast<float>(app().screenWidth());
  const float height = static_cast<float>(app().screenHeight());
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
  const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
  const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return {x0 * width, y0 * height, (x1 - x0) * width, (y1 - y0) * height};
}

float Camera::aspect() const {
  const Rect pixels = pixelRect();
  // A viewport of zero height yields 1 instead of a division by zero.
  return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

// Maps the viewport's pixels to -1..1 on both axes, lower left to upper right: in a full 800-pixel
// width, x = 600 gives 0.5. Points outside the viewport are not clamped.
Vec2 Camera::screenToNdc(Vec3 screenPoint) const {
  const Rect pixels = pixelRect();
  const float width = pixels.width > 0.0f ? pixels.width : 1.0f;
  const float height = pixels.height > 0.0f ? pixels.height : 1.0f;
  return {(screenPoint.x - pixels.x) / width * 2.0f - 1.0f, (screenPoint.y - pixels.y) / height * 2.0f - 1.0f};
}

// `distance` is depth along the camera's z axis, not length from the eye. orthographicSize is half
// the view height and fieldOfView the full vertical angle in degrees: at 90 the tangent is 1, so
// ndc.x = 0.5 with aspect 2 and distance 10 lands at x = 10.
Vec3 Camera::localPointAt(Vec2 ndc, float distance) const {
  if (orthographic) return {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, distance};
  const float tangent = portable::tan(glm::radians(fieldOfView) * 0.5f);
  return {ndc.x * tangent * aspect() * distance, ndc.y * tangent * distance, distance};
}

Vec3 Camera::screenToWorldPoint(Vec3 screenPoint) const {
  const Vec3 local = localPointAt(screenToNdc(screenPoint), screenPoint.z);
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewportPoint) const {
  const Rect pixels = pixelRect();
  return screenToWorldPoint(
      {pixels.x + viewportPoint.x * pixels.width, pixels.y + viewportPoint.y * pixels.height, viewportPoint.z});
}

// Undoes screenToWorldPoint(), so both must keep the same scaling. The returned z is the signed
// depth, negative behind the camera.
Vec3 Camera::worldToScreenPoint(Vec3 worldPoint) const {
  const Vec3 local = glm::inverse(transform().rotation()) * (worldPoint - transform().position());
  Vec2 ndc;
  if (orthographic) {
    ndc = {local.x / (orthographicSize * aspect()), local.y / orthographicSize};
  } else {
    const float tangent = portable::tan(glm::radians(fieldOfView) * 0.5f);
    // Keeps the sign of the depth, so points behind the camera come out mirrored through the
    // centre; only a depth near zero is replaced, to avoid dividing by it.
    const float depthScale = std::fabs(local.z) > 1e-12f ? local.z : 1e-12f;
    ndc = {local.x / (depthScale * tangent * aspect()), local.y / (depthScale * tangent)};
  }
  const Rect pixels = pixelRect();
  return {pixels.x + (ndc.x + 1.0f) * 0.5f * pixels.width, pixels.y + (ndc.y + 1.0f) * 0.5f * pixels.height, local.z};
}

// The ray starts on the near plane, not at the camera, so distances along it count from there.
Ray Camera::screenPointToRay(Vec3 screenPoint) const {
  const Vec3 origin = screenToWorldPoint({screenPoint.x, screenPoint.y, nearClipPlane});
  if (orthographic) return {origin, transform().forward()};
  return {origin, normalizedOrZero(origin - transform().position())};
}

Mat4 Camera::viewMatrix() const {
  // Our cameras look along +z; OpenGL's eye space looks along -z.
  const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // The flip is leftmost and so applies last: a point 5 units ahead ends at z = -5. The
  // transform's scale plays no part.
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
  const float ratio = aspect();
  if (orthographic) {
    return glm::ortho(-orthographicSize * ratio, orthographicSize * ratio, -orthographicSize, orthographicSize,
                      nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), ratio, nearClipPlane, farClipPlane);
}

void Camera::describe(nlohmann::json& out) const {
  out["orthographic"] = orthographic;
  out["orthographicSize"] = orthographicSize;
  out["fieldOfView"] = fieldOfView;
  out["rect"] = {rect.x, rect.y, rect.width, rect.height};
  out["depth"] = depth;
  out["backgroundColor"] = {backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a};
  out["cullingMask"] = cullingMask;
}

}  // namespace platform
