// Start and quit reports.
#include "ui/AnalyticsIntegration.hpp"

#include "platform/Application.hpp"

#include <nlohmann/json.hpp>

namespace accretion {

// Turns two lifecycle callbacks into named custom events on the application's analytics; the flag
// itself goes no further than describe.
void AnalyticsIntegration::onStart() { app().analytics().customEvent("StartApp"); }

void AnalyticsIntegration::onApplicationQuit() { app().analytics().customEvent("QuitApp"); }

void AnalyticsIntegration::describe(nlohmann::json& out) const { out["enableAnalytics"] = enableAnalytics; }

}  // namespace accretion
