// The layout pass of a canvas.
//
// It gathers the sizes elements ask for, then layout groups place their
// children and content size fitters size their own rectangles.
//
// The pass runs one axis at a time, horizontal first (wrapped text needs its
// width to know its height). For each axis it gathers every element's minimum,
// preferred and flexible size bottom-up, then sets rectangles top-down: at each
// element a fitter first sizes the element itself, then its layout group
// places (and, when it controls them, sizes) its children. Only active objects
// and enabled components take part. Values are written through the
// RectTransform setters; with unchanged inputs the pass writes the same values
// again, so a settled layout stays settled.
#pragma once

#include "platform/math/Math.hpp"

#include <vector>

namespace platform {

class ContentSizeFitter;
class LayoutElement;
class LayoutGroup;
class RectTransform;
class SceneObject;
class Text;

// One element of the flattened tree, valid during one pass.
struct UiLayoutNode {
  RectTransform* rect = nullptr;  // null only for a root canvas object without one
  LayoutGroup* group = nullptr;
  LayoutElement* element = nullptr;
  ContentSizeFitter* fitter = nullptr;
  Text* text = nullptr;
  int parent = -1;
  int end = 0;  // one past the last node of this element's subtree
  Vec2 size{0.0f};  // rectangle size, set by the pass
  // What the element asks of its parent's group (a LayoutElement may override).
  Vec2 minSize{0.0f};
  Vec2 preferredSize{0.0f};
  Vec2 flexibleSize{0.0f};
  // A group's own totals over its children, which its placement uses.
  Vec2 totalMin{0.0f};
  Vec2 totalPreferred{0.0f};
  Vec2 totalFlexible{0.0f};
};

// Flattens the active interface tree from `root` down into `nodes`, in
// pre-order (parents before children, children in sibling order). Children
// without a RectTransform or scheduled for destruction are left out with their
// subtrees. Reuses the
// vector's capacity.
void collectLayoutNodes(SceneObject& root, std::vector<UiLayoutNode>& nodes);

// Lays out collected nodes; the root's rectangle has `rootSize` canvas units.
void runLayout(std::vector<UiLayoutNode>& nodes, Vec2 rootSize);

}  // namespace platform
