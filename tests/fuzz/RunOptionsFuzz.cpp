// Fuzz target: the command line, as arguments separated by NUL bytes.
#include "fuzz/FuzzTarget.hpp"

#include "platform/RunOptions.hpp"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// Splits the input into arguments, parses them, and aborts when the outcome breaks the parser's
// promises.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  // With <= an empty input still gives one empty argument, and so does a trailing NUL.
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\0', start), text.size());
    args.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::string error;
  const auto options = platform::parseRunOptions(args, error);
  if (!options && error.empty()) std::abort();  // every refusal says why
  // The negated test also catches a NaN step.
  if (options && (options->size.x < 1 || options->size.y < 1 || !(options->dt > 0.0))) std::abort();
  return 0;
}
