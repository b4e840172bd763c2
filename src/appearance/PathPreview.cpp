// Predicting and drawing the path of the body being launched.
#include "appearance/PathPreview.hpp"

#include "input/FollowObjectBehaviour.hpp"
#include "input/InputInterface.hpp"
#include "input/InputManager.hpp"
#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "simulation/GravityForce.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SceneSettings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace accretion {

using platform::Color;
using platform::Vec3;

namespace {

// The bodies' future is what the run did when every body is where it was
// predicted to be, within this many world units.
constexpr float kMatchTolerance = 1.0e-3f;
// The line is this share of the world camera's half height wide: about 3
// pixels, as wide as the orbit view's ribbon, so it reads over the grid.
constexpr float kWidthShare = 0.0085f;
// Even the farthest part of the line stays this visible.
constexpr float kFadeFloor = 0.12f;
// The ring is this much wider than the body it marks.
constexpr float kRingScale = 2.6f;
constexpr float kArrowWidths = 16.0f;  // big enough to read at the edge of the view
// The label starts this many screen pixels beside the point where the orbit closes.
constexpr float kLabelGap = 18.0f;

}  // namespace

void PathPreview::onStart() { m_coverRects.reserve(covers.size() + 1); }

void PathPreview::onAfterUpdate() { refresh(); }

// Each check that fails means no preview. A missing input manager is not a failure: it counts as
// not pinching.
std::optional<PathPredictor::Launch> PathPreview::currentLaunch() {
  SceneSettings* settings = SceneSettings::Instance();
  InputInterface* controller = InputInterface::Instance();
  GravityManager* registry = GravityManager::Instance();
  InputManager* input = InputManager::Instance();
  // refresh() uses the settings without a null check once it has a launch, so the settings test
  // here must stay.
  if (!settings || !settings->enablePathPreview || !controller || !registry) return std::nullopt;
  if (!controller->DrawingVector() || controller->inputMode() != InputInterface::InputMode::EditControl ||
      controller->ViewState() != InputInterface::ViewMode::Edit || (input && input->IsPinching())) {
    return std::nullopt;
  }
  const std::optional<float> mass = registry->firstSpawnMass();
  if (!mass) return std::nullopt;
  EventArgs args;
  if (!controller->releaseArgs(args)) return std::nullopt;
  PathPredictor::Launch launch;
  launch.position = args.initialPosition;
  launch.velocity = args.direction;
  launch.mass = *mass;
  launch.radius = registry->massToScale(*mass) * bodyRadius;
  // Made relative to the followed body, as the registry makes it.
  FollowObjectBehaviour* follower = FollowObjectBehaviour::Instance();
  if (platform::Transform* reference = follower ? follower->getFollowedObject() : nullptr) {
    if (auto* body = reference->gameObject().getComponent<platform::Rigidbody>()) launch.velocity += body->velocity();
  }
  return launch;
}

// Rebuilds the list from scratch, leaving out entries whose force, rigid body or transform is
// gone. Positions in this list are the body indices that draw() later uses for path.hitBody, so
// the list must not change between predicting and drawing.
void PathPreview::gatherBodies() {
  m_bodies.clear();
  GravityManager* registry = GravityManager::Instance();
  if (!registry) return;
  const platform::PhysicsWorld& world = app().physics().world();
  // The registry's order, which is the gravity pass's.
  for (const auto& entry : registry->objects) {
    GravityForce* body = entry.get();
    const platform::Rigidbody* rigidbody = body ? body->myRigidbody.get() : nullptr;
    if (!rigidbody || !body->myTransform) continue;
    PathPredictor::Body state;
    state.position = world.position(rigidbody->body());
    state.velocity = rigidbody->velocity();
    state.mass = rigidbody->mass();
    const platform::SphereCollider* sphere = body->myCollider.get();
    // A body without a collider gets radius 0 and stays in the list, so it can still pull.
    state.radius = sphere ? sphere->worldRadius() : 0.0f;
    state.pulls = body->pullsThisStep();
    m_bodies.push_back(state);
  }
}

void PathPreview::refresh() {
  const std::optional<PathPredictor::Launch> launch = currentLaunch();
  if (!launch) {
    m_predictor.reset();
    hide();
    return;
  }
  const platform::Time& time = app().time();
  const int64_t step = time.physicsStepCount();
  const float dt = time.fixedDeltaTime();
  const SceneSettings* settings = SceneSettings::Instance();
  const float horizon = settings->pathPreviewHorizon;
  const auto horizonSteps = static_cast<size_t>(std::lround(horizon / dt));
  gatherBodies();
  if (!m_predictor.begun() || m_predictor.dt() != dt || m_predictor.horizonSteps() != horizonSteps ||
      !m_predictor.matches(m_bodies, step, kMatchTolerance)) {
    m_predictor.begin(m_bodies, step, dt, horizonSteps);
  }
  const double pairsPerStep = 0.5 * static_cast<double>(m_bodies.size() * m_bodies.size()) + 1.0;
  m_predictor.extend(step, static_cast<size_t>(std::max(1.0, pairBudget / pairsPerStep)));
  m_horizonSeconds = horizon;
  m_pathStep = step;
  m_reference = m_predictor.strongestPull(launch->position, step);
  draw(m_predictor.predict(*launch, step, m_reference));
}

