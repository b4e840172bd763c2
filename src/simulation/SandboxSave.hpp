// Saving the running sandbox to the saves folder and opening a saved one in
// its place: the simulated state with the user's settings, the world
// camera's place and zoom and the view (top-down or orbiting), reported to
// analytics as "SaveSandbox" and "OpenSandbox" with the body count.
#pragma once

#include "simulation/SaveStore.hpp"

#include <optional>
#include <string>

namespace accretion {

class GravityManager;

// What this scene's files are checked against (its tier list, the settings' maximum).
SandboxFileLimits sandboxFileLimits(const GravityManager& registry);
// The sandbox as it stands, named `name` and dated `savedAt`.
SavedSandbox gatherSandbox(const GravityManager& registry, std::string name, std::string savedAt);
// Writes the sandbox to `store` under `name` (the date when empty). Returns
// the file's path, or nullopt with `error` set and the log told.
std::optional<std::string> saveSandbox(const GravityManager& registry, const SaveStore& store, const std::string& name,
                                       std::string& error);
// Replaces the running sandbox by `saved`; the history of the old one is forgotten.
void openSandbox(GravityManager& registry, const SavedSandbox& saved);
// Reads `path` and opens it; a refused file changes nothing and is logged.
bool openSandboxFile(GravityManager& registry, const std::string& path, std::string& error);
// Now in UTC, ISO 8601 to the second.
std::string utcTimestamp();

}  // namespace accretion
