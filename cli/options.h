// The converter's command line: what each option means, kept as one data table so that new options
// are one row each, and the settings they produce.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/platform_io.h"
#include "repair/plan.h"
#include "repair/stages.h"

namespace tarvisk::cli {

enum class CapitalizeRule { None, AfterPeriod, AfterSpace };

// How the converter reads its input (--from) and writes its result (--to).
enum class TextEncoding { Cp1251, Utf8 };

// One --table argument, applied in command-line order.
struct TableStep {
  std::string spec;            // the argument as typed (for messages and keyword matching)
  std::filesystem::path path;  // the same argument as a charset file name
};

// --learn BROKEN CORRECT: the same text as it arrived and as it should read.
struct LearnSamples {
  std::filesystem::path broken;
  std::filesystem::path correct;
};

struct Settings {
  std::vector<TableStep> tableSteps;
  std::optional<std::int32_t> width;  // nothing: not given, no wrapping
  std::optional<std::int32_t> splitLength;
  CapitalizeRule capitalize = CapitalizeRule::None;
  std::optional<std::filesystem::path> saveTable;
  std::optional<TextEncoding> from;  // --from; else Windows-1251, or the reading --table best chose
  std::optional<RepairPlan> plan;    // --plan, or what --table best chose; else --from says
  std::vector<LinePart> parts;       // --table best's repair of a text broken in parts, instead of `plan`
  std::optional<TextEncoding> to;    // --to, --utf8; else the encoding the input was read in
  bool utf8 = false;                 // the result is written as UTF-8: `to`, else `from`
  std::optional<std::filesystem::path> outputFile;
  std::optional<std::filesystem::path> outputDirectory;
  std::optional<std::int32_t> jobs;  // --jobs; nothing: one per processor
  std::vector<std::filesystem::path> inputs;  // empty: standard input
  bool help = false;
  bool version = false;                                   // --version
  bool list = false;                                      // --list
  bool guess = false;                                     // --guess, --check
  bool check = false;                                     // --check: the exit status answers
  bool tsv = false;                                       // --tsv: --guess's lines for scripts
  std::optional<LearnSamples> learn;                      // --learn
  std::optional<std::filesystem::path> charsetsDirectory;  // --charsets; else beside the program
};

// Why the command line cannot be used; the message is one line without the program name.
struct UsageError {
  std::string message;
};

// Settings from the arguments after the program name, or the first usage error found.
std::optional<Settings> ParseCommandLine(const std::vector<Argument>& arguments, UsageError& error);

// The plan that takes the input into Windows-1251: --plan, or the one step "utf8" for --from utf8.
inline RepairPlan RepairPlanOf(const Settings& settings) {
  if (settings.plan) return *settings.plan;
  if (settings.from == TextEncoding::Utf8) return RepairPlan{{Utf8Step()}};
  return {};
}

// The text of --help.
std::string HelpText();

}  // namespace tarvisk::cli
