// Files of a test: a fresh directory named after the test and the process,
// removed with everything in it when the test ends, and whole-file reads and
// writes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// The bytes of a file as they are; empty when it cannot be read.
std::string readFile(const std::string& path);
// Replaces the file's content by `text`.
void writeFile(const std::string& path, std::string_view text);

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  // The path of `relative` inside the directory (nothing is created).
  std::string file(const std::string& relative) const { return (m_path / relative).string(); }
  // Writes `text` to `relative`, making the folders on the way.
  void write(const std::string& relative, std::string_view text) const;

 private:
  std::filesystem::path m_path;
};

}  // namespace testing_support
