// Process helpers for end-to-end tests.
#include "support/Runner.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#ifndef ACCRETION_BINARY
// Runs the executable through the shell and collects its output and exit status, and prepares
// directories and reads JSON lines for the tests. This name is used when the build defines none;
// having no slash, it is looked up on the PATH.
#define ACCRETION_BINARY "accretion"
#endif

namespace testing_support {

namespace {

std::string shellQuote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) {
    if (c == '\'') {
      // Closes the quoted text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// The directories made for the tests of this process, removed when it ends
// (each test runs in a process of its own) unless a test failed: what the runs
// wrote is then kept to be looked at.
class MadeDirectories {
 public:
  ~MadeDirectories() {
    const ::testing::UnitTest* tests = ::testing::UnitTest::GetInstance();
    if (tests && tests->Failed()) return;
    std::error_code ignored;
    for (const auto& dir : m_dirs) std::filesystem::remove_all(dir, ignored);
  }
  void add(const std::filesystem::path& dir) { m_dirs.push_back(dir); }

 private:
  std::vector<std::filesystem::path> m_dirs;
};

MadeDirectories& madeDirectories() {
  static MadeDirectories dirs;
  return dirs;
}

}  // namespace

RunResult runAccretion(const std::vector<std::string>& args) {
  std::string command = shellQuote(ACCRETION_BINARY);
  for (const auto& arg : args) {
    command += ' ';
    command += shellQuote(arg);
  }
  // Left unquoted so that the shell acts on it; popen alone would capture only standard output.
  command += " 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t read = 0;
  while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.output.append(buffer, read);
  const int status = pclose(pipe);
  // An end other than a normal exit gives -1, like a pipe that could not be opened.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string makeTempDir(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("accretion-test-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  madeDirectories().add(dir);
  return dir.string();
}

std::vector<nlohmann::json> readJsonLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

}  // namespace testing_support