void PathPreview::hide() {
  m_shown = false;
  m_escapes = false;
  if (!m_partsShown) return;
  m_partsShown = false;
  for (const auto* pool : {&segments, &orbitSegments}) {
    for (const auto& segment : *pool) {
      if (platform::SpriteRenderer* sprite = segment.get()) sprite->setEnabled(false);
    }
  }
  if (platform::SpriteRenderer* ring = hitRing.get()) ring->setEnabled(false);
  if (platform::SpriteRenderer* arrow = exitArrow.get()) arrow->setEnabled(false);
  if (platform::Text* label = orbitLabel.get()) label->gameObject().setActive(false);
  m_labelPeriod = -1.0f;
}

void PathPreview::drawSegment(platform::SpriteRenderer& sprite, Vec3 from, Vec3 to, float width, Color tint) {
  // The sprite's quad lies in its xy plane: x along the segment, y across
  // it in the bodies' plane, so it faces up at the top-down camera.
  Vec3 along = to - from;
  const float length = glm::length(along);
  // A segment of zero length has no direction; the x axis stands in so that the rotation stays
  // valid and no division by zero occurs.
  along = length > 0.0f ? along / length : Vec3{1.0f, 0.0f, 0.0f};
  const Vec3 across{-along.z, 0.0f, along.x};
  // Taking the third column as the cross product of the first two gives a right-handed basis,
  // which a quaternion can represent. It assumes a level segment, as across is a unit vector only
  // when along has no y part.
  const platform::Quat rotation = glm::quat_cast(glm::mat3(along, across, glm::cross(along, across)));
  sprite.transform().setPosition(from);
  sprite.transform().setRotation(rotation);
  sprite.size = {length, width};
  // With the pivot in the middle of the left edge, the quad starts at the first point and reaches
  // exactly to the second.
  sprite.pivot = {0.0f, 0.5f};
  sprite.color = tint;
  sprite.setEnabled(true);
}

void PathPreview::drawRibbon(platform::SpriteRenderer& sprite, Vec3 from, Vec3 to, Color tint) {
  const platform::Camera* camera = orbitCamera.get();
  Vec3 along = to - from;
  const float length = glm::length(along);
  if (!camera || length <= 0.0f) {
    sprite.setEnabled(false);
    return;
  }
  along /= length;
  // Across the segment and across the line of sight, so the ribbon faces the
  // camera edge-on to nothing (its back to the camera, as the plane's pieces
  // have theirs to the top-down camera).
  const Vec3 middle = 0.5f * (from + to);
  const Vec3 eye = camera->transform().position();
  Vec3 across = glm::cross(along, eye - middle);
  const float acrossLength = glm::length(across);
  across = acrossLength > 0.0f ? across / acrossLength : Vec3{-along.z, 0.0f, along.x};
  const platform::Quat rotation = glm::quat_cast(glm::mat3(along, across, glm::cross(along, across)));
  // World units per pixel at the segment's depth along the line of sight.
  const float pixels = std::max(camera->pixelRect().height, 1.0f);
  const float perPixel = 2.0f * std::tan(glm::radians(camera->fieldOfView) * 0.5f) / pixels;
  const float depth = std::max(glm::dot(middle - eye, camera->transform().forward()), camera->nearClipPlane);
  sprite.transform().setPosition(from);
  sprite.transform().setRotation(rotation);
  sprite.size = {length, orbitLinePixels * perPixel * depth};
  sprite.pivot = {0.0f, 0.5f};
  sprite.color = tint;
  sprite.setEnabled(true);
}

