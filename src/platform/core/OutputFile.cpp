// Output paths checked by their kind and permissions, without opening them.
#include "platform/core/OutputFile.hpp"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace platform {

std::string outputFileProblem(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const fs::file_status status = fs::status(path, ignored);
  if (fs::exists(status)) {
    if (fs::is_directory(status)) return "is a directory";
    // A FIFO blocks the writer until someone reads it; a device is no file to keep.
    if (!fs::is_regular_file(status)) return "not a regular file";
    return ::access(path.c_str(), W_OK) == 0 ? "" : "cannot write file";
  }
  fs::path parent = fs::path(path).parent_path();
  if (parent.empty()) parent = ".";
  if (!fs::is_directory(parent, ignored)) return "no such directory";
  return ::access(parent.c_str(), W_OK | X_OK) == 0 ? "" : "cannot write file";
}

}  // namespace platform
