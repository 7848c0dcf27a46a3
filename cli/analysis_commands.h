// The converter's commands that look at the text itself: which shipped table fixes it (--guess,
// --table best), and a table learned from a broken sample and its correct form (--learn).
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "cli/failure.h"
#include "cli/options.h"

namespace tarvisk::cli {

// --learn succeeded, but some bytes were read in several ways; the table was still written.
constexpr int kExitLearnConflicts = 3;

// The table spec that stands for the shipped table reading best on the input.
constexpr const char* kBestTableSpec = "best";

// The option rows of --guess [FILE], --learn BROKEN CORRECT and --charsets DIR.
std::string ApplyGuess(Settings& settings, std::span<const Argument> values);
std::string ApplyLearn(Settings& settings, std::span<const Argument> values);
std::string ApplyCharsets(Settings& settings, std::span<const Argument> values);

// Why --guess or --learn cannot run with the other options given; empty when they can.
std::string CheckAnalysisCombination(const Settings& settings);

// Where the shipped tables are: --charsets DIR, or the folder "charsets" beside the program.
std::filesystem::path ShippedCharsetsDirectory(const Settings& settings);

// --guess: ranks the plain table and every shipped one on a sample of the input and prints the best
// three with their score and the start of the input as each would make it. Returns the exit code.
int RunGuess(const Settings& settings);

// --learn BROKEN CORRECT -o FILE. Returns the exit code.
int RunLearn(const Settings& settings);

// Standard input, copied to a temporary file so that --table best can read it twice (once to choose,
// once to convert); the file is removed again when this object goes.
class SpooledStandardInput {
 public:
  SpooledStandardInput() = default;
  ~SpooledStandardInput();
  SpooledStandardInput(const SpooledStandardInput&) = delete;
  SpooledStandardInput& operator=(const SpooledStandardInput&) = delete;

  // Copies standard input; nothing on success, otherwise the failure.
  std::optional<Failure> Spool();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Resolves the --table steps that stand for shipped tables: a bare name that is no file here but is a
// table in the shipped folder ("koi8r-shown-as-cp1251", with or without ".charset") loads that table,
// and "best" becomes the shipped table (or none) that reads best on the inputs, named on standard
// error. For "best", standard input is first spooled into `spooled`, and the settings then read it
// from there.
std::optional<Failure> ResolveShippedTables(Settings& settings, SpooledStandardInput& spooled);

}  // namespace tarvisk::cli
