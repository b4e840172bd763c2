// The saves folder: atomic writes, listing and checked reads.
#include "simulation/SaveStore.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace accretion {

namespace fs = std::filesystem;

namespace {

// Stores saves as JSON files in one folder and reads them back under a size limit. write puts the
// text into a hidden temporary file beside the target, flushes it and renames it into place, so
// readers find the old file or the new one but no half-written one. list passes its candidates
// through the same read that opening a file uses, so a file that would be refused is not offered.
// Failures return nullopt with the reason in error, which list ignores.
constexpr size_t kMaxFileNameStem = 48;

// The whole file when it is a regular file of at most `limit` bytes.
std::optional<std::string> readSmallFile(const std::string& path, size_t limit, std::string& error) {
  std::error_code code;
  if (!fs::is_regular_file(path, code)) {
    error = path + ": not a readable file";
    return std::nullopt;
  }
  const auto size = fs::file_size(path, code);
  // Checked before the buffer is allocated, so an oversized file costs no memory. The shift turns
  // bytes into whole megabytes: 8388608 >> 20 is 8.
  if (code || size > limit) {
    error = path + ": larger than " + std::to_string(limit >> 20) + " MB";
    return std::nullopt;
  }
  std::ifstream stream(path, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  // A read that ends short counts as a failure, so a file that shrank since its size was taken is
  // refused.
  if (!stream.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    error = path + ": cannot read file";
    return std::nullopt;
  }
  return text;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the data: if 4096 of 10000 bytes go through, the next round
    // starts at offset 4096.
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    // Interrupted by a signal before anything was written, so the same piece is tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

std::string SaveStore::defaultDirectory() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome) return std::string(dataHome) + "/accretion/saves";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/accretion/saves";
  // Empty means there is no folder: write reports it as an error and list returns nothing.
  return {};
}

std::string SaveStore::fileNameFor(const std::string& name, const std::string& fallback) {
  std::string stem;
  for (char c : name) {
    if (stem.size() == kMaxFileNameStem) break;
    // Judged byte by byte, so a letter of two UTF-8 bytes becomes two underscores. "Mars & Io"
    // gives "Mars___Io", and a slash or dot cannot get into the stem.
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    stem.push_back(plain ? c : '_');
  }
  if (stem.find_first_not_of('_') == std::string::npos) stem = fallback;
  return stem + ".json";
}

std::optional<std::string> SaveStore::write(const std::string& fileName, const std::string& text,
                                            std::string& error) const {
  const std::string path = (fs::path(m_directory) / fileName).string();
  if (m_directory.empty()) {
    error = fileName + ": no folder for saves (neither XDG_DATA_HOME nor HOME is set)";
    return std::nullopt;
  }
  std::error_code code;
  fs::create_directories(m_directory, code);
  if (code) {
    error = m_directory + ": cannot make the folder (" + code.message() + ")";
    return std::nullopt;
  }
  // Same folder, so the rename stays on one file system and is atomic.
  const std::string temporary = (fs::path(m_directory) / ("." + fileName + ".tmp")).string();
  // Truncating lets a temporary file left by an interrupted write be reused.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = path + ": cannot write (" + std::strerror(errno) + ")";
    return std::nullopt;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the final name
  // on incomplete content.
  const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
  // Kept because close may change errno before the message is built; if only the rename fails,
  // errno itself is the right one.
  const int savedErrno = errno;
  ::close(fd);
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + ": cannot write (" + std::strerror(written ? errno : savedErrno) + ")";
    ::unlink(temporary.c_str());
    return std::nullopt;
  }
  return path;
}

std::vector<SaveEntry> SaveStore::list(const SandboxFileLimits& limits) const {
  std::vector<SaveEntry> entries;
  std::error_code code;
  if (m_directory.empty() || !fs::is_directory(m_directory, code)) return entries;
  // Looking at a bounded number of files keeps a folder full of junk from
  // stalling the menu.
  size_t looked = 0;
  for (fs::directory_iterator it(m_directory, code), end; !code && it != end && looked < kMaxListed * 4;
       it.increment(code)) {
    const fs::path file = it->path();
    if (file.extension() != ".json" || file.filename().string().starts_with(".")) continue;
    // Only visible .json files count towards the limit, whether or not they turn out to be
    // readable saves.
    ++looked;
    std::string ignored;
    const std::optional<SavedSandbox> save = read(file.string(), limits, ignored);
    if (!save) continue;
    entries.push_back({file.string(), save->name, save->savedAt, save->state.bodies.size()});
  }
  std::sort(entries.begin(), entries.end(), [](const SaveEntry& a, const SaveEntry& b) {
    // Newest first by comparing the date texts, which works because utcTimestamp writes them at
    // fixed width; equal dates go by name.
    return a.savedAt != b.savedAt ? a.savedAt > b.savedAt : a.name < b.name;
  });
  // Cut only after sorting, so that the newest of the files looked at are the ones kept.
  if (entries.size() > kMaxListed) entries.resize(kMaxListed);
  return entries;
}

std::optional<SavedSandbox> SaveStore::read(const std::string& path, const SandboxFileLimits& limits,
                                            std::string& error) {
  const std::optional<std::string> text = readSmallFile(path, kMaxSandboxFileBytes, error);
  if (!text) return std::nullopt;
  return readSandboxFile(*text, path, limits, error);
}

}  // namespace accretion
