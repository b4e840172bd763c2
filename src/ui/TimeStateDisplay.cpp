// The fast-forward level and the pause banner, read from the time scale.
#include "ui/TimeStateDisplay.hpp"

#include "platform/core/Runtime.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Time.hpp"

#include <cstdio>

namespace accretion {

// Polls the time scale and touches the caption and banner only when it differs from the one last
// shown.
std::string TimeStateDisplay::levelText(float timeScale) {
  char text[16];
  std::snprintf(text, sizeof(text), "%.3gx", static_cast<double>(timeScale));
  return text;
}

void TimeStateDisplay::show() {
  const float scale = app().time().timeScale();
  // The initial m_shownScale of -1 matches no scale of zero or more, so the first call sets both
  // widgets.
  if (scale == m_shownScale) return;
  m_shownScale = scale;
  if (platform::Text* caption = fastForwardCaption.get()) caption->setText(scale > 1.0f ? levelText(scale) : normalCaption);
  if (platform::SceneObject* banner = pausedBanner.get()) banner->setActive(scale == 0.0f);
}

}  // namespace accretion
