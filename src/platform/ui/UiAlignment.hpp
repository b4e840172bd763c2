// Where content sits inside a rectangle: shared by text and layout groups.
#pragma once

#include "platform/math/Math.hpp"

namespace platform {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// Share of the free space that goes before the content: x from the left (0,
// 0.5, 1), y from the top (0 upper, 0.5 middle, 1 lower).
inline Vec2 alignmentFraction(TextAnchor anchor) {
  const int index = static_cast<int>(anchor);
  return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

}  // namespace platform
