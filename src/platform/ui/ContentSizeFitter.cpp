// Content size fitter settings; the fitting runs in the layout pass (UiLayout.cpp).
#include "platform/ui/ContentSizeFitter.hpp"

#include "platform/ui/RectTransform.hpp"

namespace platform {

void ContentSizeFitter::setHorizontalFit(FitMode fit) {
  if (fit == m_fit[0]) return;
  m_fit[0] = fit;
  RectTransform::markLayoutChanged();
}

void ContentSizeFitter::setVerticalFit(FitMode fit) {
  if (fit == m_fit[1]) return;
  m_fit[1] = fit;
  RectTransform::markLayoutChanged();
}

void ContentSizeFitter::onEnable() { RectTransform::markLayoutChanged(); }
void ContentSizeFitter::onDisable() { RectTransform::markLayoutChanged(); }

}  // namespace platform
