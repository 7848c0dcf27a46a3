#include "cli/report.h"

#include <algorithm>

#include "cli/platform_io.h"

namespace tarvisk::cli {

bool IsStandardInput(const std::filesystem::path& input) { return input == "-"; }

std::string Quoted(const std::filesystem::path& name) { return Message("'", DisplayName(name), "'"); }

std::string InputName(const std::filesystem::path& input) {
  return IsStandardInput(input) ? "standard input" : Quoted(input);
}

std::string OutputName(const std::filesystem::path& output) {
  return IsStandardInput(output) ? "standard output" : Quoted(output);
}

// A message quotes what the user typed, which may hold line ends: it stays one line all the same.
int Report(const Failure& failure) {
  std::string line = failure.message;
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  WriteErrorLine(Message("tarvisk-cli: ", line));
  return failure.exitCode;
}

}  // namespace tarvisk::cli
