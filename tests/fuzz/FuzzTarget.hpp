// The one entry point of a fuzz target. Built with -fsanitize=fuzzer, libFuzzer
// drives it; in every other build Replay.cpp calls it once per corpus file.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
