// The state dump: a JSON picture of a run for tests and tooling. It holds the
// frame, the clock, the screen and every object of the loaded scene (name,
// path, layer, active flag, world placement) with each component's type,
// enabled flag and the fields that component chooses to describe. A run
// that draws adds the drawing cost of its last counted frame.
//
// Asked for it, the dump also holds the frame profile: the wall time of each
// phase of the last frame and the mean over the run's frames. Wall times
// differ from run to run, so a dump without them is the same, byte for byte,
// for every run of the same seed and script.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace platform {

class Application;

struct DumpOptions {
  bool frameProfile = false;
};

nlohmann::ordered_json dumpState(const Application& app, DumpOptions options = {});
// Writes the dump to `path`; on failure returns false with `error` set.
bool writeDump(const Application& app, const std::string& path, std::string& error, DumpOptions options = {});

}  // namespace platform
