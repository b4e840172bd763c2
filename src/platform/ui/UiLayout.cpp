// The layout pass: gathering sizes bottom-up, fitting and placing top-down.
#include "platform/ui/UiLayout.hpp"

#include "platform/ui/ContentSizeFitter.hpp"
#include "platform/ui/LayoutElement.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Text.hpp"

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// Flattens an interface tree into a pre-order array, then sizes and places its rectangles by
// sweeping over that array. For each axis runLayout() first walks backwards through gather(), so a
// group sums children that are already measured. It then walks forwards, fixing a node's own size
// before placeChildren() writes to its children's RectTransforms. The nodes carry the requested
// sizes and group totals from one sweep to the other, and a child's final size is read back from
// its RectTransform when the forward walk reaches it.
struct Sizes {
  float min = 0.0f;
  float preferred = 0.0f;
  float flexible = 0.0f;
};

float paddingTotal(const Padding& padding, int axis) {
  return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
}

float paddingStart(const Padding& padding, int axis) { return axis == 0 ? padding.left : padding.top; }

// Clamps like the layout rules read: below min gives min, else above max gives
// max (so min wins when the range is empty).
float clampSize(float value, float min, float max) {
  if (value < min) return min;
  return value > max ? max : value;
}

// An element that ignores layout stays in the array and still gets its own size; only its parent's
// group passes over it.
bool laidOutByParent(const UiLayoutNode& node) { return !(node.element && node.element->ignoreLayout()); }

template <class Visit>
void forEachLaidOutChild(const std::vector<UiLayoutNode>& nodes, int index, Visit&& visit) {
  // Jumping to end skips a child's whole subtree. If child 1 has end 3, the next sibling is node 3
  // and node 2, a grandchild, is not visited.
  for (int child = index + 1; child < nodes[static_cast<size_t>(index)].end;
       child = nodes[static_cast<size_t>(child)].end) {
    if (laidOutByParent(nodes[static_cast<size_t>(child)])) visit(child);
  }
}

// A child's sizes as its group sees them on `axis`.
Sizes childSizes(const UiLayoutNode& child, const LayoutGroup& group, int axis) {
  Sizes sizes;
  if (group.controlsChildSize(axis)) {
    sizes = {child.minSize[axis], child.preferredSize[axis], child.flexibleSize[axis]};
  } else {
    // With min equal to preferred, a child the group does not control is never squeezed, and it
    // has no flexible share unless expansion is forced below.
    sizes.min = sizes.preferred = child.rect->sizeDelta()[axis];
  }
  if (group.forcesChildExpand(axis)) sizes.flexible = std::max(sizes.flexible, 1.0f);
  return sizes;
}

// Sums the children along the group's axis and takes the largest across it. Two children with
// minimums 10 and 20, spacing 5 and padding 4 on both sides give a minimum of 43 along the axis
// and 28 across it.
void gatherGroup(std::vector<UiLayoutNode>& nodes, int index, int axis) {
  UiLayoutNode& node = nodes[static_cast<size_t>(index)];
  const LayoutGroup& group = *node.group;
  const bool along = group.axis() == axis;
  Sizes total;
  int count = 0;
  forEachLaidOutChild(nodes, index, [&](int child) {
    const Sizes sizes = childSizes(nodes[static_cast<size_t>(child)], group, axis);
    if (along) {
      total.min += sizes.min;
      total.preferred += sizes.preferred;
      total.flexible += sizes.flexible;
    } else {
      total.min = std::max(total.min, sizes.min);
      total.preferred = std::max(total.preferred, sizes.preferred);
      total.flexible = std::max(total.flexible, sizes.flexible);
    }
    ++count;
  });
  // Without the count check an empty group would subtract one spacing from its totals.
  if (along && count > 1) {
    const float gaps = group.spacing() * static_cast<float>(count - 1);
    total.min += gaps;
    total.preferred += gaps;
  }
  const float padding = paddingTotal(group.padding(), axis);
  node.totalMin[axis] = total.min + padding;
  node.totalPreferred[axis] = std::max(total.preferred + padding, node.totalMin[axis]);
  node.totalFlexible[axis] = total.flexible;
}

