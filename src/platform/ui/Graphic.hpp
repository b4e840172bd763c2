// Base of what an interface element draws (Image, Text).
//
// A graphic has a colour, a flag for taking pointer hits, and the state tint
// its Selectable gives it.
//
// The graphic fills its object's RectTransform rectangle. Enabling or disabling
// the component shows or hides it (and lets hits through while hidden).
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Math.hpp"

namespace platform {

class RectTransform;

class Graphic : public Component {
 public:
  Color color{1.0f};
  // Whether the pointer can hit this graphic; false lets hits through to what lies below.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // Written by a Selectable that targets this graphic (white otherwise).
  Color tint() const { return m_tint; }
  // color times tint, its alpha also times the alpha of every enabled
  // CanvasGroup on this object and its ancestors.
  Color finalColor() const;

 private:
  friend class Selectable;
  Color m_tint{1.0f};
};

}  // namespace platform
