// Layout group settings; the placement itself runs in the layout pass (UiLayout.cpp).
#include "platform/ui/LayoutGroup.hpp"

#include "platform/ui/RectTransform.hpp"

namespace platform {

// Keeps the settings of a layout group and marks the layout as changed when one of them takes a
// new value. Setting an equal value returns early, so code may repeat a setting without causing
// layout work.
void LayoutGroup::setPadding(Padding padding) {
  if (padding == m_padding) return;
  m_padding = padding;
  RectTransform::markLayoutChanged();
}

void LayoutGroup::setSpacing(float spacing) {
  if (spacing == m_spacing) return;
  m_spacing = spacing;
  RectTransform::markLayoutChanged();
}

void LayoutGroup::setChildAlignment(TextAnchor alignment) {
  if (alignment == m_childAlignment) return;
  m_childAlignment = alignment;
  RectTransform::markLayoutChanged();
}

void LayoutGroup::setControlChildSize(bool width, bool height) {
  // Both axes are compared together, so changing either one stores the pair and marks the layout
  // once.
  if (m_controlChildSize[0] == width && m_controlChildSize[1] == height) return;
  m_controlChildSize[0] = width;
  m_controlChildSize[1] = height;
  RectTransform::markLayoutChanged();
}

void LayoutGroup::setChildForceExpand(bool width, bool height) {
  if (m_childForceExpand[0] == width && m_childForceExpand[1] == height) return;
  m_childForceExpand[0] = width;
  m_childForceExpand[1] = height;
  RectTransform::markLayoutChanged();
}

// Marks without comparing, since switching the group on or off matters even when no setting
// changed.
void LayoutGroup::onEnable() { RectTransform::markLayoutChanged(); }
void LayoutGroup::onDisable() { RectTransform::markLayoutChanged(); }

}  // namespace platform
