// The save file of a sandbox: versioned JSON, written from a SavedSandbox and
// read back into one with every field checked. The format is described in
// docs/save-format.md; kSandboxFormatVersion is the version this build writes
// and the newest it reads.
//
// Reading is safe on any input: a file larger than kMaxSandboxFileBytes,
// nested deeper than the format ever is, not JSON, of a newer version, or with
// a field of the wrong type, out of its range (NaN and huge numbers included),
// too long, or referring to a body or tier that is not there, is refused with
// one message "file: field: problem" (or "file:line:column: problem" for a
// syntax error), and nothing of it is returned. Time and memory are bounded by
// the size limit.
#pragma once

#include "simulation/SavedSandbox.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace accretion {

inline constexpr int kSandboxFormatVersion = 1;
inline constexpr size_t kMaxSandboxFileBytes = size_t{4} << 20;
inline constexpr size_t kMaxSavedNameLength = 64;  // bytes, for the save's and each body's name

// What the reader checks references against.
struct SandboxFileLimits {
  size_t maxBodies = 250;  // the largest maximum the settings allow
  size_t tierCount = 0;    // the registry's tier list
};

std::string writeSandboxFile(const SavedSandbox& sandbox);
// `fileName` names the file in the message. On refusal returns nullopt and
// sets `error`.
std::optional<SavedSandbox> readSandboxFile(std::string_view text, const std::string& fileName,
                                            const SandboxFileLimits& limits, std::string& error);

}  // namespace accretion
