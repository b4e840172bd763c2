// The image-effect lookup on a camera's object and the recording context.
#include "platform/render/ImageEffect.hpp"

#include "platform/core/SceneObject.hpp"

namespace platform {

// Finds the effects to run for a camera's object and records the calls an effect makes. The
// recording context draws nothing; it tracks the current target so that each recorded draw names
// the image it went to.
ImageEffectContext::~ImageEffectContext() = default;

std::vector<ImageEffect*> imageEffectsOf(const SceneObject& cameraObject) {
  std::vector<ImageEffect*> effects;
  for (const auto& component : cameraObject.components()) {
    auto* effect = dynamic_cast<ImageEffect*>(component.get());
    // The list holds plain pointers into the object's components, so it must not outlive them.
    if (effect && effect->isActiveAndEnabled()) effects.push_back(effect);
  }
  return effects;
}

RecordingImageEffectContext::RecordingImageEffectContext(RenderImage source, RenderImage destination)
    : m_source(source), m_destination(destination), m_target(destination) {}

void RecordingImageEffectContext::setRenderTarget(RenderImage target) {
  m_target = target;
  m_calls.push_back({Call::Kind::SetRenderTarget, target, 0, {}, 0});
}

void RecordingImageEffectContext::drawFullScreenQuad(const Material& material, int pass) {
  m_calls.push_back({Call::Kind::Draw, m_target, material.id(), material.name(), pass});
}

}  // namespace platform
