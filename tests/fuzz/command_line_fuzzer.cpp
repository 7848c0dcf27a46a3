// Feeds arbitrary argument lists (the input cut at NUL bytes) to the converter's command-line
// parser: it either gives settings or a message saying why not, and never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/options.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<tarvisk::cli::Argument> arguments;
  std::string word;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == 0) {
      arguments.push_back({word, std::filesystem::path(word)});
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  tarvisk::cli::UsageError error;
  const auto settings = tarvisk::cli::ParseCommandLine(arguments, error);
  if (settings) {
    // --help, --version and --list end the parse and win over whatever came before them, as with other
    // command-line tools.
    const bool endsTheParse = settings->help || settings->version || settings->list;
    Check(endsTheParse || !(settings->outputFile && settings->outputDirectory));
  } else {
    Check(!error.message.empty());  // (it may quote a line end the user typed; the report keeps one line)
  }
  return 0;
}
