// Layout element settings.
#include "platform/ui/LayoutElement.hpp"

#include "platform/ui/RectTransform.hpp"

namespace platform {

namespace {

// Stores an element's layout settings and reports real changes to the layout pass. The setters go
// through one helper that returns early on an equal value, so repeating a setting each frame
// causes no new layout; enabling and disabling always report.
template <class T>
void change(T& field, T value) {
  if (field == value) return;
  field = value;
  RectTransform::markLayoutChanged();
}

}  // namespace

void LayoutElement::setMinSize(Vec2 size) { change(m_minSize, size); }
void LayoutElement::setPreferredSize(Vec2 size) { change(m_preferredSize, size); }
void LayoutElement::setFlexibleSize(Vec2 size) { change(m_flexibleSize, size); }
void LayoutElement::setIgnoreLayout(bool ignore) { change(m_ignoreLayout, ignore); }
void LayoutElement::onEnable() { RectTransform::markLayoutChanged(); }
void LayoutElement::onDisable() { RectTransform::markLayoutChanged(); }

}  // namespace platform
