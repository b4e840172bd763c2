// The root of a screen-space interface: density scale, layout and its walks.
//
// It scales for screen density, lays its tree out, and offers the two walks
// over it that drawing and pointer input need.
//
// A Canvas sits on the root object of an interface tree. A Canvas below
// another one is a plain element of the outer canvas: its own layout, walks and
// sortingOrder do nothing. The canvas
// object's rectangle is the whole screen, of size screen / scaleFactor in
// canvas units. It registers in app().renderWorld().canvases when attached and
// leaves when destroyed; the backend draws enabled canvases on active objects
// in increasing sortingOrder, after the camera `camera` (after every camera
// when empty).
//
// Scale factor:
//   ConstantPixelSize     constantScaleFactor
//   ScaleWithScreenSize   2 ^ lerp(log2(W / refW), log2(H / refH), matchWidthOrHeight)
//                         for a W x H screen: match 0 follows the width, 1 the
//                         height, 0.5 (the default) gives sqrt(W H / (refW refH)),
//                         the same for a screen in portrait and in landscape.
//                         A zero or negative size on either side gives 1.
//
// Layout: updateLayout() runs the layout pass (UiLayout.hpp) when anything it
// reads may have changed since the last pass: a value set through the
// RectTransform / layout / text setters (RectTransform::layoutVersion()), an
// object or component added, destroyed, activated, enabled or moved in the
// hierarchy (Transform::structureVersion()), or the canvas size. Bodies
// moving in the world do not lay the interface out again. The EventSystem calls it before hit testing, locateControl
// before measuring, ScrollRect before clamping, and the backend before drawing.
// A settled pass allocates nothing.
//
// Walks (both skip inactive objects, disabled components and children without a
// RectTransform; a RectMask clips its subtree to its rectangle; a CanvasGroup's
// alpha multiplies down its subtree and a subtree whose alpha is 0 is neither
// drawn nor hit):
//   drawing    pre-order: an object's graphics (in component order), then its
//              children in sibling order, so the last sibling is drawn on top.
//   raycast    the reverse: children from the last sibling to the first, each
//              subtree before its parent; the first enabled graphic with
//              raycastTarget whose rectangle (and clip) contains the point wins.
//              A CanvasGroup with blocksRaycasts false hides its subtree from it.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/math/Rect.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiLayout.hpp"

#include <cstdint>
#include <vector>

namespace platform {

class Runtime;
class Camera;
class Graphic;
struct UiWalkState;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// One graphic to draw, in draw order.
struct UiDrawItem {
  const Graphic* graphic = nullptr;  // an Image or a Text; valid for this frame
  Rect rect;                         // screen pixels
  Vec2 pixelsPerUnit{1.0f};          // a Text's pixel font size is fontSize * pixelsPerUnit.y
  Color color{1.0f};                 // Graphic::color times its tint, alpha times the groups' alpha
  bool clipped = false;
  Rect clip;                         // screen pixels, when clipped
};

class Canvas final : public Component {
  ACCRETION_COMPONENT(Canvas)

 public:
  ~Canvas() override;

  int sortingOrder = 0;  // higher draws later, on top, and is hit first
  Ref<Camera> camera;
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1.0f;

  float scaleFactor() const;
  // The canvas rectangle in canvas units (the screen divided by the scale factor).
  Vec2 size() const;
  UiFrame frame() const;
  // No Canvas on any ancestor.
  bool isRootCanvas() const;

  // Lays the tree out when something it reads changed (see above).
  void updateLayout();
  // The top-most raycast target under `screenPoint`, or nullptr (layout as it is).
  Graphic* raycast(Vec2 screenPoint) const;
  // Every visible graphic, in draw order, into `out` (cleared first).
  void collectDrawItems(std::vector<UiDrawItem>& out) const;

  void describe(nlohmann::json& out) const override;

 protected:
  void onAttach() override;

 private:
  // The tree as layout and the walks see it, resolved once per change of
  // Transform::structureVersion(): the active elements that are not being
  // destroyed, in pre-order (the layout nodes), each with its enabled groups,
  // masks and graphics in component order, so that no walk looks a component
  // up by type.
  enum class PartKind : uint8_t { Group, Mask, Graphic };
  struct WalkPart {
    const Component* component;
    PartKind kind;
  };
  struct WalkNode {
    const SceneObject* object = nullptr;
    int firstChild = -1;
    int lastChild = -1;
    int nextSibling = -1;
    int previousSibling = -1;
    uint32_t firstPart = 0;
    uint32_t partCount = 0;
  };
  // Brings the resolved tree up to date; true when it was rebuilt.
  bool refreshTree() const;
  template <class Visit>
  void forEachChild(int node, bool reverse, Visit&& visit) const;
  bool enter(int node, bool raycasting, UiWalkState& state) const;
  Graphic* raycastNode(int node, UiWalkState state, Vec2 point) const;
  void drawNode(int node, UiWalkState state, std::vector<UiDrawItem>& out) const;

  mutable std::vector<UiLayoutNode> m_layoutNodes;
  mutable std::vector<WalkNode> m_walkNodes;
  mutable std::vector<WalkPart> m_walkParts;
  mutable uint64_t m_treeVersion = 0;
  mutable uint64_t m_rootCheckVersion = 0;
  mutable bool m_root = true;
  uint64_t m_laidOutLayoutVersion = 0;
  uint64_t m_laidOutTreeVersion = 0;
  Vec2 m_laidOutSize{-1.0f};
};

// Enabled root canvases on active objects, top-most first (higher sortingOrder;
// among equal orders the one registered later), into `out` (cleared first).
void canvasesTopFirst(const Runtime& app, std::vector<Canvas*>& out);
// updateLayout() on every enabled root canvas on an active object.
void updateCanvasLayouts(Runtime& app);

}  // namespace platform
