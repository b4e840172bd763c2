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

namespace {

Rect intersect(const Rect& a, const Rect& b) {
  const Vec2 low = glm::max(a.min(), b.min());
  const Vec2 high = glm::max(low, glm::min(a.max(), b.max()));
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// What a walk carries down the tree.
struct WalkState {
  UiFrame frame;
  float alpha = 1.0f;
  bool clipped = false;
  Rect clip;
};

// Applies the object's groups and mask to `state`; false when the subtree is
// out of the walk (fully transparent, or hidden from raycasts).
bool enter(const SceneObject& object, bool raycasting, WalkState& state) {
  for (const auto& component : object.components()) {
    if (!component->isActiveAndEnabled()) continue;
    if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
      if (raycasting && !group->blocksRaycasts) return false;
      state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    } else if (dynamic_cast<const RectMask*>(component.get())) {
      const Rect rect = state.frame.screenRect();
      state.clip = state.clipped ? intersect(state.clip, rect) : rect;
      state.clipped = true;
    }
  }
  return state.alpha > 0.0f;
}

// Children of `object` that are interface elements, with their walk states.
template <class Visit>
void forEachChild(const SceneObject& object, const WalkState& state, bool reverse, Visit&& visit) {
  const auto& children = object.transform().children();
  const size_t count = children.size();
  for (size_t k = 0; k < count; ++k) {
    const SceneObject& child = children[reverse ? count - 1 - k : k]->gameObject();
    if (!child.activeInHierarchy()) continue;
    const auto* rect = child.getComponent<RectTransform>();
    if (!rect) continue;
    WalkState childState = state;
    childState.frame = rect->frameIn(state.frame);
    if (visit(child, childState)) return;
  }
}

Graphic* raycastNode(const SceneObject& object, WalkState state, Vec2 point) {
  if (!enter(object, true, state)) return nullptr;
  // Nothing below a mask can be hit outside it.
  if (state.clipped && !state.clip.contains(point)) return nullptr;
  Graphic* hit = nullptr;
  forEachChild(object, state, true, [&](const SceneObject& child, const WalkState& childState) {
    hit = raycastNode(child, childState, point);
    return hit != nullptr;
  });
  if (hit) return hit;
  if (!state.frame.screenRect().contains(point)) return nullptr;
  const auto& components = object.components();
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    auto* graphic = dynamic_cast<Graphic*>(it->get());
    if (graphic && graphic->raycastTarget && graphic->isActiveAndEnabled()) return graphic;
  }
  return nullptr;
}

void drawNode(const SceneObject& object, WalkState state, std::vector<UiDrawItem>& out) {
  if (!enter(object, false, state)) return;
  for (const auto& component : object.components()) {
    const auto* graphic = dynamic_cast<const Graphic*>(component.get());
    if (!graphic || !graphic->isActiveAndEnabled()) continue;
    Color color = graphic->color * graphic->tint();
    color.a *= state.alpha;
    if (color.a <= 0.0f) continue;
    out.push_back({graphic, state.frame.screenRect(), state.frame.unit, color, state.clipped, state.clip});
  }
  forEachChild(object, state, false, [&](const SceneObject& child, const WalkState& childState) {
    drawNode(child, childState, out);
    return false;
  });
}

}  // namespace

Canvas::~Canvas() { app().renderWorld().canvases.remove(*this); }

void Canvas::onAttach() { app().renderWorld().canvases.add(*this); }

float Canvas::scaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
  const Vec2 screen(static_cast<float>(app().screenWidth()), static_cast<float>(app().screenHeight()));
  if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
    return 1.0f;
  }
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::size() const {
  const Vec2 screen(static_cast<float>(app().screenWidth()), static_cast<float>(app().screenHeight()));
  return screen / scaleFactor();
}

UiFrame Canvas::frame() const {
  const float scale = scaleFactor();
  const Vec2 screen(static_cast<float>(app().screenWidth()), static_cast<float>(app().screenHeight()));
  return {Vec2(0.0f), screen / scale, Vec2(scale)};
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->gameObject().getComponent<Canvas>()) return false;
  }
  return true;
}

void Canvas::updateLayout() {
  // A nested canvas is laid out, walked and hit as part of its root canvas.
  if (!isActiveAndEnabled() || !isRootCanvas()) return;
  const Vec2 canvasSize = size();
  if (RectTransform::layoutVersion() == m_laidOutLayoutVersion &&
      Transform::changeVersion() == m_laidOutTransformVersion && canvasSize == m_laidOutSize) {
    return;
  }
  collectLayoutNodes(gameObject(), m_layoutNodes);
  runLayout(m_layoutNodes, canvasSize);
  // Taken after the pass: what the pass itself wrote is laid out already.
  m_laidOutLayoutVersion = RectTransform::layoutVersion();
  m_laidOutTransformVersion = Transform::changeVersion();
  m_laidOutSize = canvasSize;
}

Graphic* Canvas::raycast(Vec2 screenPoint) const {
  if (!isActiveAndEnabled() || !isRootCanvas()) return nullptr;
  WalkState state;
  state.frame = frame();
  return raycastNode(gameObject(), state, screenPoint);
}

void Canvas::collectDrawItems(std::vector<UiDrawItem>& out) const {
  out.clear();
  if (!isActiveAndEnabled() || !isRootCanvas()) return;
  WalkState state;
  state.frame = frame();
  drawNode(gameObject(), state, out);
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
    out.insert(at, canvas);
  }
}

void updateCanvasLayouts(Runtime& app) {
  for (Canvas* canvas : app.renderWorld().canvases) canvas->updateLayout();
}

}  // namespace platform