// The sizes this node asks of its parent on `axis`; children are gathered already.
void gather(std::vector<UiLayoutNode>& nodes, int index, int axis) {
  UiLayoutNode& node = nodes[static_cast<size_t>(index)];
  Sizes sizes;
  if (node.group) {
    gatherGroup(nodes, index, axis);
    sizes = {node.totalMin[axis], node.totalPreferred[axis], node.totalFlexible[axis]};
  } else if (node.text) {
    // The horizontal pass has set this node's width before the vertical one.
    sizes.preferred = axis == 0 ? node.text->preferredWidth() : node.text->preferredHeight(node.size.x);
  }
  if (node.element) {
    // A negative value means no override and keeps the size from the group or text. The group's
    // own totals are not changed here, so an override alters what the node asks for, not how it
    // divides its space among its children.
    if (node.element->minSize()[axis] >= 0.0f) sizes.min = node.element->minSize()[axis];
    if (node.element->preferredSize()[axis] >= 0.0f) sizes.preferred = node.element->preferredSize()[axis];
    if (node.element->flexibleSize()[axis] >= 0.0f) sizes.flexible = node.element->flexibleSize()[axis];
  }
  node.minSize[axis] = sizes.min;
  // A minimum of 50 over a text that prefers 30 gives a preferred size of 50.
  node.preferredSize[axis] = std::max(sizes.preferred, sizes.min);
  node.flexibleSize[axis] = sizes.flexible;
}

// Puts a child at `position` (from the parent's left, or down from its top)
// along `axis`, with `size` when the group controls it.
void place(RectTransform& rect, int axis, float position, std::optional<float> size) {
  Vec2 anchorMin = rect.anchorMin();
  Vec2 anchorMax = rect.anchorMax();
  // Both anchors meet at the parent's left or top edge (y is 1 at the top), so sizeDelta becomes
  // the child's full size, whatever the parent's size.
  anchorMin[axis] = anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
  rect.setAnchors(anchorMin, anchorMax);
  if (size) {
    Vec2 sizeDelta = rect.sizeDelta();
    sizeDelta[axis] = *size;
    rect.setSizeDelta(sizeDelta);
  }
  const float extent = rect.sizeDelta()[axis];
  Vec2 anchored = rect.anchoredPosition();
  // The anchored position locates the pivot, not the edge. For position 10, extent 40 and pivot
  // 0.5 this gives 30 on x and -30 on y, where down is negative.
  anchored[axis] = axis == 0 ? position + extent * rect.pivot().x : -position - extent * (1.0f - rect.pivot().y);
  rect.setAnchoredPosition(anchored);
}

void placeChildren(std::vector<UiLayoutNode>& nodes, int index, int axis) {
  const UiLayoutNode& node = nodes[static_cast<size_t>(index)];
  const LayoutGroup& group = *node.group;
  const float size = node.size[axis];
  const Padding padding = group.padding();
  const float alignment = alignmentFraction(group.childAlignment())[axis];
  const bool controls = group.controlsChildSize(axis);
  auto startOffset = [&](float contentSize) {
    // The surplus turns negative when the content does not fit, and centred content then overflows
    // equally on both sides. With size 100, padding 10 and 10, content 40 and alignment 0.5, the
    // start is 10 + 40 * 0.5 = 30.
    const float surplus = size - (contentSize + paddingTotal(padding, axis));
    return paddingStart(padding, axis) + surplus * alignment;
  };
  auto put = [&](int child, float position, float cellSize) {
    RectTransform& rect = *nodes[static_cast<size_t>(child)].rect;
    if (controls) {
      place(rect, axis, position, cellSize);
    } else {
      // The child keeps its size and sits in its cell by the alignment.
      place(rect, axis, position + (cellSize - rect.sizeDelta()[axis]) * alignment, std::nullopt);
    }
  };

  if (group.axis() != axis) {
    const float inner = size - paddingTotal(padding, axis);
    forEachLaidOutChild(nodes, index, [&](int child) {
      const Sizes sizes = childSizes(nodes[static_cast<size_t>(child)], group, axis);
      // Across the axis each child is fitted alone. With 80 inside the padding, a child of minimum
      // 20 and preferred 50 gets 50, or 80 if flexible; a minimum of 90 gives 90 and overflows.
      const float cell = clampSize(inner, sizes.min, sizes.flexible > 0.0f ? size : sizes.preferred);
      put(child, startOffset(cell), cell);
    });
    return;
  }

  const float totalMin = node.totalMin[axis];
  const float totalPreferred = node.totalPreferred[axis];
  const float totalFlexible = node.totalFlexible[axis];
  float position = paddingStart(padding, axis);
  float flexibleShare = 0.0f;
  const float surplus = size - totalPreferred;
  if (surplus > 0.0f) {
    if (totalFlexible == 0.0f) {
      // totalPreferred already contains the padding and startOffset() adds it again, so it is
      // taken off here. With nothing flexible, the children move as one block by the alignment.
      position = startOffset(totalPreferred - paddingTotal(padding, axis));
    } else {
      // A surplus of 60 over flexible sizes 1 and 2 makes the share 20, so the children grow by 20
      // and 40.
      flexibleShare = surplus / totalFlexible;
    }
  }
  float towardsPreferred = 0.0f;
  // Runs from 0 at the total minimum to 1 at the total preferred size; equal totals are skipped
  // because they would divide by zero. Totals of 100 and 200 in a size of 150 give 0.5, so a child
  // between 30 and 70 gets 50. Below the total minimum, children keep their minimums and overflow.
  if (totalMin != totalPreferred) towardsPreferred = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
  forEachLaidOutChild(nodes, index, [&](int child) {
    const Sizes sizes = childSizes(nodes[static_cast<size_t>(child)], group, axis);
    const float cell = sizes.min + (sizes.preferred - sizes.min) * towardsPreferred + sizes.flexible * flexibleShare;
    put(child, position, cell);
    // Advances by the cell, not by the child's rectangle, so an uncontrolled child smaller than
    // its cell still reserves all of it.
    position += cell + group.spacing();
  });
}

