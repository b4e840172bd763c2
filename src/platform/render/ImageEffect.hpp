// Full-screen effects after a camera has drawn: the component a game adds to
// a camera's object, the context through which it draws, and a recording
// context for tests.
//
// There is no registry: after drawing a camera, a backend that supports image
// effects (Backend::supportsImageEffects) asks imageEffectsOf(camera's object)
// and runs each effect in component order, the first reading the camera's
// image and the last writing the screen (with intermediate images between
// them). A backend without support skips them, and the image is shown as drawn.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/render/Material.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A backend's image: an id that only the backend interprets, and a size in pixels.
struct RenderImage {
  uint64_t id = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const RenderImage&, const RenderImage&) = default;
};

// What an effect may do while it runs. At the start of onRenderImage the
// render target is destination().
class ImageEffectContext {
 public:
  virtual ~ImageEffectContext();
  // The image to read: what the camera (or the effect before) drew.
  virtual RenderImage source() const = 0;
  // The image this effect must fill.
  virtual RenderImage destination() const = 0;
  virtual void setRenderTarget(RenderImage target) = 0;
  // Draws a quad over the whole render target with pass `pass` (0-based, below
  // material.passCount()) of `material`, whose _MainTex is bound to source().
  virtual void drawFullScreenQuad(const Material& material, int pass) = 0;
};

class ImageEffect : public Component {
 public:
  // Called by the backend once per frame for an enabled effect on an active
  // camera; must fill context.destination().
  virtual void onRenderImage(ImageEffectContext& context) = 0;
};

// The enabled image effects on `cameraObject`, in component order: what a
// backend runs after drawing that object's camera.
std::vector<ImageEffect*> imageEffectsOf(const SceneObject& cameraObject);

// Keeps every call, for tests of effects.
class RecordingImageEffectContext final : public ImageEffectContext {
 public:
  struct Call {
    enum class Kind { SetRenderTarget, Draw };
    Kind kind = Kind::Draw;
    RenderImage target;        // the target set, or the one drawn into
    uint64_t materialId = 0;   // Draw only
    std::string materialName;  // Draw only
    int pass = 0;              // Draw only
  };

  RecordingImageEffectContext(RenderImage source, RenderImage destination);

  RenderImage source() const override { return m_source; }
  RenderImage destination() const override { return m_destination; }
  void setRenderTarget(RenderImage target) override;
  void drawFullScreenQuad(const Material& material, int pass) override;

  const std::vector<Call>& calls() const { return m_calls; }
  RenderImage renderTarget() const { return m_target; }

 private:
  RenderImage m_source;
  RenderImage m_destination;
  RenderImage m_target;
  std::vector<Call> m_calls;
};

}  // namespace platform
