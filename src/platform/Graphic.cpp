// Final colour of a graphic.
#include "platform/Graphic.hpp"

#include "platform/CanvasGroup.hpp"
#include "platform/RectTransform.hpp"
#include "platform/SceneObject.hpp"

namespace platform {

// Finds the rectangle on the graphic's own object and multiplies colour by tint, with the alpha
// scaled further by the canvas groups.
RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

Color Graphic::finalColor() const {
  Color result = color * m_tint;
  result.a *= CanvasGroup::alphaAt(gameObject());
  return result;
}

}  // namespace platform
