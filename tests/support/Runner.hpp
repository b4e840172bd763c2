// Runs the `accretion` executable for end-to-end tests and collects what it
// printed, its exit status and the files it wrote.
#pragma once

#include "support/ScratchDir.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Runs the built binary with `args` (each passed as one argument).
RunResult runAccretion(const std::vector<std::string>& args);
// A fresh directory under the system's temporary folder for one test, removed
// when the test process ends unless a test failed.
std::string makeTempDir(const std::string& name);
// Every line of a JSON-lines file, parsed.
std::vector<nlohmann::json> readJsonLines(const std::string& path);

}  // namespace testing_support
