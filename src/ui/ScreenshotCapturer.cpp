// The supersampling factor, for dumps.
#include "ui/ScreenshotCapturer.hpp"

#include <nlohmann/json.hpp>

namespace accretion {

void ScreenshotCapturer::describe(nlohmann::json& out) const { out["superSampling"] = superSampling; }

}  // namespace accretion