void addNode(SceneObject& object, int parent, std::vector<UiLayoutNode>& nodes) {
  const int index = static_cast<int>(nodes.size());
  UiLayoutNode node;
  node.rect = object.getComponent<RectTransform>();
  node.parent = parent;
  for (const auto& component : object.components()) {
    // Disabled components are passed over, and the first enabled one of each kind is the one used.
    if (!component->isActiveAndEnabled()) continue;
    Component* c = component.get();
    if (!node.group) node.group = dynamic_cast<LayoutGroup*>(c);
    if (!node.element) node.element = dynamic_cast<LayoutElement*>(c);
    if (!node.fitter) node.fitter = dynamic_cast<ContentSizeFitter*>(c);
    if (!node.text) node.text = dynamic_cast<Text*>(c);
  }
  nodes.push_back(node);
  for (Transform* child : object.transform().children()) {
    SceneObject& childObject = child->gameObject();
    // Objects destroyed this frame leave the layout at once, as they leave hit testing.
    if (childObject.activeInHierarchy() && !childObject.isDestroying() && childObject.getComponent<RectTransform>()) {
      addNode(childObject, index, nodes);
    }
  }
  // Set through the index after the recursion, because adding descendants can reallocate the
  // vector and only now is the subtree's size known.
  nodes[static_cast<size_t>(index)].end = static_cast<int>(nodes.size());
}

}  // namespace

void collectLayoutNodes(SceneObject& root, std::vector<UiLayoutNode>& nodes) {
  nodes.clear();
  // An inactive root leaves the list empty, and runLayout() then does nothing.
  if (root.activeInHierarchy()) addNode(root, -1, nodes);
}

void runLayout(std::vector<UiLayoutNode>& nodes, Vec2 rootSize) {
  const int count = static_cast<int>(nodes.size());
  for (int axis = 0; axis < 2; ++axis) {
    // Children follow their parent in pre-order, so backwards visits them first.
    for (int i = count - 1; i >= 0; --i) gather(nodes, i, axis);
    for (int i = 0; i < count; ++i) {
      UiLayoutNode& node = nodes[static_cast<size_t>(i)];
      // The root takes the given size and its rect is not touched, which matters because that
      // pointer may be null; a fitter on the root has no effect.
      if (node.parent < 0) {
        node.size[axis] = rootSize[axis];
      } else {
        RectTransform& rect = *node.rect;
        const float parentSize = nodes[static_cast<size_t>(node.parent)].size[axis];
        const float anchorSpan = parentSize * (rect.anchorMax()[axis] - rect.anchorMin()[axis]);
        if (node.fitter && node.fitter->fit(axis) != FitMode::Unconstrained) {
          const float wanted = node.fitter->fit(axis) == FitMode::MinSize ? node.minSize[axis] : node.preferredSize[axis];
          Vec2 sizeDelta = rect.sizeDelta();
          // sizeDelta is what the rectangle adds to its anchor span. In a parent of 200 with
          // anchors 0 and 0.5 the span is 100, so a wanted size of 130 stores 30.
          sizeDelta[axis] = wanted - anchorSpan;
          rect.setSizeDelta(sizeDelta);
        }
        node.size[axis] = anchorSpan + rect.sizeDelta()[axis];
      }
      // Must follow the size assignment above, since placement divides node.size among the
      // children.
      if (node.group) placeChildren(nodes, i, axis);
    }
  }
}

}  // namespace platform
