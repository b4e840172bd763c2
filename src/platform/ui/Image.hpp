// An interface rectangle filled with a texture or a plain colour.
//
// The colour tints the texture. Hints for the backend: keep the texture's
// aspect inside the rectangle, or draw it nine-sliced with fixed borders.
#pragma once

#include "platform/ui/Graphic.hpp"
#include "platform/math/Rect.hpp"
#include "platform/render/Texture.hpp"

namespace platform {

enum class ImageType { Simple, Sliced };

class Image final : public Graphic {
  ACCRETION_COMPONENT(Image)

 public:
  TexturePtr texture;  // empty: a plain rectangle of `color`
  ImageType type = ImageType::Simple;
  // Sliced: left, bottom, right, top borders in texture pixels, drawn unscaled
  // (times the element's pixels per unit) while the middle stretches.
  Vec4 border{0.0f};
  bool preserveAspect = false;

  // Where the texture goes inside `rect`: the largest centred rectangle of the
  // texture's aspect when preserveAspect is set, otherwise `rect` itself.
  Rect drawRect(Rect rect) const;

  void describe(nlohmann::json& out) const override;
};

}  // namespace platform
