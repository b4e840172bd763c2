// The folder of the user's saves: $XDG_DATA_HOME/accretion/saves, else
// ~/.local/share/accretion/saves. Writes are atomic: the text goes to a
// temporary file in the same folder, is flushed to disk, and only then takes
// the save's name by a rename, so a crash mid-save leaves the old save (or
// none) and never half a file.
#pragma once

#include "simulation/SandboxFile.hpp"

#include <optional>
#include <string>
#include <vector>

namespace accretion {

// One readable save of the folder, as the Open list shows it.
struct SaveEntry {
  std::string path;
  std::string name;
  std::string savedAt;
  size_t bodyCount = 0;
};

class SaveStore {
 public:
  static constexpr size_t kMaxListed = 200;

  explicit SaveStore(std::string directory) : m_directory(std::move(directory)) {}
  // The default folder; "" when neither XDG_DATA_HOME nor HOME is set.
  static std::string defaultDirectory();
  const std::string& directory() const { return m_directory; }

  // The file name a save of that name gets: letters, digits, '-' and '_'
  // kept, other characters as '_', at most 48 of them, ".json" added;
  // `fallback` (the date) when nothing is left.
  static std::string fileNameFor(const std::string& name, const std::string& fallback);
  // Writes `text` as `fileName` in the folder (made when missing). On failure
  // returns nullopt with `error` naming the file; the old save stays.
  std::optional<std::string> write(const std::string& fileName, const std::string& text, std::string& error) const;
  // The saves that read correctly, newest first (by their date, then name),
  // at most kMaxListed; files that do not read are left out.
  std::vector<SaveEntry> list(const SandboxFileLimits& limits) const;

  // Reads a save file from anywhere: at most kMaxSandboxFileBytes, a regular
  // file. On failure returns nullopt with `error` naming the file.
  static std::optional<SavedSandbox> read(const std::string& path, const SandboxFileLimits& limits, std::string& error);

 private:
  std::string m_directory;
};

}  // namespace accretion
