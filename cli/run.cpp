// The converter's course: read the command line, build the table, check that no result would land
// on an input, then convert every input.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <system_error>

#include "cli/analysis_commands.h"
#include "cli/convert.h"
#include "cli/failure.h"
#include "cli/file_io.h"
#include "cli/options.h"
#include "cli/platform_io.h"
#include "cli/table_spec.h"
#include "table/charset_file.h"

namespace tarvisk::cli {
namespace {

using std::filesystem::path;

bool IsStandardInput(const path& input) { return input == "-"; }

std::string Quoted(const path& name) { return Message("'", DisplayName(name), "'"); }

int Report(const Failure& failure) {
  WriteErrorLine(Message("tarvisk-cli: ", failure.message));
  return failure.exitCode;
}

// One result per input file inside `directory`, under the input's own file name.
path ResultInDirectory(const path& directory, const path& input) {
  return directory / input.filename();
}

bool SameFile(const path& a, const path& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

// Every file the run would write, with what it is, for the checks below.
struct PlannedOutput {
  path name;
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
  return outputs;
}

// A result that would replace an input, or two results on one name, lose data: refuse the run.
std::optional<Failure> CheckOutputs(const Settings& settings) {
  const std::vector<PlannedOutput> outputs = PlannedOutputs(settings);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (const path& input : settings.inputs) {
      if (!IsStandardInput(input) && SameFile(outputs[i].name, input)) {
        return Failure{kExitUsage, Message(outputs[i].role, " would overwrite the input ", Quoted(input))};
      }
    }
    for (std::size_t j = 0; j < i; ++j) {
      const bool sameName = outputs[i].name.lexically_normal() == outputs[j].name.lexically_normal();
      if (sameName || SameFile(outputs[i].name, outputs[j].name)) {
        return Failure{kExitUsage, Message(outputs[j].role, " and ", outputs[i].role, " would both write ",
                                           Quoted(outputs[i].name))};
      }
    }
  }
  // A converted text written over a table it was converted with loses that table. Saving the table
  // itself over its own file is left to the user: that is how a table is edited in place.
  for (const PlannedOutput& output : outputs) {
    if (output.role == "--save-table") continue;
    for (const TableStep& step : settings.tableSteps) {
      if (ReadsCharsetFile(step) && SameFile(output.name, step.path)) {
        return Failure{kExitUsage,
                       Message(output.role, " would overwrite the charset file ", Quoted(step.path))};
      }
    }
  }
  if (settings.outputDirectory && !std::filesystem::is_directory(*settings.outputDirectory)) {
    return Failure{kExitInputOutput, Message("output folder ", Quoted(*settings.outputDirectory),
                                             " does not exist or is no folder")};
  }
  return std::nullopt;
}

std::optional<Failure> SaveTable(const SubstitutionTable& table, const path& name) {
  const std::string bytes = WriteCharsetFile(table);
  AtomicOutputFile file(name);
  std::optional<std::string> reason = file.Open();
  if (!reason && std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size())
    reason = std::strerror(errno);
  if (!reason) reason = file.Commit();
  if (reason) return Failure{kExitInputOutput, Message("cannot write ", Quoted(name), ": ", *reason)};
  return std::nullopt;
}

// Converts one input into an open output; `outputName` only names it in messages.
std::optional<Failure> ConvertInput(const ConversionPlan& plan, const path& input, std::FILE* out,
                                    const std::string& outputName) {
  std::FILE* in = IsStandardInput(input) ? BinaryStandardInput() : OpenForReading(input);
  const std::string inputName = IsStandardInput(input) ? "standard input" : Quoted(input);
  if (in == nullptr) {
    return Failure{kExitInputOutput, Message("cannot open ", inputName, ": ", std::strerror(errno))};
  }
  StreamConverter converter(plan);
  const StreamError error = converter.Run(in, out);
  const std::string reason = std::strerror(errno);
  if (const std::string lost = ReadingLossesText(converter.ReadingLosses()); !lost.empty()) {
    WriteErrorLine(Message("tarvisk-cli: ", inputName, ": ", lost));
  }
  if (!IsStandardInput(input)) std::fclose(in);
  if (error == StreamError::Read) return Failure{kExitInputOutput, Message("cannot read ", inputName, ": ", reason)};
  if (error == StreamError::Write) {
    return Failure{kExitInputOutput, Message("cannot write ", outputName, ": ", reason)};
  }
  return std::nullopt;
}

std::vector<path> InputsOrStandardInput(const Settings& settings) {
  if (settings.inputs.empty()) return {path("-")};
  return settings.inputs;
}

int ConvertToStream(const ConversionPlan& plan, const Settings& settings) {
  std::FILE* out = BinaryStandardOutput();
  for (const path& input : InputsOrStandardInput(settings)) {
    if (const auto failure = ConvertInput(plan, input, out, "standard output")) return Report(*failure);
  }
  return kExitSuccess;
}

// All inputs into one file, which appears only when every input was converted.
int ConvertToFile(const ConversionPlan& plan, const std::vector<path>& inputs, const path& name) {
  AtomicOutputFile file(name);
  if (const auto reason = file.Open()) {
    return Report({kExitInputOutput, Message("cannot create ", Quoted(name), ": ", *reason)});
  }
  for (const path& input : inputs) {
    if (const auto failure = ConvertInput(plan, input, file.Stream(), Quoted(name))) return Report(*failure);
  }
  if (const auto reason = file.Commit()) {
    return Report({kExitInputOutput, Message("cannot write ", Quoted(name), ": ", *reason)});
  }
  return kExitSuccess;
}

// One file per input; a failing input is reported and the others are still converted.
int ConvertToDirectory(const ConversionPlan& plan, const Settings& settings, const path& directory) {
  int exitCode = kExitSuccess;
  for (const path& input : settings.inputs) {
    const int result = ConvertToFile(plan, {input}, ResultInDirectory(directory, input));
    if (result != kExitSuccess) exitCode = result;
  }
  return exitCode;
}

}  // namespace

int RunConverter(const std::vector<Argument>& arguments) {
  UsageError usage;
  std::optional<Settings> settings = ParseCommandLine(arguments, usage);
  if (!settings) return Report({kExitUsage, usage.message});
  if (settings->help) {
    const std::string help = HelpText();
    std::fwrite(help.data(), 1, help.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitSuccess : kExitInputOutput;
  }
  if (settings->guess) return RunGuess(*settings);
  if (settings->learn) return RunLearn(*settings);
  SpooledStandardInput spooledInput;
  if (const auto problem = ResolveShippedTables(*settings, spooledInput)) return Report(*problem);
  Failure failure;
  std::optional<SubstitutionTable> table = BuildTable(settings->tableSteps, settings->utf8, failure);
  if (!table) return Report(failure);
  if (const auto problem = CheckOutputs(*settings)) return Report(*problem);
  if (settings->saveTable) {
    if (const auto problem = SaveTable(*table, *settings->saveTable)) return Report(*problem);
  }
  const ConversionPlan plan = MakePlan(*settings, std::move(*table));
  if (settings->outputDirectory) return ConvertToDirectory(plan, *settings, *settings->outputDirectory);
  if (settings->outputFile) {
    return ConvertToFile(plan, InputsOrStandardInput(*settings), *settings->outputFile);
  }
  return ConvertToStream(plan, *settings);
}

}  // namespace tarvisk::cli
