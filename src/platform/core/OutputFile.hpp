// Checking, before a run starts, that a file the run will write at its end
// can be written, so that a long run is not lost to a bad path.
#pragma once

#include <string>

namespace platform {

// Why `path` cannot take an output file ("no such directory", "is a
// directory", "not a regular file", "cannot write file"), or empty when it
// can. Nothing is created: a refused run leaves no file behind.
std::string outputFileProblem(const std::string& path);

}  // namespace platform
