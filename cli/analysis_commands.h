// The converter's commands that look at the text itself: which shipped table fixes it (--guess,
// --table best), and a table learned from a broken sample and its correct form (--learn).
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "cli/failure.h"
#include "cli/held_streams.h"
#include "cli/options.h"
#include "table/substitution_table.h"

namespace tarvisk::cli {

// The most read from each of --learn's two texts.
constexpr std::size_t kLearnFileLimit = 64u << 20;

// --learn succeeded, but some bytes were read in several ways; the table was still written.
constexpr int kExitLearnConflicts = 3;

// The table spec that stands for the shipped table reading best on the input.
constexpr const char* kBestTableSpec = "best";

// The option rows of --guess [FILE], --check, --tsv, --learn BROKEN CORRECT and --charsets DIR.
std::string ApplyGuess(Settings& settings, std::span<const Argument> values);
std::string ApplyCheck(Settings& settings, std::span<const Argument> values);
std::string ApplyTsv(Settings& settings, std::span<const Argument> values);
std::string ApplyLearn(Settings& settings, std::span<const Argument> values);
std::string ApplyCharsets(Settings& settings, std::span<const Argument> values);

// Why --guess or --learn cannot run with the other options given; empty when they can.
std::string CheckAnalysisCombination(const Settings& settings);

// Where the shipped tables are: --charsets DIR, or the folder "charsets" beside the program, or
// share/tarvisk/charsets of an installation.
std::filesystem::path ShippedCharsetsDirectory(const Settings& settings);

// --guess and --check: ranks the plain table and every shipped one on a sample of each input; for one
// input prints the best three with their score and the start of the input as each would make it, for
// several (or with --check, --tsv) one line each. Returns the exit code.
int RunGuess(const Settings& settings);

// --learn BROKEN CORRECT -o FILE. Returns the exit code.
int RunLearn(const Settings& settings);

// Resolves the --table steps that stand for shipped tables: a bare name that is no file here but is a
// table in the shipped folder ("koi8r-shown-as-cp1251", with or without ".charset") loads that table,
// and "best" becomes the shipped table (or none) that reads best on the inputs, named on standard
// error. An input that can be read only once (standard input, a pipe) is judged on its start alone,
// read ahead into `held`, from where the conversion takes it.
std::optional<Failure> ResolveShippedTables(Settings& settings, HeldStreams& held);

// The tables of the repair plan's table steps, in order, each loaded as --table NAME loads one (a
// shipped table's name, a .charset file, a preset).
std::optional<Failure> LoadRepairTables(const Settings& settings, std::vector<SubstitutionTable>& tables);

}  // namespace tarvisk::cli
