// The converter's course: read the command line, build the table, check that no result would land
// on an input, then convert every input.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <new>
#include <system_error>

#include "cli/analysis_commands.h"
#include "cli/convert.h"
#include "cli/failure.h"
#include "cli/held_streams.h"
#include "cli/listing.h"
#include "cli/options.h"
#include "cli/output_file.h"
#include "cli/platform_io.h"
#include "cli/report.h"
#include "cli/table_spec.h"
#include "table/charset_file.h"

namespace tarvisk::cli {
namespace {

using std::filesystem::path;

// One result per input file inside `directory`, under the input's own file name.
path ResultInDirectory(const path& directory, const path& input) {
  return directory / input.filename();
}

// Every file the run would write, with what it is, for the checks below.
struct PlannedOutput {
  path name;  // "-": standard output
  std::string role;
};

std::vector<PlannedOutput> PlannedOutputs(const Settings& settings) {
  std::vector<PlannedOutput> outputs;
  if (settings.saveTable) outputs.push_back({*settings.saveTable, "--save-table"});
  if (settings.outputFile) outputs.push_back({*settings.outputFile, "--output"});
  if (settings.outputDirectory) {
    for (const path& input : settings.inputs) {
      outputs.push_back({ResultInDirectory(*settings.outputDirectory, input), "--out-dir"});
    }
  }
  if (!settings.outputFile && !settings.outputDirectory) outputs.push_back({"-", "the result"});
  return outputs;
}

// The files a run reads, by identity, so that each planned output is checked in one look-up: a
// thousand inputs cost a thousand look-ups, not a million comparisons.
struct ReadFiles {
  std::map<FileIdentity, path> inputs;
  std::map<FileIdentity, path> charsetFiles;
};

ReadFiles FilesRead(const Settings& settings) {
  ReadFiles files;
  for (const path& input : settings.inputs) {
    if (IsStandardInput(input)) continue;
    if (const auto identity = IdentityOf(input)) files.inputs.emplace(*identity, input);
  }
  for (const TableStep& step : settings.tableSteps) {
    if (!ReadsCharsetFile(step)) continue;
    if (const auto identity = IdentityOf(step.path)) files.charsetFiles.emplace(*identity, step.path);
  }
  return files;
}

// The folder for --out-dir: there already, or to be made inside a folder that is.
std::optional<Failure> CheckOutputDirectory(const path& directory) {
  std::error_code error;
  if (std::filesystem::is_directory(directory, error)) return std::nullopt;
  if (std::filesystem::exists(directory, error)) {
    return Failure{kExitInputOutput, Message("output folder ", Quoted(directory), " is no folder")};
  }
  const path parent = directory.lexically_normal().parent_path();
  if (!parent.empty() && !std::filesystem::is_directory(parent, error)) {
    return Failure{kExitInputOutput, Message("output folder ", Quoted(directory), " cannot be made: ",
                                             Quoted(parent), " does not exist or is no folder")};
  }
  return std::nullopt;
}

// A result that would replace an input, or two results on one name, lose data: refuse the run. A
// converted text written over a table it was converted with loses that table; saving the table itself
// over its own file is left to the user: that is how a table is edited in place.
std::optional<Failure> CheckOutputs(const Settings& settings) {
  const ReadFiles read = FilesRead(settings);
  std::map<path, const PlannedOutput*> names;
  std::map<FileIdentity, const PlannedOutput*> files;
  const std::vector<PlannedOutput> outputs = PlannedOutputs(settings);
  for (const PlannedOutput& output : outputs) {
    const std::optional<FileIdentity> identity =
        IsStandardInput(output.name) ? std::nullopt : IdentityOf(output.name);
    if (identity) {
      if (const auto input = read.inputs.find(*identity); input != read.inputs.end()) {
        return Failure{kExitUsage, Message(output.role, " would overwrite the input ", Quoted(input->second))};
      }
    }
    const PlannedOutput* earlier = nullptr;
    if (const auto [at, added] = names.emplace(output.name.lexically_normal(), &output); !added) earlier = at->second;
    if (identity && earlier == nullptr) {
      if (const auto [at, added] = files.emplace(*identity, &output); !added) earlier = at->second;
    }
    if (earlier != nullptr) {
      return Failure{kExitUsage,
                     Message(earlier->role, " and ", output.role, " would both write ", OutputName(output.name))};
    }
    if (identity && output.role != "--save-table") {
      if (const auto table = read.charsetFiles.find(*identity); table != read.charsetFiles.end()) {
        return Failure{kExitUsage,
                       Message(output.role, " would overwrite the charset file ", Quoted(table->second))};
      }
    }
  }
  if (settings.outputDirectory) return CheckOutputDirectory(*settings.outputDirectory);
  return std::nullopt;
}

// Made when missing, as long as the folder it goes in exists: a mistyped path makes no tree of folders.
std::optional<Failure> MakeOutputDirectory(const path& directory) {
  std::error_code error;
  if (std::filesystem::is_directory(directory, error)) return std::nullopt;
  if (std::filesystem::create_directory(directory, error) || std::filesystem::is_directory(directory)) {
    return std::nullopt;
  }
  return Failure{kExitInputOutput, Message("cannot make the output folder ", Quoted(directory), ": ", error.message())};
}

std::optional<Failure> SaveTable(const SubstitutionTable& table, const path& name) {
  if (const auto reason = WriteWholeOutput(name, WriteCharsetFile(table))) {
    return Failure{kExitInputOutput, Message("cannot write ", OutputName(name), ": ", *reason)};
  }
  return std::nullopt;
}

// Converts one input into an open output; `outputName` only names it in messages. An input whose
// start was read ahead (to choose a table) is converted from that start on. `outputFailed` says that
// the failure was in writing, which ends the output.
std::optional<Failure> ConvertInput(const ConversionPlan& plan, const path& input, HeldStreams& held,
                                    std::FILE* out, const std::string& outputName, bool& outputFailed) {
  HeldStream* ahead = held.Take(input);
  std::FILE* in = ahead != nullptr           ? ahead->stream
                  : IsStandardInput(input) ? BinaryStandardInput()
                                           : OpenForReading(input);
  const std::string inputName = InputName(input);
  if (in == nullptr) {
    return Failure{kExitInputOutput, Message("cannot open ", inputName, ": ", std::strerror(errno))};
  }
  StreamConverter converter(plan);
  // A file opened here, with nothing read from it yet, may be read in pieces by offset.
  const bool unreadFile = ahead == nullptr && !IsStandardInput(input);
  const StreamError error =
      converter.Run(in, out, ahead != nullptr ? ahead->head : std::string_view(), unreadFile);
  const std::string reason = std::strerror(errno);
  if (const std::string lost = ReadingLossesText(converter.ReadingLosses()); !lost.empty()) {
    WriteErrorLine(Message("tarvisk-cli: ", inputName, ": ", lost));
  }
  if (ahead != nullptr) ahead->head.clear();
  if (ahead == nullptr && !IsStandardInput(input)) std::fclose(in);
  if (error == StreamError::Read) return Failure{kExitInputOutput, Message("cannot read ", inputName, ": ", reason)};
  if (error == StreamError::Write) {
    outputFailed = true;
    return Failure{kExitInputOutput, Message("cannot write ", outputName, ": ", reason)};
  }
  return std::nullopt;
}

std::vector<path> InputsOrStandardInput(const Settings& settings) {
  if (settings.inputs.empty()) return {path("-")};
  return settings.inputs;
}

// All inputs into one output, which (when it is a file) appears only when the writing is complete.
// An input that cannot be read is reported and the others are still converted, as cat does; when
// none could be, a file output is not made at all.
int ConvertToOutput(const ConversionPlan& plan, const std::vector<path>& inputs, HeldStreams& held,
                    const path& name) {
  OutputFile file(name);
  if (const auto reason = file.Open()) {
    return Report({kExitInputOutput, Message("cannot write ", OutputName(name), ": ", *reason)});
  }
  int exitCode = kExitSuccess;
  bool anyConverted = false;
  for (const path& input : inputs) {
    bool outputFailed = false;
    if (const auto failure = ConvertInput(plan, input, held, file.Stream(), OutputName(name), outputFailed)) {
      exitCode = Report(*failure);
      if (outputFailed) return exitCode;
    } else {
      anyConverted = true;
    }
  }
  if (!anyConverted) return exitCode;
  if (const auto reason = file.Commit()) {
    return Report({kExitInputOutput, Message("cannot write ", OutputName(name), ": ", *reason)});
  }
  return exitCode;
}

// One file per input; a failing input is reported and the others are still converted.
int ConvertToDirectory(const ConversionPlan& plan, const Settings& settings, HeldStreams& held,
                       const path& directory) {
  int exitCode = kExitSuccess;
  for (const path& input : settings.inputs) {
    const int result = ConvertToOutput(plan, {input}, held, ResultInDirectory(directory, input));
    if (result != kExitSuccess) exitCode = result;
  }
  return exitCode;
}

int WriteText(const std::string& text) {
  if (const auto reason = WriteWholeOutput("-", text)) {
    return Report({kExitInputOutput, Message("cannot write standard output: ", *reason)});
  }
  return kExitSuccess;
}

// What is written to a console is shown as UTF-8 text, except the converted text itself.
int RunWithoutConverting(const Settings& settings) {
  ShowStandardOutputOnConsole(true);
  if (settings.help) return WriteText(HelpText());
  if (settings.version) return WriteText(VersionText());
  if (settings.list) return RunList(settings);
  if (settings.guess) return RunGuess(settings);
  return RunLearn(settings);
}

int Convert(const std::vector<Argument>& arguments) {
  UsageError usage;
  std::optional<Settings> settings = ParseCommandLine(arguments, usage);
  if (!settings) return Report({kExitUsage, usage.message});
  if (settings->help || settings->version || settings->list || settings->guess || settings->learn) {
    return RunWithoutConverting(*settings);
  }
  HeldStreams held;
  if (const auto problem = ResolveShippedTables(*settings, held)) return Report(*problem);
  Failure failure;
  std::optional<SubstitutionTable> table = BuildTable(settings->tableSteps, settings->utf8, failure);
  if (!table) return Report(failure);
  if (const auto problem = CheckOutputs(*settings)) return Report(*problem);
  if (settings->saveTable) {
    if (const auto problem = SaveTable(*table, *settings->saveTable)) return Report(*problem);
  }
  std::vector<SubstitutionTable> repairTables;
  if (const auto problem = LoadRepairTables(*settings, repairTables)) return Report(*problem);
  const ConversionPlan plan = MakePlan(*settings, std::move(*table), std::move(repairTables));
  ShowStandardOutputOnConsole(settings->utf8);
  if (settings->outputDirectory) {
    if (const auto problem = MakeOutputDirectory(*settings->outputDirectory)) return Report(*problem);
    return ConvertToDirectory(plan, *settings, held, *settings->outputDirectory);
  }
  return ConvertToOutput(plan, InputsOrStandardInput(*settings), held, settings->outputFile.value_or("-"));
}

}  // namespace

// Whatever goes wrong, the run ends with a message and an exit code, never an abort: unwinding
// removes the temporary files on the way.
int RunConverter(const std::vector<Argument>& arguments) {
  int exitCode = kExitInputOutput;
  try {
    exitCode = Convert(arguments);
  } catch (const std::bad_alloc&) {
    exitCode = Report({kExitInputOutput, "out of memory"});
  } catch (const std::exception& error) {
    exitCode = Report({kExitInputOutput, Message("stopped: ", error.what())});
  }
  StopShowingOnConsole();
  return exitCode;
}

}  // namespace tarvisk::cli
