// A sandbox as a save file holds it: the simulated state, the user's settings
// and how the sandbox was being looked at, with the save's own name and date.
#pragma once

#include "platform/math/Math.hpp"
#include "simulation/AutoCleanMode.hpp"
#include "simulation/SandboxSnapshot.hpp"

#include <cstdint>
#include <string>

namespace accretion {

struct SavedSandbox {
  struct Settings {
    int32_t maxObjects = 100;
    bool enableTrail = true;
    bool enableGrid = true;
    bool enableAutoclean = false;
    AutoCleanMode autocleanMode = AutoCleanMode::Smaller;
    bool enablePathPreview = true;
    float pathPreviewHorizon = 20.0f;  // seconds
    bool enableConservedReadout = false;
  };
  struct View {
    platform::Vec3 cameraPosition{0.0f};  // the top-down world camera
    float orthographicSize = 100.0f;
    bool orbitView = false;  // the three-dimensional view around the followed body
  };

  std::string name;     // as the user gave it, or the date
  std::string savedAt;  // UTC, ISO 8601 ("2026-12-24T07:50:02Z")
  SandboxSnapshot state;
  Settings settings;
  View view;
};

}  // namespace accretion