void PathPreview::draw(const PathPredictor::Path& path) {
  m_shown = true;
  m_partsShown = true;
  const platform::Camera* camera = worldCamera.get();
  const float width = (camera ? camera->orthographicSize : 100.0f) * kWidthShare;
  // A closed orbit is drawn once round: a second lap over the first would
  // hide the fade that tells which way the body goes.
  const size_t lap = path.orbitPeriod > 0.0f && path.step > 0.0f
                         ? static_cast<size_t>(std::lround(path.orbitPeriod / path.step)) + 1
                         : path.points.size();
  const size_t points = std::min(path.points.size(), lap);
  const size_t pieces = segments.size();
  const size_t stride = points > 1 && pieces > 0 ? (points - 2) / pieces + 1 : 1;
  const float horizonSteps = static_cast<float>(std::max<size_t>(m_predictor.horizonSteps(), 1));
  for (size_t i = 0; i < pieces; ++i) {
    platform::SpriteRenderer* sprite = segments[i].get();
    platform::SpriteRenderer* ribbon = i < orbitSegments.size() ? orbitSegments[i].get() : nullptr;
    const size_t from = i * stride;
    if (from + 1 >= points) {
      if (sprite) sprite->setEnabled(false);
      if (ribbon) ribbon->setEnabled(false);
      continue;
    }
    const size_t to = std::min(from + stride, points - 1);
    Color tint = color;
    tint.a *= std::max(kFadeFloor, 1.0f - static_cast<float>(from) / horizonSteps);
    if (sprite) drawSegment(*sprite, path.points[from], path.points[to], width, tint);
    if (ribbon) drawRibbon(*ribbon, path.points[from], path.points[to], tint);
  }

  if (platform::SpriteRenderer* ring = hitRing.get()) {
    if (path.ending == PathPredictor::Ending::Merger) {
      const int64_t at = m_pathStep + static_cast<int64_t>(path.points.size() - 1);
      const Vec3 centre = m_predictor.bodyPosition(path.hitBody, at);
      const float radius = std::max(m_bodies[path.hitBody].radius, width);
      ring->transform().setPosition(centre);
      ring->transform().setRotation(glm::quat_cast(glm::mat3(Vec3{1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, -1, 0})));
      ring->size = platform::Vec2{2.0f * radius * kRingScale};
      ring->pivot = {0.5f, 0.5f};
      ring->color = hitColor;
      ring->setEnabled(true);
    } else {
      ring->setEnabled(false);
    }
  }
  drawExit(path, width);
  showLabel(path);
}

void PathPreview::drawExit(const PathPredictor::Path& path, float width) {
  m_escapes = false;
  platform::SpriteRenderer* arrow = exitArrow.get();
  const platform::Camera* camera = worldCamera.get();
  const size_t points = path.points.size();
  if (arrow) arrow->setEnabled(false);
  if (!camera || path.ending != PathPredictor::Ending::Horizon || points < 2 ||
      path.orbitPeriod > 0.0f || points <= m_predictor.horizonSteps()) {
    return;
  }
  // The world camera looks straight down: its view is a rectangle of the
  // bodies' plane around it.
  const Vec3 centre = camera->transform().position();
  const float halfHeight = camera->orthographicSize;
  const float halfWidth = halfHeight * camera->aspect();
  auto inside = [&](Vec3 p) {
    return std::abs(p.x - centre.x) <= halfWidth && std::abs(p.z - centre.z) <= halfHeight;
  };
  if (inside(path.points.back())) return;
  size_t last = points - 1;
  while (last > 0 && !inside(path.points[last])) --last;
  if (!inside(path.points[last])) return;  // never in view: there is no exit to mark
  m_escapes = true;
  if (!arrow) return;
  // Back along the path to where it is last seen clear of the panels and of
  // the screen's edge by half the arrow (if it ever is); the arrow's head
  // points on from there.
  m_coverRects.clear();
  for (const auto& cover : covers) {
    const platform::RectTransform* rect = cover.get();
    if (rect && rect->gameObject().activeInHierarchy()) m_coverRects.push_back(rect->screenRect());
  }
  const platform::Camera* thumbnail = orbitCamera.get();
  if (thumbnail && thumbnail != camera && thumbnail->isActiveAndEnabled()) m_coverRects.push_back(thumbnail->pixelRect());
  const float size = width * kArrowWidths;
  const float margin = 0.5f * size * static_cast<float>(app().screenHeight()) / (2.0f * std::max(halfHeight, 1e-6f));
  size_t clear = last;
  while (clear > 0 && covered(path.points[clear], margin)) --clear;
  if (!covered(path.points[clear], margin)) last = clear;
  Vec3 heading = path.points[last + 1] - path.points[last];
  const float length = glm::length(heading);
  heading = length > 0.0f ? heading / length : Vec3{1.0f, 0.0f, 0.0f};
  // The head's tip is at its left edge: its x axis points back along the path.
  const Vec3 back = -heading;
  const Vec3 across{-back.z, 0.0f, back.x};
  arrow->transform().setPosition(path.points[last]);
  arrow->transform().setRotation(glm::quat_cast(glm::mat3(back, across, glm::cross(back, across))));
  arrow->size = platform::Vec2{size};
  arrow->pivot = {0.0f, 0.5f};
  arrow->color = color;
  arrow->setEnabled(true);
}

