// Fuzz target: the input-script parser, on any text.
#include "fuzz/FuzzTarget.hpp"

#include "platform/Script.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = platform::parseScript(text, "fuzz.txt", error);
  // A refusal names the file and line; an accepted script holds only what the
  // player can run without overflowing a count.
  if (!script && !error.starts_with("fuzz.txt:")) std::abort();
  if (script) {
    for (const auto& command : script->commands) {
      for (float number : command.numbers) {
        if (!(number >= -1e6f && number <= 1e7f)) std::abort();
      }
    }
  }
  return 0;
}
