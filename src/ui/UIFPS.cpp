// Measuring and showing the frame rate.
#include "ui/UIFPS.hpp"

#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "platform/math/FloatText.hpp"

#include <algorithm>
#include <cmath>

namespace accretion {

// Samples a rate in each usable frame and publishes the average from a sequence that waits
// `frequency` seconds between rounds. The two meet in accum and frames: onUpdate adds to them,
// publish divides one by the other and clears both.
void UIFPS::onStart() { startSequence(FPS()); }

void UIFPS::onUpdate() {
  const platform::Time& time = app().time();
  const float duration = time.deltaTime();
  if (duration <= 0.0f || !std::isfinite(duration)) return;
  const float rate = time.timeScale() / duration;
  // A very small duration can push the quotient to infinity, and one such sample would spoil the
  // whole interval's sum.
  if (!std::isfinite(rate)) return;
  accum += rate;
  ++frames;
}

platform::Sequence UIFPS::FPS() {
  for (;;) {
    publish();
    co_await platform::waitSeconds(frequency);
  }
}

void UIFPS::publish() {
  if (frames > 0) {
    // For example, an accum of 1800 over 30 frames gives 60.
    const float fps = accum / static_cast<float>(frames);
    sFPS = platform::fixedFloatText(fps, std::clamp(nbDecimal, 0, 10));
    if (updateColor) {
      if (platform::Text* label = textUI.get()) label->color = colors.evaluate(fps / kColorFullRate);
    }
  }
  accum = 0.0f;
  frames = 0;
  if (platform::Text* label = textUI.get()) label->setText(sFPS + " fps");
}

void UIFPS::describe(nlohmann::json& out) const {
  out["sFPS"] = sFPS;
  out["frames"] = frames;
  out["accum"] = platform::jsonValue(accum);
}

}  // namespace accretion
