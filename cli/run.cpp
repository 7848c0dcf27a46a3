// The converter's course: read the command line, build the table, check that no result would land
// on an input, then convert every input.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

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
#include "cli/temporary_files.h"
#include "table/charset_file.h"

namespace tarvisk::cli {
namespace {

using std::filesystem::path;

// Messages for standard error held back, so that files converted side by side speak in input order.
using Lines = std::vector<std::string>;

void Say(const std::string& message, Lines* later = nullptr) {
  if (later != nullptr) {
    later->push_back(message);
  } else {
    Report({kExitSuccess, message});
  }
}

int ReportOrHold(const Failure& failure, Lines* later) {
  Say(failure.message, later);
  return failure.exitCode;
}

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
  // Standard input redirected from a file (`< file`) reads that file like a name given.
  const bool readsStandardInput = settings.inputs.empty() ||
                                  std::find(settings.inputs.begin(), settings.inputs.end(), path("-")) != settings.inputs.end();
  if (const auto identity = readsStandardInput ? IdentityOfStandardInput() : std::nullopt) {
    files.inputs.emplace(*identity, path("-"));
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
        return Failure{kExitUsage, Message(output.role, " would overwrite the input ", InputName(input->second))};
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

// A file that changed size while it was read, in one line: what the result holds of it.
std::string ChangeText(const InputChange& change) {
  const std::string sizes = Message("changed size while it was read (", std::to_string(change.sizeAtStart),
                                    " bytes at the start, ", std::to_string(change.sizeAtEnd), " at the end)");
  if (change.read < change.expected) {
    return Message(sizes, ": the result holds only the first ", std::to_string(change.read), " of its ",
                   std::to_string(change.expected), " bytes");
  }
  return Message(sizes, ": the result holds the ", std::to_string(change.expected), " bytes it had at the start");
}

// How a conversion goes: `onThisThread` starts no thread (the caller converts many files side by
// side); `later` holds its messages back.
struct Course {
  bool onThisThread = false;
  Lines* later = nullptr;
};

// Converts one input into an open output; `outputName` only names it in messages. An input whose
// start was read ahead (to choose a table) is converted from that start on. `outputFailed` says that
// the failure was in writing, which ends the output.
std::optional<Failure> ConvertInput(const ConversionPlan& plan, const path& input, HeldStreams* held,
                                    std::FILE* out, const std::string& outputName, bool& outputFailed,
                                    const Course& course) {
  HeldStream* ahead = held != nullptr ? held->Take(input) : nullptr;
  std::FILE* in = ahead != nullptr           ? ahead->stream
                  : IsStandardInput(input) ? BinaryStandardInput()
                                           : OpenForReading(input);
  const std::string inputName = InputName(input);
  if (in == nullptr) {
    return Failure{kExitInputOutput, Message("cannot open ", inputName, ": ", std::strerror(errno))};
  }
  StreamConverter converter(plan);
  // An input none of which was read ahead may be read in pieces by offset when it is a regular
  // file (standard input too, from where it stands).
  const bool unreadFile = ahead == nullptr;
  const StreamError error =
      converter.Run(in, out, ahead != nullptr ? ahead->head : std::string_view(), unreadFile, course.onThisThread);
  const std::string reason = std::strerror(errno);
  if (const std::string lost = ReadingLossesText(converter.ReadingLosses()); !lost.empty()) {
    Say(Message(inputName, ": ", lost), course.later);
  }
  if (ahead != nullptr) ahead->head.clear();
  if (ahead == nullptr && !IsStandardInput(input)) std::fclose(in);
  if (const auto& change = converter.Change(); change && error != StreamError::Shortened) {
    Say(Message(inputName, ": ", ChangeText(*change)), course.later);
  }
  if (error == StreamError::Shortened) {
    return Failure{kExitInputOutput, Message(inputName, ": ", ChangeText(*converter.Change()))};
  }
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

// All inputs into one output, `file`, which (when it is a file) appears only when the writing is
// complete. An input that cannot be read is reported and the others are still converted, as cat
// does; when none could be, a file output is not made at all. With `diskLater` a result that waits
// for its flush to the disk (OutputFile::Commit) is left waiting.
int ConvertInto(OutputFile& file, const ConversionPlan& plan, const std::vector<path>& inputs, HeldStreams* held,
                const path& name, const Course& course, bool diskLater) {
  if (const auto reason = file.Open()) {
    return ReportOrHold({kExitInputOutput, Message("cannot write ", OutputName(name), ": ", *reason)}, course.later);
  }
  int exitCode = kExitSuccess;
  bool anyConverted = false;
  for (const path& input : inputs) {
    bool outputFailed = false;
    if (const auto failure = ConvertInput(plan, input, held, file.Stream(), OutputName(name), outputFailed, course)) {
      exitCode = ReportOrHold(*failure, course.later);
      if (outputFailed) return exitCode;
    } else {
      anyConverted = true;
    }
  }
  if (!anyConverted) return exitCode;
  if (const auto reason = file.Commit(diskLater)) {
    return ReportOrHold({kExitInputOutput, Message("cannot write ", OutputName(name), ": ", *reason)}, course.later);
  }
  return exitCode;
}

int ConvertToOutput(const ConversionPlan& plan, const std::vector<path>& inputs, HeldStreams* held,
                    const path& name) {
  OutputFile file(name);
  return ConvertInto(file, plan, inputs, held, name, Course{}, false);
}

// Files up to this size are converted side by side, each on one thread from start to end; a larger
// one, or a stream, gets every thread for itself in its turn.
constexpr std::uintmax_t kSmallFileBytes = 4u << 20;

bool ConvertsAlone(const path& input, const HeldStreams& held) {
  if (held.Find(input) != nullptr || IsStreamInput(input)) return true;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(input, error);
  return !error && size > kSmallFileBytes;  // one that cannot be read fails in its turn and says why
}

// One small file's conversion: its result, perhaps waiting for the flush to the disk, and what it
// has to say.
struct SmallFile {
  std::unique_ptr<OutputFile> file;
  int exitCode = kExitSuccess;
  Lines lines;
};

void ConvertSmallFile(const ConversionPlan& plan, const path& input, const path& directory, SmallFile& result) {
  const path name = ResultInDirectory(directory, input);
  try {
    result.file = std::make_unique<OutputFile>(name);
    const Course course{true, &result.lines};
    result.exitCode = ConvertInto(*result.file, plan, {input}, nullptr, name, course, true);
  } catch (const std::bad_alloc&) {
    result.exitCode = ReportOrHold({kExitInputOutput, "out of memory"}, &result.lines);
  } catch (const std::exception& error) {
    result.exitCode = ReportOrHold({kExitInputOutput, Message("stopped: ", error.what())}, &result.lines);
  }
}

// The results waiting in `files` pushed to the disk, one flush per file system, then renamed into
// place in input order.
void PlaceSmallFiles(std::vector<SmallFile>& files, const std::vector<path>& inputs, std::size_t from,
                     const path& directory) {
  std::map<std::uint64_t, std::string> failedDevices;  // a file system whose flush failed, and why
  std::map<std::uint64_t, bool> flushed;
  for (SmallFile& result : files) {
    if (result.file == nullptr || !result.file->Waiting()) continue;
    const std::optional<FileIdentity> folder = IdentityOf(result.file->TemporaryFolder());
    const std::uint64_t device = folder ? folder->device : 0;
    if (flushed.count(device) != 0) continue;
    flushed[device] = true;
    if (!FlushFileSystemToDisk(result.file->TemporaryFolder())) failedDevices[device] = std::strerror(errno);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    SmallFile& result = files[i];
    if (result.file == nullptr || !result.file->Waiting()) continue;
    const std::optional<FileIdentity> folder = IdentityOf(result.file->TemporaryFolder());
    const auto failed = failedDevices.find(folder ? folder->device : 0);
    std::optional<std::string> reason;
    if (failed != failedDevices.end()) {
      reason = failed->second;
    } else {
      reason = result.file->Place();
    }
    result.file.reset();  // removes a temporary file that was not placed
    if (reason) {
      const path name = ResultInDirectory(directory, inputs[from + i]);
      result.exitCode = ReportOrHold({kExitInputOutput, Message("cannot write ", OutputName(name), ": ", *reason)}, &result.lines);
    }
  }
}

// Converts inputs [from, to), small files all, on a few threads started once, each taking the next
// file. They go in groups, each of which is flushed to the disk at once and then renamed into
// place; the messages come out in input order, a group's once it is done.
int ConvertSideBySide(const ConversionPlan& plan, const std::vector<path>& inputs, std::size_t from, std::size_t to,
                      const path& directory) {
  // Each waiting result holds a temporary file, which must be removed on an interruption.
  const std::size_t group = kTemporaryFilesKept / 2;
  const std::size_t threads = std::clamp<std::size_t>(std::min<std::size_t>(plan.jobs, to - from), 1, group);
  int exitCode = kExitSuccess;
  for (std::size_t start = from; start < to; start += group) {
    const std::size_t end = std::min(to, start + group);
    std::vector<SmallFile> files(end - start);
    std::atomic<std::size_t> next = start;
    const auto work = [&] {
      for (std::size_t at; (at = next++) < end;) ConvertSmallFile(plan, inputs[at], directory, files[at - start]);
    };
    std::vector<std::thread> workers;
    // A worker the system cannot start (no memory or threads left) is done without.
    try {
      for (std::size_t i = 1; i < std::min(threads, end - start); ++i) workers.emplace_back(work);
    } catch (const std::system_error&) {
    }
    work();
    for (std::thread& worker : workers) worker.join();
    PlaceSmallFiles(files, inputs, start, directory);
    for (const SmallFile& result : files) {
      for (const std::string& line : result.lines) Say(line);
      if (result.exitCode != kExitSuccess) exitCode = result.exitCode;
    }
  }
  return exitCode;
}

// One file per input; a failing input is reported and the others are still converted.
int ConvertToDirectory(const ConversionPlan& plan, const Settings& settings, HeldStreams& held,
                       const path& directory) {
  int exitCode = kExitSuccess;
  const std::vector<path>& inputs = settings.inputs;
  for (std::size_t at = 0; at < inputs.size();) {
    std::size_t end = at;
    while (end < inputs.size() && !ConvertsAlone(inputs[end], held)) ++end;
    const int result = end > at ? ConvertSideBySide(plan, inputs, at, end, directory)
                                : ConvertToOutput(plan, {inputs[at]}, &held, ResultInDirectory(directory, inputs[at]));
    if (result != kExitSuccess) exitCode = result;
    at = std::max(end, at + 1);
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
  return ConvertToOutput(plan, InputsOrStandardInput(*settings), &held, settings->outputFile.value_or("-"));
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
