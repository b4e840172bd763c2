// Measuring and showing the conserved quantities.
#include "ui/ConservedReadout.hpp"

#include "foundation/EventManager.hpp"
#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SceneSettings.hpp"

#include <cmath>
#include <cstdio>

namespace accretion {

namespace {

// "+1.23 ppm", or a dash when the drift has no scale to be measured against.
void driftText(char* out, size_t size, double ppm) {
  if (std::isfinite(ppm)) {
    std::snprintf(out, size, "%+.3g ppm", ppm);
  } else {
    std::snprintf(out, size, "-");
  }
}

}  // namespace

void ConservedReadout::onStart() {
  EventManager::OnUpdateCounter.add(*this, &ConservedReadout::HandleOnChange);
  EventManager::OnFusedObjects.add(*this, &ConservedReadout::HandleOnChange);
  show(false);
}

void ConservedReadout::onDestroy() {
  EventManager::OnUpdateCounter.remove(*this, &ConservedReadout::HandleOnChange);
  EventManager::OnFusedObjects.remove(*this, &ConservedReadout::HandleOnChange);
}

void ConservedReadout::HandleOnChange(const EventArgs*) { m_quantities.rebase(); }

void ConservedReadout::onAfterUpdate() {
  const SceneSettings* settings = SceneSettings::Instance();
  const GravityManager* registry = GravityManager::Instance();
  const bool wanted = settings && settings->enableConservedReadout && registry;
  if (wanted != m_shown) show(wanted);
  if (!wanted) return;
  m_sinceRefresh += app().time().unscaledDeltaTime();
  if (m_sinceRefresh < refreshSeconds && !m_quantities.rebasePending()) return;
  m_sinceRefresh = 0.0f;
  if (m_quantities.rebasePending()) m_baselineTime = app().time().time();
  m_quantities.measure(*registry);
  publish();
}

void ConservedReadout::show(bool shown) {
  m_shown = shown;
  if (platform::SceneObject* object = panel.get()) object->setActive(shown);
  // Shown again, the drift starts from then: what happened while hidden was not watched.
  if (shown) {
    m_quantities.rebase();
    m_sinceRefresh = refreshSeconds;
  }
}

void ConservedReadout::publish() {
  platform::Text* text = values.get();
  if (!text) return;
  const ConservedTotals& now = m_quantities.current();
  char momentumDrift[32];
  char energyDrift[32];
  driftText(momentumDrift, sizeof momentumDrift, m_quantities.momentumDriftPpm());
  driftText(energyDrift, sizeof energyDrift, m_quantities.energyDriftPpm());
  char lines[160];
  std::snprintf(lines, sizeof lines, "%.6g\n%s\n%.6g\n%s", glm::length(now.momentum), momentumDrift, now.energy(),
                energyDrift);
  text->setText(lines);
}

void ConservedReadout::describe(nlohmann::json& out) const {
  out["shown"] = m_shown;
  if (!m_shown) return;
  const ConservedTotals& now = m_quantities.current();
  out["bodies"] = now.bodies;
  out["momentum"] = {now.momentum.x, now.momentum.y, now.momentum.z};
  out["energy"] = now.energy();
  out["kinetic"] = now.kinetic;
  out["potential"] = now.potential;
  const auto finite = [](double v) { return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr); };
  out["momentumDriftPpm"] = finite(m_quantities.momentumDriftPpm());
  out["energyDriftPpm"] = finite(m_quantities.energyDriftPpm());
  out["driftSince"] = m_baselineTime;  // game time of the last change (or of showing)
}

}  // namespace accretion
