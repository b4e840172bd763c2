// Image placement and description.
#include "platform/ui/Image.hpp"

#include "platform/core/Describe.hpp"

namespace platform {

// Fits a texture's rectangle into the element's without distortion and reports the image's state
// as JSON. A missing texture or an empty size returns the rectangle unchanged, which also avoids
// dividing by zero.
Rect Image::drawRect(Rect rect) const {
  if (!preserveAspect || !texture || texture->width <= 0 || texture->height <= 0 || rect.width <= 0.0f ||
      rect.height <= 0.0f) {
    return rect;
  }
  const float aspect = static_cast<float>(texture->width) / static_cast<float>(texture->height);
  Rect fitted = rect;
  // A square texture in 200 by 100 becomes 100 wide, moved right by 50.
  if (rect.width / rect.height > aspect) {
    fitted.width = rect.height * aspect;
    fitted.x += (rect.width - fitted.width) * 0.5f;
  } else {
    fitted.height = rect.width / aspect;
    fitted.y += (rect.height - fitted.height) * 0.5f;
  }
  return fitted;
}

void Image::describe(nlohmann::json& out) const {
  out["color"] = jsonValue(color);
  out["texture"] = texture ? nlohmann::json(texture->name) : nlohmann::json(nullptr);
}

}  // namespace platform
