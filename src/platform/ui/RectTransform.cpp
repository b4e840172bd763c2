// Rectangle geometry up the parent chain, and the setters that tell layout.
#include "platform/ui/RectTransform.hpp"

#include "platform/core/Runtime.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/core/Describe.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Transform.hpp"

namespace platform {

namespace {

// Scale 1 makes one unit one pixel here, so anchors and sizes resolved against this frame are
// already in pixels.
UiFrame screenFrame(const Runtime& app) {
  return {Vec2(0.0f), Vec2(static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())), Vec2(1.0f)};
}

// A canvas that is not a root yields nullptr, so an object carrying one is placed by its own
// RectTransform values.
Canvas* rootCanvasOn(const SceneObject& object) {
  Canvas* canvas = object.getComponent<Canvas>();
  return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}

}  // namespace

RectTransform& RectTransform::create(Scene& scene, std::string name, Transform* parent) {
  return scene.createObject(std::move(name), parent).addComponent<RectTransform>();
}

void RectTransform::setAnchorMin(Vec2 anchor) {
  if (anchor == m_anchorMin) return;
  m_anchorMin = anchor;
  markLayoutChanged();
}

void RectTransform::setAnchorMax(Vec2 anchor) {
  if (anchor == m_anchorMax) return;
  m_anchorMax = anchor;
  markLayoutChanged();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  setAnchorMin(min);
  setAnchorMax(max);
}

void RectTransform::setPivot(Vec2 pivot) {
  if (pivot == m_pivot) return;
  m_pivot = pivot;
  markLayoutChanged();
}

// The anchored position is never an input of layout (groups write it, nothing
// reads it), so moving an element does not make the canvas lay out again.
void RectTransform::setAnchoredPosition(Vec2 position) { m_anchoredPosition = position; }

// The early return matters because layout itself writes sizes: storing an equal value leaves the
// version alone and causes no further layout.
void RectTransform::setSizeDelta(Vec2 size) {
  if (size == m_sizeDelta) return;
  m_sizeDelta = size;
  markLayoutChanged();
}

Vec2 RectTransform::offsetMin() const { return m_anchoredPosition - m_sizeDelta * m_pivot; }

Vec2 RectTransform::offsetMax() const { return m_anchoredPosition + m_sizeDelta * (Vec2(1.0f) - m_pivot); }

// The change must be taken before either setter runs, since offsetMin() reads both fields. With
// pivot 0.5, size 100 and position 0 the corners are -50 and 50; setting -30 gives change 20, size
// 80 and position 10, so the upper corner stays at 50.
void RectTransform::setOffsetMin(Vec2 offset) {
  const Vec2 change = offset - offsetMin();
  setSizeDelta(m_sizeDelta - change);
  setAnchoredPosition(m_anchoredPosition + change * (Vec2(1.0f) - m_pivot));
}

void RectTransform::setOffsetMax(Vec2 offset) {
  const Vec2 change = offset - offsetMax();
  setSizeDelta(m_sizeDelta + change);
  setAnchoredPosition(m_anchoredPosition + change * m_pivot);
}

// The pivot point is scaled by the parent's unit but the size by this frame's own, which keeps the
// pivot fixed under local scale. On one axis, with parent origin 0, size 800 and unit 2, centred
// anchors and pivot, size delta 100 and local scale 1.5, the pivot lands at pixel 800, the unit is
// 3 and the origin is 800 - 150 = 650.
UiFrame RectTransform::frameIn(const UiFrame& parent) const {
  const Vec2 anchorLow = parent.size * m_anchorMin;
  const Vec2 anchorHigh = parent.size * m_anchorMax;
  UiFrame frame;
  frame.size = anchorHigh - anchorLow + m_sizeDelta;
  frame.unit = parent.unit * Vec2(transform().localScale());
  const Vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * m_pivot + m_anchoredPosition + m_animatedOffset;
  frame.origin = parent.origin + pivotPoint * parent.unit - frame.size * m_pivot * frame.unit;
  return frame;
}

void RectTransform::resolveLinks() const {
  // Only a new parent or a new component can change what is found.
  if (m_linksVersion == Transform::structureVersion()) return;
  m_linksVersion = Transform::structureVersion();
  m_ownCanvas = rootCanvasOn(gameObject());
  m_parentRect = nullptr;
  m_parentCanvas = nullptr;
  if (const Transform* parent = transform().parent()) {
    m_parentRect = parent->gameObject().getComponent<RectTransform>();
    // The canvas is needed only without a RectTransform, whose frame() already returns the
    // canvas's frame when both share an object.
    if (!m_parentRect) m_parentCanvas = rootCanvasOn(parent->gameObject());
  }
}

// Calls the parent's frame(), which calls back here one level up, until a root canvas or the
// screen ends the recursion.
UiFrame RectTransform::parentFrame() const {
  resolveLinks();
  if (const RectTransform* rect = m_parentRect.get()) return rect->frame();
  if (const Canvas* canvas = m_parentCanvas.get()) return canvas->frame();
  return screenFrame(app());
}

UiFrame RectTransform::frame() const {
  resolveLinks();
  if (const Canvas* canvas = m_ownCanvas.get()) return canvas->frame();
  return frameIn(parentFrame());
}

// Unlike screenRect(), the corners are not normalised: a negative scale makes the extent negative,
// so the first corner may lie right of or above the others.
std::array<Vec3, 4> RectTransform::worldCorners() const {
  const UiFrame f = frame();
  const Vec2 extent = f.size * f.unit;
  return {Vec3(f.origin, 0.0f), Vec3(f.origin + Vec2(0.0f, extent.y), 0.0f), Vec3(f.origin + extent, 0.0f),
          Vec3(f.origin + Vec2(extent.x, 0.0f), 0.0f)};
}

// The anchored position is in the parent's units, so 30 pixels at unit 2 add 15. An axis whose
// unit is 0 stays put, avoiding a division by zero.
void RectTransform::translateOnScreen(Vec2 pixels) {
  const Vec2 unit = parentFrame().unit;
  Vec2 change{0.0f};
  for (int axis = 0; axis < 2; ++axis) {
    if (unit[axis] != 0.0f) change[axis] = pixels[axis] / unit[axis];
  }
  setAnchoredPosition(m_anchoredPosition + change);
}

// The walk goes on to the top instead of stopping at the first match, so the outermost canvas wins
// over nested ones.
Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (Canvas* canvas = t->gameObject().getComponent<Canvas>()) found = canvas;
  }
  return found;
}

void RectTransform::describe(nlohmann::json& out) const {
  const Rect rect = screenRect();
  out["screenRect"] = {shortestDouble(rect.x), shortestDouble(rect.y), shortestDouble(rect.width),
                       shortestDouble(rect.height)};
}

}  // namespace platform
