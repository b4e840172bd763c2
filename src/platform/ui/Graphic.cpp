// Final colour of a graphic.
#include "platform/ui/Graphic.hpp"

#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/core/SceneObject.hpp"

namespace platform {

// Multiplies a graphic's colour by its tint and its groups' alpha on every call, and looks up its
// rectangle on its object.
RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

Color Graphic::finalColor() const {
  Color result = color * m_tint;
  result.a *= CanvasGroup::alphaAt(gameObject());
  return result;
}

}  // namespace platform
