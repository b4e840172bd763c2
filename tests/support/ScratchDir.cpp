// Scratch directories under the system's temporary folder, and file contents.
#include "support/ScratchDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace testing_support {

// Reads and writes whole files in binary mode, so bytes pass unchanged, and ties a directory to
// the life of a ScratchDir object. The constructor clears leftovers under the same name before
// creating it.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, std::string_view text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

ScratchDir::ScratchDir() {
  // Null when no test is running, for instance in static set-up; the name then says "no-test".
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string owner = test ? std::string(test->test_suite_name()) + "-" + test->name() : "no-test";
  m_path = std::filesystem::temp_directory_path() / ("accretion-" + owner + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(m_path);
  std::filesystem::create_directories(m_path);
}

ScratchDir::~ScratchDir() {
  // The overload with an error code does not throw on a failed removal, which in a destructor
  // would end the process.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

void ScratchDir::write(const std::string& relative, std::string_view text) const {
  std::filesystem::create_directories((m_path / relative).parent_path());
  writeFile(file(relative), text);
}

}  // namespace testing_support
