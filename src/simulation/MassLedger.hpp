// The bodies' total mass, accounted as it changes: what creation puts in, what
// deletion takes out (by the user, a clear or the clean-up), and what mergers
// above the mass cap lose. Otherwise mass only moves from body to body, so the
// live bodies weigh `balance()` up to the float rounding of the mergers' sums,
// which `rounding` bounds. Bodies that weigh anything else were made or lost
// somewhere, which the long random-input runs check.
#pragma once

namespace accretion {

struct MassLedger {
  double in = 0.0;
  double out = 0.0;
  double capped = 0.0;
  double rounding = 0.0;

  double balance() const { return in - out - capped; }
  // Two bodies of these masses became one of `kept`, at most `cap`.
  void merged(float massA, float massB, float kept, float cap);
};

}  // namespace accretion
