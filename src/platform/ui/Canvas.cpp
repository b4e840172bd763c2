// Canvas scale, layout scheduling, and the draw and raycast walks.
#include "platform/ui/Canvas.hpp"

#include "platform/core/Runtime.hpp"
#include "platform/render/RenderWorld.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/core/Describe.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

// What a walk carries down the tree.
struct UiWalkState {
  // Walks pass this state by value, so what a node changes reaches its own subtree but not its
  // siblings. The frame must already be the node's own when enter() runs.
  UiFrame frame;
  float alpha = 1.0f;
  bool clipped = false;
  Rect clip;
};

namespace {

Rect intersect(const Rect& a, const Rect& b) {
  const Vec2 low = glm::max(a.min(), b.min());
  // For rectangles that do not overlap, the upper corner is raised to the lower one, giving an
  // empty rectangle instead of a negative size: x ranges 0..10 and 20..30 give low 20, high 20,
  // width 0.
  const Vec2 high = glm::max(low, glm::min(a.max(), b.max()));
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace

// The lists hold plain pointers to objects and components, so each public walk and the layout call
// this before reading them. The structure version is the only key; a change that does not raise it
// goes unnoticed here.
bool Canvas::refreshTree() const {
  if (m_treeVersion == Transform::structureVersion()) return false;
  m_treeVersion = Transform::structureVersion();
  collectLayoutNodes(gameObject(), m_layoutNodes);
  // Walk nodes share their indices with the layout nodes, and starting from fresh ones drops the
  // sibling links of the previous tree.
  m_walkNodes.assign(m_layoutNodes.size(), WalkNode{});
  m_walkParts.clear();
  for (size_t i = 0; i < m_layoutNodes.size(); ++i) {
    WalkNode& node = m_walkNodes[i];
    const RectTransform* rect = m_layoutNodes[i].rect;
    node.object = i == 0 ? &gameObject() : &rect->gameObject();
    // Parts of all nodes lie in one array, each node owning a contiguous run: if node 0 has two
    // parts, node 1 starts at index 2.
    node.firstPart = static_cast<uint32_t>(m_walkParts.size());
    for (const auto& component : node.object->components()) {
      if (!component->isActiveAndEnabled()) continue;
      const Component* c = component.get();
      if (dynamic_cast<const CanvasGroup*>(c)) {
        m_walkParts.push_back({c, PartKind::Group});
      } else if (dynamic_cast<const RectMask*>(c)) {
        m_walkParts.push_back({c, PartKind::Mask});
      } else if (dynamic_cast<const Graphic*>(c)) {
        m_walkParts.push_back({c, PartKind::Graphic});
      }
    }
    node.partCount = static_cast<uint32_t>(m_walkParts.size()) - node.firstPart;
    const int parent = m_layoutNodes[i].parent;
    if (parent < 0) continue;
    WalkNode& up = m_walkNodes[static_cast<size_t>(parent)];
    const int self = static_cast<int>(i);
    // Nodes come in pre-order, so appending at the end keeps sibling order. If node 0 has children
    // 1 and 3, then 1 becomes firstChild, 3 becomes lastChild, and the two link to each other for
    // walking either way.
    if (up.lastChild < 0) {
      up.firstChild = self;
    } else {
      m_walkNodes[static_cast<size_t>(up.lastChild)].nextSibling = self;
      node.previousSibling = up.lastChild;
    }
    up.lastChild = self;
  }
  return true;
}

// Children of `node` with their walk states; stops when `visit` returns true.
template <class Visit>
void Canvas::forEachChild(int node, bool reverse, Visit&& visit) const {
  const WalkNode& parent = m_walkNodes[static_cast<size_t>(node)];
  for (int child = reverse ? parent.lastChild : parent.firstChild; child >= 0;) {
    if (visit(child)) return;
    const WalkNode& walked = m_walkNodes[static_cast<size_t>(child)];
    child = reverse ? walked.previousSibling : walked.nextSibling;
  }
}

// Applies the node's groups and mask to `state`; false when the subtree is
// out of the walk (fully transparent, or hidden from raycasts).
bool Canvas::enter(int node, bool raycasting, UiWalkState& state) const {
  const WalkNode& walked = m_walkNodes[static_cast<size_t>(node)];
  // All groups and masks are applied before the caller looks at any graphic, so they affect the
  // graphics on the same object too, whatever the component order.
  for (uint32_t k = 0; k < walked.partCount; ++k) {
    const WalkPart& part = m_walkParts[walked.firstPart + k];
    if (part.kind == PartKind::Group) {
      const auto& group = static_cast<const CanvasGroup&>(*part.component);
      if (raycasting && !group.blocksRaycasts) return false;
      // Nested groups multiply: 0.5 inside 0.5 leaves 0.25. Clamping keeps a group from
      // brightening what an outer one faded.
      state.alpha *= std::clamp(group.alpha, 0.0f, 1.0f);
    } else if (part.kind == PartKind::Mask) {
      const Rect rect = state.frame.screenRect();
      // An inner mask can only narrow the clip it inherits, never widen it.
      state.clip = state.clipped ? intersect(state.clip, rect) : rect;
      state.clipped = true;
    }
  }
  return state.alpha > 0.0f;
}

Graphic* Canvas::raycastNode(int node, UiWalkState state, Vec2 point) const {
  if (!enter(node, true, state)) return nullptr;
  // Nothing below a mask can be hit outside it.
  if (state.clipped && !state.clip.contains(point)) return nullptr;
  Graphic* hit = nullptr;
  // Children are tried before this node's own rectangle is tested, so a child that sticks out of
  // its parent can still be hit there unless a mask cuts it off.
  forEachChild(node, true, [&](int child) {
    UiWalkState childState = state;
    childState.frame = m_layoutNodes[static_cast<size_t>(child)].rect->frameIn(state.frame);
    hit = raycastNode(child, childState, point);
    return hit != nullptr;
  });
  if (hit) return hit;
  if (!state.frame.screenRect().contains(point)) return nullptr;
  const WalkNode& walked = m_walkNodes[static_cast<size_t>(node)];
  // Backwards through the components, because the last graphic is drawn on top. Counting down this
  // way also copes with a node that has no parts.
  for (uint32_t k = walked.partCount; k-- > 0;) {
    const WalkPart& part = m_walkParts[walked.firstPart + k];
    if (part.kind != PartKind::Graphic) continue;
    // The walk lists are made of the components it may hand out.
    auto& graphic = const_cast<Graphic&>(static_cast<const Graphic&>(*part.component));
    // A graphic that is no target lets the search go on to the ones beneath it. Its colour is not
    // considered, so a graphic with a transparent colour can still be hit although drawNode leaves
    // it out.
    if (graphic.raycastTarget) return &graphic;
  }
  return nullptr;
}

void Canvas::drawNode(int node, UiWalkState state, std::vector<UiDrawItem>& out) const {
  if (!enter(node, false, state)) return;
  const WalkNode& walked = m_walkNodes[static_cast<size_t>(node)];
  for (uint32_t k = 0; k < walked.partCount; ++k) {
    const WalkPart& part = m_walkParts[walked.firstPart + k];
    if (part.kind != PartKind::Graphic) continue;
    const auto& graphic = static_cast<const Graphic&>(*part.component);
    Color color = graphic.color * graphic.tint();
    color.a *= state.alpha;
    // Only this graphic is left out; the children are still walked, since its colour does not pass
    // down to them.
    if (color.a <= 0.0f) continue;
    out.push_back({&graphic, state.frame.screenRect(), state.frame.unit, color, state.clipped, state.clip});
  }
  forEachChild(node, false, [&](int child) {
    UiWalkState childState = state;
    childState.frame = m_layoutNodes[static_cast<size_t>(child)].rect->frameIn(state.frame);
    drawNode(child, childState, out);
    return false;
  });
}

Canvas::~Canvas() { app().renderWorld().canvases.remove(*this); }

void Canvas::onAttach() { app().renderWorld().canvases.add(*this); }

float Canvas::scaleFactor() const {
  // A constant factor of zero or less falls back to 1, so size() and frame() can divide by the
  // result.
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
  const Vec2 screen(static_cast<float>(app().screenWidth()), static_cast<float>(app().screenHeight()));
  if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
    return 1.0f;
  }
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  // Blending the logarithms treats doubling and halving alike. A 2560 x 720 screen against 1280 x
  // 720 gives logs 1 and 0, so a match of 0.5 yields 2 ^ 0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::size() const {
  const Vec2 screen(static_cast<float>(app().screenWidth()), static_cast<float>(app().screenHeight()));
  return screen / scaleFactor();
}

UiFrame Canvas::frame() const {
  const float scale = scaleFactor();
  const Vec2 screen(static_cast<float>(app().screenWidth()), static_cast<float>(app().screenHeight()));
  // The root frame starts at the origin with its size in canvas units, and the scale turns units
  // into pixels: a 2560 x 1440 screen at scale 2 is 1280 x 720 units with 2 pixels each.
  return {Vec2(0.0f), screen / scale, Vec2(scale)};
}

bool Canvas::isRootCanvas() const {
  // Only a new parent or a new component can change the answer.
  if (m_rootCheckVersion != Transform::structureVersion()) {
    m_rootCheckVersion = Transform::structureVersion();
    // Taken as a root until some ancestor turns out to carry a Canvas, which also ends the climb.
    m_root = true;
    for (const Transform* t = transform().parent(); t && m_root; t = t->parent()) {
      if (t->gameObject().getComponent<Canvas>()) m_root = false;
    }
  }
  return m_root;
}

void Canvas::updateLayout() {
  // A nested canvas is laid out, walked and hit as part of its root canvas.
  if (!isActiveAndEnabled() || !isRootCanvas()) return;
  refreshTree();
  const Vec2 canvasSize = size();
  // All three must match to skip the pass. The recorded size starts at -1, which no real screen
  // gives, so the first call lays the tree out.
  if (RectTransform::layoutVersion() == m_laidOutLayoutVersion && m_treeVersion == m_laidOutTreeVersion &&
      canvasSize == m_laidOutSize) {
    return;
  }
  runLayout(m_layoutNodes, canvasSize);
  // Taken after the pass: what the pass itself wrote is laid out already.
  m_laidOutLayoutVersion = RectTransform::layoutVersion();
  // This is the version of the lists just laid out, not the current structure version, so a
  // structural change made during the pass brings another pass on the next call.
  m_laidOutTreeVersion = m_treeVersion;
  m_laidOutSize = canvasSize;
}

Graphic* Canvas::raycast(Vec2 screenPoint) const {
  if (!isActiveAndEnabled() || !isRootCanvas()) return nullptr;
  // Brings the lists up to date but runs no layout, so callers that changed something call
  // updateLayout() first to hit current rectangles.
  refreshTree();
  if (m_walkNodes.empty()) return nullptr;
  UiWalkState state;
  state.frame = frame();
  return raycastNode(0, state, screenPoint);
}

void Canvas::collectDrawItems(std::vector<UiDrawItem>& out) const {
  // Cleared before the early returns, so a disabled or nested canvas yields an empty list and not
  // the items of an earlier call.
  out.clear();
  if (!isActiveAndEnabled() || !isRootCanvas()) return;
  refreshTree();
  if (m_walkNodes.empty()) return;
  UiWalkState state;
  state.frame = frame();
  drawNode(0, state, out);
}

void Canvas::describe(nlohmann::json& out) const {
  out["scaleFactor"] = jsonValue(scaleFactor());
  out["sortingOrder"] = sortingOrder;
}

void canvasesTopFirst(const Runtime& app, std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* canvas : app.renderWorld().canvases) {
    if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
    // Before the first one of the same or a lower order: later registrations of
    // an equal order come first. A handful of canvases: insertion is enough.
    auto at = std::find_if(out.begin(), out.end(),
                           [&](const Canvas* other) { return other->sortingOrder <= canvas->sortingOrder; });
    // Registered in the order A (0), B (5), C (5), the list grows as A, then B A, then C B A.
    out.insert(at, canvas);
  }
}

void updateCanvasLayouts(Runtime& app) {
  // The order does not matter here, and updateLayout() itself passes over disabled and nested
  // canvases.
  for (Canvas* canvas : app.renderWorld().canvases) canvas->updateLayout();
}

}  // namespace platform