bool PathPreview::covered(Vec3 point, float margin) const {
  const platform::Vec2 at{worldCamera->worldToScreenPoint(point)};
  const platform::Vec2 screen{static_cast<float>(app().screenWidth()), static_cast<float>(app().screenHeight())};
  if (at.x < margin || at.y < margin || at.x > screen.x - margin || at.y > screen.y - margin) return true;
  for (const platform::Rect& rect : m_coverRects) {
    if (at.x > rect.x - margin && at.y > rect.y - margin && at.x < rect.x + rect.width + margin &&
        at.y < rect.y + rect.height + margin) {
      return true;
    }
  }
  return false;
}

void PathPreview::showLabel(const PathPredictor::Path& path) {
  const float period = path.ending == PathPredictor::Ending::Horizon ? path.orbitPeriod : 0.0f;
  platform::Text* label = orbitLabel.get();
  if (!label) return;
  if (!(period > 0.0f)) {
    if (m_labelPeriod != 0.0f) label->gameObject().setActive(false);
    m_labelPeriod = 0.0f;
    return;
  }
  // Rewritten only when the shown tenth changes: text costs an allocation.
  const float shown = std::round(period * 10.0f) / 10.0f;
  if (shown != m_labelPeriod) {
    char text[48];
    std::snprintf(text, sizeof text, "orbit, period %.1f s", static_cast<double>(shown));
    label->setText(text);
    m_labelWidth = label->preferredWidth() + label->fontSize() * 0.5f;  // a little room for the measure's error
    m_labelPeriod = shown;
  }
  placeLabel(*label, path.points.front());
  label->gameObject().setActive(true);
}

void PathPreview::placeLabel(platform::Text& label, Vec3 closing) {
  const platform::Camera* camera = worldCamera.get();
  const platform::Canvas* canvas = labelCanvas.get();
  platform::RectTransform* rect = label.rectTransform();
  if (!camera || !canvas || !rect) return;
  // Away from the body it circles, on the screen.
  const Vec3 centre = m_predictor.stored(m_pathStep) && m_reference < m_predictor.bodyCount()
                          ? m_predictor.bodyPosition(m_reference, m_pathStep)
                          : closing;
  const platform::Vec2 at{camera->worldToScreenPoint(closing)};
  platform::Vec2 outward = at - platform::Vec2{camera->worldToScreenPoint(centre)};
  const float outwardLength = glm::length(outward);
  outward = outwardLength > 0.0f ? outward / outwardLength : platform::Vec2{1.0f, 0.0f};
  // Canvas units from the screen's centre.
  const float scale = std::max(canvas->scaleFactor(), 1e-3f);
  const platform::Vec2 half{0.5f * static_cast<float>(app().screenWidth()) / scale,
                            0.5f * static_cast<float>(app().screenHeight()) / scale};
  const platform::Vec2 point = at / scale - half;
  const float gap = kLabelGap / scale;
  const platform::Vec2 size{m_labelWidth, rect->sizeDelta().y};
  const auto keep = [](float value, float low, float high) { return std::max(low, std::min(value, high)); };
  // Beside the point, reading away from it, when the screen has room on that
  // side; else above or below it (whichever is away from the body), so it
  // never slides back across the path.
  const bool rightwards = outward.x >= 0.0f;
  const float besideX = rightwards ? point.x + gap : point.x - gap;
  const bool fitsBeside = rightwards ? besideX + size.x <= half.x : besideX - size.x >= -half.x;
  platform::Vec2 position;
  if (fitsBeside) {
    label.alignment = rightwards ? platform::TextAnchor::MiddleLeft : platform::TextAnchor::MiddleRight;
    rect->setPivot({rightwards ? 0.0f : 1.0f, 0.5f});
    position = {besideX, point.y};
  } else {
    const float upwards = outward.y >= 0.0f ? 1.0f : -1.0f;
    label.alignment = platform::TextAnchor::MiddleCenter;
    rect->setPivot({0.5f, 0.5f});
    position = {keep(point.x, -half.x + 0.5f * size.x, half.x - 0.5f * size.x),
                point.y + upwards * (gap + 0.5f * size.y)};
  }
  position.y = keep(position.y, -half.y + 0.5f * size.y, half.y - 0.5f * size.y);
  rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->setSizeDelta(size);
  rect->setAnchoredPosition(position);
}

void PathPreview::describe(nlohmann::json& out) const {
  out["shown"] = m_shown;
  // Counts no points while hidden, in agreement with path().
  out["points"] = m_shown ? m_predictor.predictedPath().points.size() : 0;
}

}  // namespace accretion
