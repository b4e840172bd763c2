// Layout groups that place their object's children in a row or a column.
//
// HorizontalLayoutGroup makes a row, VerticalLayoutGroup a column, in sibling
// order, inside the object's rectangle less the padding, `spacing` apart.
//
// The group drives each child it lays out: anchors go to the parent's upper
// left, the anchored position is set, and on each axis where it controls child
// sizes the size delta too; code must not set those values on such children.
// Children whose LayoutElement ignores layout, inactive children and children
// without a RectTransform are left alone.
//
// Child sizes along the group's axis: a child's minimum and preferred size
// (its own size delta when the group does not control that axis) and its
// flexible size (at least 1 on an axis with childForceExpand). When the row is
// wider than the preferred total, flexible children share the surplus in
// proportion to their flexible sizes; without flexible children the row is
// placed by childAlignment. When it is narrower, children shrink from
// preferred towards minimum together. Across the axis each child takes the
// inner size clamped to [minimum, preferred] (up to the inner size when
// flexible) and is placed by childAlignment.
//
// The group in turn asks for: along its axis the padding plus the children's
// sizes plus the spacing between them; across, the padding plus the largest
// child (minimum, preferred and flexible alike). A ContentSizeFitter on the
// same object turns that into the group's own size, so a scrolling strip's
// content grows with its children.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/ui/UiAlignment.hpp"

namespace platform {

struct Padding {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  friend bool operator==(const Padding&, const Padding&) = default;
};

class LayoutGroup : public Component {
 public:
  Padding padding() const { return m_padding; }
  void setPadding(Padding padding);
  float spacing() const { return m_spacing; }
  void setSpacing(float spacing);
  TextAnchor childAlignment() const { return m_childAlignment; }
  void setChildAlignment(TextAnchor alignment);
  // Whether the group sets its children's widths / heights (axis 0 / 1).
  bool controlsChildSize(int axis) const { return m_controlChildSize[axis & 1]; }
  void setControlChildSize(bool width, bool height);
  // Whether children count as flexible (at least 1) on that axis.
  bool forcesChildExpand(int axis) const { return m_childForceExpand[axis & 1]; }
  void setChildForceExpand(bool width, bool height);

  // The axis along which children follow each other: 0 for a row, 1 for a column.
  int axis() const { return m_axis; }

 protected:
  explicit LayoutGroup(int axis) : m_axis(axis) {}
  void onEnable() override;
  void onDisable() override;

 private:
  int m_axis;
  Padding m_padding;
  float m_spacing = 0.0f;
  TextAnchor m_childAlignment = TextAnchor::UpperLeft;
  bool m_controlChildSize[2] = {false, false};
  bool m_childForceExpand[2] = {false, false};
};

class HorizontalLayoutGroup final : public LayoutGroup {
  ACCRETION_COMPONENT(HorizontalLayoutGroup)

 public:
  HorizontalLayoutGroup() : LayoutGroup(0) {}
};

class VerticalLayoutGroup final : public LayoutGroup {
  ACCRETION_COMPONENT(VerticalLayoutGroup)

 public:
  VerticalLayoutGroup() : LayoutGroup(1) {}
};

}  // namespace platform
