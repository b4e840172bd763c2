// The state dump: a JSON picture of a run for tests and tooling. It holds the
// frame, the clock, the screen and every object of the loaded scene (name,
// path, layer, active flag, world placement) with each component's type,
// enabled flag and the fields that component chooses to describe.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace platform {

class Application;

nlohmann::ordered_json dumpState(const Application& app);
// Writes the dump to `path`; on failure returns false with `error` set.
bool writeDump(const Application& app, const std::string& path, std::string& error);

}  // namespace platform
