// Showing a strip's arrows where it has more, and paging it.
#include "ui/StripScrollCue.hpp"

#include "platform/core/Describe.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"

#include <algorithm>

namespace accretion {

namespace {

// Positions this close to an end count as the end.
constexpr float kEndTolerance = 1e-3f;

void show(platform::SceneObject* arrow, bool shown) {
  if (arrow && arrow->activeSelf() != shown) arrow->setActive(shown);
}

}  // namespace

void StripScrollCue::page(int direction) {
  platform::ScrollRect* strip = scroll.get();
  platform::RectTransform* view = viewport.get();
  platform::RectTransform* content = strip ? strip->content.get() : nullptr;
  if (!content || !view) return;
  const float hidden = content->size().x - view->size().x;
  if (hidden <= 0.0f) return;
  const platform::Vec2 at = strip->normalizedPosition();
  const float step = kPage * view->size().x / hidden;
  strip->setNormalizedPosition({std::clamp(at.x + static_cast<float>(direction) * step, 0.0f, 1.0f), at.y});
}

void StripScrollCue::onAfterUpdate() {
  platform::ScrollRect* strip = scroll.get();
  platform::RectTransform* view = viewport.get();
  platform::RectTransform* content = strip ? strip->content.get() : nullptr;
  if (!content || !view) return;
  // Whether it overflows is judged against the strip's whole width, so giving
  // the arrows room never turns a strip that fits into one that does not.
  const platform::RectTransform* own = strip->gameObject().getComponent<platform::RectTransform>();
  if (!own) return;
  const bool overflows = content->size().x > own->size().x + kEndTolerance;
  const float at = strip->normalizedPosition().x;
  const bool moreBefore = overflows && at > kEndTolerance;
  const bool moreAfter = overflows && at < 1.0f - kEndTolerance;
  show(before.get(), moreBefore);
  show(after.get(), moreAfter);
  const float left = moreBefore ? width : 0.0f;
  const float right = moreAfter ? width : 0.0f;
  const platform::Vec2 size{-(left + right), 0.0f};
  const platform::Vec2 centre{(left - right) * 0.5f, 0.0f};
  if (view->sizeDelta() != size) view->setSizeDelta(size);
  if (view->anchoredPosition() != centre) view->setAnchoredPosition(centre);
}

void StripScrollCue::describe(nlohmann::json& out) const {
  const platform::SceneObject* first = before.get();
  const platform::SceneObject* last = after.get();
  out["before"] = first && first->activeSelf();
  out["after"] = last && last->activeSelf();
}

}  // namespace accretion
