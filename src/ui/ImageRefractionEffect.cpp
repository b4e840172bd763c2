// The refraction passes.
#include "ui/ImageRefractionEffect.hpp"

namespace accretion {

void ImageRefractionEffect::onRenderImage(platform::ImageEffectContext& context) {
  context.setRenderTarget(context.destination());
  const platform::Material* effect = material.get();
  if (!effect) return;
  // The context binds the source image as each pass's _MainTex.
  for (int pass = 0; pass < effect->passCount(); ++pass) context.drawFullScreenQuad(*effect, pass);
}

}  // namespace accretion
