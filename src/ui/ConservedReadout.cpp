// Measuring and showing the conserved quantities.
#include "ui/ConservedReadout.hpp"

#include "foundation/EventManager.hpp"
#include "platform/Application.hpp"
#include "platform/core/Describe.hpp"
#include "simulation/GravityManager.hpp"
#include "simulation/SceneSettings.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Six significant digits; from 10^4 up to 10^15 as a whole number in groups
// of three ("-3 163 390"), which reads at a glance where "-3.16339e+06" does not.
void totalText(char* out, size_t size, double value) {
  char digits[48];
  std::snprintf(digits, sizeof digits, "%.6g", value);
  // Reading the rounded text back makes the range test and the grouping agree with the six digits
  // shown: 9999.996 becomes 10000 and prints as "10 000".
  const double rounded = std::strtod(digits, nullptr);
  // Written as a negation so that NaN, which fails both comparisons, also takes the plain branch.
  if (!(std::fabs(rounded) >= 1e4 && std::fabs(rounded) < 1e15)) {
    std::snprintf(out, size, "%s", digits);
    return;
  }
  // The sign is dropped here and written separately, so that the count covers digits only.
  std::snprintf(digits, sizeof digits, "%.0f", std::fabs(rounded));
  const size_t count = std::strlen(digits);
  size_t at = 0;
  if (rounded < 0.0 && at + 1 < size) out[at++] = '-';
  for (size_t i = 0; i < count && at + 1 < size; ++i) {
    // A space goes in where the digits still to come are a multiple of three: 3163390 has seven,
    // so before the second and the fifth. The bound leaves room for the digit and the terminator.
    if (i > 0 && (count - i) % 3 == 0 && at + 2 < size) out[at++] = ' ';
    out[at++] = digits[i];
  }
  out[at] = '\0';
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

// Only asks for a new baseline; onAfterUpdate measures it, so several events in one frame cost one
// measurement.
void ConservedReadout::HandleOnChange(const EventArgs*) { m_quantities.rebase(); }

void ConservedReadout::onAfterUpdate() {
  const SceneSettings* settings = SceneSettings::Instance();
  const GravityManager* registry = GravityManager::Instance();
  const bool wanted = settings && settings->enableConservedReadout && registry;
  // Called on a change only: show(true) restarts the drift, so calling it every frame would keep
  // the drift from ever building up.
  if (wanted != m_shown) show(wanted);
  if (!wanted) return;
  // Unscaled time keeps the refresh rate the same when the simulation is paused or fast-forwarded.
  m_sinceRefresh += app().time().unscaledDeltaTime();
  if (m_sinceRefresh < refreshSeconds && !m_quantities.rebasePending()) return;
  m_sinceRefresh = 0.0f;
  // The pending request is checked before measuring, as it marks this measurement as the new
  // baseline rather than an ordinary refresh.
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
    // A full interval makes the wait in onAfterUpdate pass at once, so the panel gets its numbers
    // in the frame it appears.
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
  char momentum[32];
  char energy[32];
  // Momentum is shown as a magnitude and so has no sign, while energy may be negative.
  totalText(momentum, sizeof momentum, glm::length(now.momentum));
  totalText(energy, sizeof energy, now.energy());
  // Four texts of at most 31 characters, three line breaks and the terminator need 128 bytes at
  // most.
  char lines[160];
  std::snprintf(lines, sizeof lines, "%s\n%s\n%s\n%s", momentum, momentumDrift, energy, energyDrift);
  text->setText(lines);
}

void ConservedReadout::describe(nlohmann::json& out) const {
  out["shown"] = m_shown;
  // Nothing is measured while hidden, so the totals would be out of date and are left out.
  if (!m_shown) return;
  const ConservedTotals& now = m_quantities.current();
  out["bodies"] = now.bodies;
  out["momentum"] = {now.momentum.x, now.momentum.y, now.momentum.z};
  out["energy"] = now.energy();
  out["kinetic"] = now.kinetic;
  out["potential"] = now.potential;
  // JSON cannot express infinity or NaN; a drift the panel shows as a dash is written as null.
  const auto finite = [](double v) { return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr); };
  out["momentumDriftPpm"] = finite(m_quantities.momentumDriftPpm());
  out["energyDriftPpm"] = finite(m_quantities.energyDriftPpm());
  out["driftSince"] = m_baselineTime;  // game time of the last change (or of showing)
}

}  // namespace accretion
