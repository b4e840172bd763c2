// Icon visibility and size by on-screen body size.
#include "appearance/MapIcon.hpp"

#include "platform/Application.hpp"
#include "platform/core/Transform.hpp"

#include <algorithm>

namespace accretion {

// Converts the body's world size to screen pixels through the camera's zoom, shows the icon only
// below the threshold, and then sizes it to at least the minimum.
void MapIcon::onAfterUpdate() {
  platform::Camera* camera = worldCamera.get();
  platform::Transform* owner = body.get();
  platform::Renderer* renderer = icon.get();
  if (!camera || !owner || !renderer || camera->orthographicSize <= 0.0f) return;
  // The orthographic size is half the view's height: 1000 pixels over a size of 100 give 5 pixels
  // per unit.
  const float pixelsPerUnit = static_cast<float>(app().screenHeight()) * camera->rect.height /
                              (2.0f * camera->orthographicSize);
  const float bodyScale = owner->lossyScale().x;
  const float bodyPixels = bodyScale * pixelsPerUnit;
  const bool show = bodyPixels < showBelowPixels;
  if (renderer->enabled() != show) renderer->setEnabled(show);
  if (!show || bodyScale <= 0.0f) return;
  const float worldSize = std::max(bodyPixels, minimumPixels) / pixelsPerUnit;
  // Divided by the body's scale to cancel what the icon inherits. At 5 pixels per unit a body of
  // scale 1 needs 9 / 5 = 1.8.
  transform().setLocalScale(platform::Vec3{worldSize / bodyScale});
}

}  // namespace accretion
