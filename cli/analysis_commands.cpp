#include "cli/analysis_commands.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/file_io.h"
#include "cli/guess_answer.h"
#include "cli/output_file.h"
#include "cli/platform_io.h"
#include "cli/report.h"
#include "cli/table_spec.h"
#include "detect/learn.h"
#include "detect/guess.h"
#include "detect/parts.h"
#include "detect/rank.h"
#include "detect/sample.h"
#include "detect/side_by_side.h"
#include "strings/byte_string.h"
#include "strings/cp1251.h"
#include "table/charset_file.h"
#include "table/decode.h"
#include "table/presets.h"

namespace tarvisk::cli {
namespace {

using std::filesystem::path;

std::string ErrnoReason() { return std::strerror(errno); }

// The system's reason where it gave one (a stream need not set errno), else `fallback`.
std::string ReasonOr(const char* fallback) { return errno != 0 ? ErrnoReason() : std::string(fallback); }

SubstitutionTable PlainTable() {
  SubstitutionTable table;
  FillPreset(PresetKind::Plain, table, CellWriter{});
  return table;
}

// Compared in the name's own characters: a Windows name need not have a narrow form.
bool IsCharsetFile(const path& file) {
  constexpr std::string_view kExtension = ".charset";
  const path::string_type extension = file.extension().native();
  if (extension.size() != kExtension.size()) return false;
  for (std::size_t i = 0; i < kExtension.size(); ++i) {
    auto c = extension[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<path::value_type>(c - 'A' + 'a');
    if (c != static_cast<path::value_type>(kExtension[i])) return false;
  }
  return true;
}

std::optional<Failure> LoadCandidates(const path& directory, Candidates& candidates) {
  std::error_code error;
  std::vector<path> files;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    // A FIFO or device under a table's name would block the read or never end: only files count.
    std::error_code kind;
    if (IsCharsetFile(it->path()) && it->is_regular_file(kind)) files.push_back(it->path());
  }
  if (files.empty()) {
    return Failure{kExitInputOutput, "no tables in " + Quoted(directory) + " (name their folder with --charsets)"};
  }
  std::sort(files.begin(), files.end());
  for (const path& file : files) {
    std::string bytes;
    if (const auto reason = ReadWholeFile(file, bytes, kCharsetFileLimit)) {
      return Failure{kExitInputOutput, "cannot read the table " + Quoted(file) + ": " + *reason};
    }
    SubstitutionTable table = PlainTable();
    LoadCharsetFile(bytes, table, CellWriter{});
    const std::size_t before = candidates.tables.size();
    AddCandidate(candidates.tables, DisplayName(file.filename()), std::move(table));
    if (candidates.tables.size() > before) candidates.files.push_back(file);
  }
  return std::nullopt;
}

struct InputSample {
  std::string text;      // the pieces of SampleRanges, joined
  std::size_t head = 0;  // how many bytes at its start are the input's own start, for previews
  bool whole = false;    // the sample is the whole input, byte for byte
};

// Standard input, a pipe or a device cannot be sought in: it is read to its end, keeping only a
// spread sample of it.
std::optional<Failure> SampleStream(const path& input, InputSample& sample) {
  std::FILE* in = IsStandardInput(input) ? BinaryStandardInput() : OpenForReading(input);
  if (in == nullptr) return Failure{kExitInputOutput, "cannot open " + InputName(input) + ": " + ErrnoReason()};
  StreamSampler sampler;
  std::array<char, 64 * 1024> buffer;
  std::size_t count = 0;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) sampler.Feed({buffer.data(), count});
  const bool failed = std::ferror(in) != 0;
  const std::string reason = ErrnoReason();
  if (!IsStandardInput(input)) std::fclose(in);
  if (failed) return Failure{kExitInputOutput, "cannot read " + InputName(input) + ": " + reason};
  sample.text = sampler.Sample();
  sample.head = sampler.HeadLength();
  return std::nullopt;
}

// Reads only the sampled ranges, so a file of any size takes the same short time.
std::optional<Failure> SampleFile(const path& input, InputSample& sample) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(input, error);
  if (error) return Failure{kExitInputOutput, "cannot open " + Quoted(input) + ": " + error.message()};
  errno = 0;
  std::ifstream in(input, std::ios::binary);
  if (!in) return Failure{kExitInputOutput, "cannot open " + Quoted(input) + ": " + ReasonOr("it cannot be read")};
  const std::vector<ByteRange> ranges = SampleRanges(size);
  for (const ByteRange& range : ranges) {
    if (!sample.text.empty()) sample.text += '\n';
    const std::size_t start = sample.text.size();
    sample.text.resize(start + range.length);
    in.seekg(static_cast<std::streamoff>(range.offset));
    in.read(sample.text.data() + start, static_cast<std::streamsize>(range.length));
    if (!in) return Failure{kExitInputOutput, "cannot read " + Quoted(input) + ": " + ReasonOr("the file ended early")};
  }
  sample.head = ranges.front().length;
  sample.whole = ranges.size() == 1 && ranges.front().offset == 0 && ranges.front().length == size;
  return std::nullopt;
}

std::optional<Failure> SampleInput(const path& input, InputSample& sample) {
  return IsStreamInput(input) ? SampleStream(input, sample) : SampleFile(input, sample);
}

// For --table best: an input that cannot be read twice is judged on its first kStreamHeadLimit bytes,
// and `unjudged` then says so.
std::optional<Failure> SampleHeadOrFile(const path& input, HeldStreams& held, InputSample& sample,
                                        std::string& unjudged) {
  if (!IsStreamInput(input)) return SampleFile(input, sample);
  if (const auto reason = held.Hold(input, kStreamHeadLimit)) {
    return Failure{kExitInputOutput, "cannot read " + InputName(input) + ": " + *reason};
  }
  const HeldStream& stream = *held.Find(input);
  sample.text = SampleOf(stream.head);
  sample.whole = stream.ended && sample.text == stream.head;
  if (!stream.ended && unjudged.empty()) {
    unjudged = "; judged on the first " + SizeText(kStreamHeadLimit) + " of " + InputName(input) +
               ", the rest was not";
  }
  return std::nullopt;
}

// The readings to judge: the ones --from allows, of the sample's bytes.
std::vector<TextReading> ReadingsOf(const std::string& sample, const Settings& settings) {
  std::vector<TextReading> readings = ChainReadings(sample, true);
  if (settings.from == TextEncoding::Cp1251) readings.resize(1);
  if (settings.from == TextEncoding::Utf8) {
    readings.erase(readings.begin());
    if (readings.empty()) {  // no UTF-8 with non-ASCII characters: read as UTF-8 all the same
      Utf8ReadingLosses losses;
      std::string decoded = Utf8ToCp1251Lossy(WithoutUtf8ByteOrderMark(sample), &losses);
      readings.push_back(
          TextReading{ReadingKind::Utf8, std::move(decoded), losses.unmappable + losses.invalid, {{Utf8Step()}}});
    }
  }
  return readings;
}

// A byte for a message: its code, and the character itself unless it is a control code.
std::string ByteLabel(unsigned char byte) {
  std::string label = DecimalText(byte);
  if (byte >= 0x20 && byte != 0x7F) label += " \"" + Cp1251ToUtf8(std::string(1, static_cast<char>(byte))) + "\"";
  return label;
}

std::string TimesText(std::size_t count) {
  return count == 1 ? std::string("once") : DecimalText(static_cast<std::int64_t>(count)) + " times";
}

std::string ConflictMessage(const LearnConflict& conflict) {
  std::string message = "byte " + ByteLabel(conflict.byte) + " is read as ";
  for (std::size_t i = 0; i < conflict.readings.size(); ++i) {
    if (i > 0) message += i + 1 == conflict.readings.size() ? " and as " : ", as ";
    message += ByteLabel(conflict.readings[i].byte) + " " + TimesText(conflict.readings[i].count);
  }
  return message + "; the table takes " + ByteLabel(conflict.readings.front().byte);
}

std::optional<Failure> WriteTable(const SubstitutionTable& table, const path& name) {
  if (const auto reason = WriteWholeOutput(name, WriteCharsetFile(table))) {
    return Failure{kExitInputOutput, "cannot write " + OutputName(name) +
                                         ": " + *reason};
  }
  return std::nullopt;
}

std::string LearnOnlyWithOutput(const Settings& settings) {
  if (!settings.outputFile) return "--learn needs -o FILE for the learned table";
  if (!settings.tableSteps.empty() || settings.width || settings.splitLength ||
      settings.capitalize != CapitalizeRule::None || settings.saveTable || settings.outputDirectory ||
      settings.from || settings.to || !settings.inputs.empty() || settings.guess) {
    return "--learn takes only its two files and -o FILE";
  }
  return {};
}

std::string GuessOnlyWithItsOptions(const Settings& settings) {
  if (!settings.tableSteps.empty() || settings.width || settings.splitLength ||
      settings.capitalize != CapitalizeRule::None || settings.saveTable || settings.outputFile ||
      settings.outputDirectory) {
    return "--guess takes only its inputs, --check, --tsv, --from, --to (or --utf8) and --charsets";
  }
  return {};
}

// A step naming a file that is not there, by a bare name that a shipped table has, loads that table.
void ResolveShippedName(const Settings& settings, TableStep& step) {
  std::error_code error;
  if (step.path.empty() || step.path.has_parent_path() || std::filesystem::exists(step.path, error)) return;
  path shipped = ShippedCharsetsDirectory(settings) / step.path;
  if (!IsCharsetFile(shipped)) shipped += ".charset";
  if (std::filesystem::is_regular_file(shipped, error)) step = TableStep{DisplayName(shipped), shipped};
}

void ResolveShippedNames(Settings& settings) {
  for (TableStep& step : settings.tableSteps) ResolveShippedName(settings, step);
}

// Nothing to apply in place of "best" (a "plain" step would undo the earlier ones).
void DropBestSteps(Settings& settings) {
  std::erase_if(settings.tableSteps, [](const TableStep& step) { return step.spec == kBestTableSpec; });
}

bool HasBestStep(const Settings& settings) {
  return std::any_of(settings.tableSteps.begin(), settings.tableSteps.end(),
                     [](const TableStep& step) { return step.spec == kBestTableSpec; });
}

// The lines of the sample a part holds, counted from 1.
std::pair<std::int64_t, std::int64_t> LinesOfPart(const TextPart& part, std::string_view sample) {
  const auto begin = sample.begin() + static_cast<std::ptrdiff_t>(part.begin);
  const auto end = sample.begin() + static_cast<std::ptrdiff_t>(part.end);
  const std::int64_t first = std::count(sample.begin(), begin, '\n') + 1;
  return {first, first + std::count(begin, end - 1, '\n')};
}

// The tables of a part's plan, found among the candidates by the names the plan gives them.
LoadedPlan LoadedPlanOf(const TextPart& part, const Candidates& candidates) {
  LoadedPlan loaded{PlanOf(part, candidates.tables), {}};
  for (const std::string& name : TablesOf(loaded.plan)) {
    const auto table = std::find_if(candidates.tables.begin(), candidates.tables.end(),
                                    [&](const CandidateTable& candidate) { return candidate.stepName == name; });
    loaded.tables.push_back(table == candidates.tables.end() ? PlainTable() : table->table);
  }
  return loaded;
}

// --table best's parts repair of a text judged whole: each part's lines by its own plan, the last
// part to the end. The result goes out in UTF-8 where a part was read as UTF-8, unless --to says.
void ApplyParts(const PartsRepair& repair, std::string_view sample, const Candidates& candidates,
                Settings& settings) {
  settings.parts.clear();
  bool utf8 = false;
  for (const TextPart& part : repair.parts) {
    const auto [first, last] = LinesOfPart(part, sample);
    const bool isLast = &part == &repair.parts.back();
    settings.parts.push_back({isLast ? 0 : static_cast<std::size_t>(last - first + 1), LoadedPlanOf(part, candidates)});
    utf8 = utf8 || ReadsUtf8First(settings.parts.back().plan.plan);
  }
  settings.plan = RepairPlan{};
  DropBestSteps(settings);
  if (!settings.to) settings.utf8 = utf8;
}

// "in parts (likely): lines 1-4 as they are, lines 5-9 utf8,cp866,utf8; ..." for the one line on
// standard error.
std::string PartsInWords(const PartsRepair& repair, std::string_view sample, const Candidates& candidates) {
  std::string words = "in parts (" + std::string(ConfidenceInWords(repair.confidence)) + "):";
  for (const TextPart& part : repair.parts) {
    const auto [first, last] = LinesOfPart(part, sample);
    const RepairPlan plan = PlanOf(part, candidates.tables);
    words += std::string(&part == &repair.parts.front() ? " " : "; ") + "lines " + DecimalText(first) + "-" +
             DecimalText(last) + " " + (plan.steps.empty() ? std::string("as they are") : PlanText(plan));
  }
  return words;
}

// What --table best does with a text broken in parts that is longer than the sample it judges.
std::string PastTheSample() {
  return "; the text seems broken in parts, but a repair in parts is made only on input judged whole (" +
         SizeText(kSampleBudget) + " at most): the one answer above is made throughout";
}

}  // namespace

std::string ApplyGuess(Settings& settings, std::span<const Argument> values) {
  settings.guess = true;
  if (!values.empty()) settings.inputs.push_back(values[0].path);
  return {};
}

std::string ApplyCheck(Settings& settings, std::span<const Argument>) {
  settings.guess = true;
  settings.check = true;
  return {};
}

std::string ApplyTsv(Settings& settings, std::span<const Argument>) {
  settings.tsv = true;
  return {};
}

std::string ApplyLearn(Settings& settings, std::span<const Argument> values) {
  settings.learn = LearnSamples{values[0].path, values[1].path};
  return {};
}

std::string ApplyCharsets(Settings& settings, std::span<const Argument> values) {
  settings.charsetsDirectory = values[0].path;
  return {};
}

std::string CheckAnalysisCombination(const Settings& settings) {
  if (settings.learn) return LearnOnlyWithOutput(settings);
  if (settings.guess) return GuessOnlyWithItsOptions(settings);
  if (settings.tsv) return "--tsv goes with --guess or --check";
  return {};
}

// Beside the program (the build folder, the Windows package), else where an installation keeps them.
path ShippedCharsetsDirectory(const Settings& settings) {
  if (settings.charsetsDirectory) return *settings.charsetsDirectory;
  const path beside = ExecutableDirectory() / "charsets";
  const path installed = ExecutableDirectory() / ".." / "share" / "tarvisk" / "charsets";
  std::error_code error;
  if (!std::filesystem::is_directory(beside, error) && std::filesystem::is_directory(installed, error)) {
    return installed.lexically_normal();
  }
  return beside;
}

namespace {

// The sample of one input, its readings and what the guess makes of them.
struct JudgedInput {
  std::string sample;
  std::vector<TextReading> readings;
  Guess guess;
  PartsRepair parts;  // where the sample does not read one way throughout
};

std::optional<Failure> JudgeInput(const Settings& settings, const Candidates& candidates, const path& input,
                                  JudgedInput& judged) {
  InputSample sample;
  if (auto failure = SampleInput(input, sample)) return failure;
  judged.sample = std::move(sample.text);
  judged.readings = ReadingsOf(judged.sample, settings);
  // Text that does not read one way throughout has no sure answer for the whole of it; the check
  // looks at the sample apart from the guess, so the two run side by side.
  bool oneWay = true;
  const std::function<void()> jobs[] = {
      [&] {
        judged.guess = GuessRepair(judged.readings, candidates.tables);
        OfferLayoutWords(judged.guess, judged.readings, candidates.tables);
      },
      [&] { oneWay = ReadsOneWayThroughout(judged.sample, candidates.tables); }};
  RunSideBySide(jobs);
  if (!judged.guess.candidates.empty() && !oneWay) {
    Confidence& sure = judged.guess.candidates.front().confidence;
    sure = std::min(sure, Confidence::Unsure);
    judged.parts = RepairInParts(judged.sample, candidates.tables);
  }
  return std::nullopt;
}

// The repair in parts, when one is worth offering: each part's lines (of the sample) and the plan
// that repairs it.
std::string PartsLines(const PartsRepair& repair, std::string_view sample, const Candidates& candidates) {
  if (!repair.worthIt) return {};
  std::string lines = "In parts (" + std::string(ConfidenceInWords(repair.confidence)) + "), by the lines of the sample:\n";
  for (const TextPart& part : repair.parts) {
    const auto [first, last] = LinesOfPart(part, sample);
    lines += "  lines " + DecimalText(first) + "-" + DecimalText(last) + ": --plan " +
             PlanText(PlanOf(part, candidates.tables)) + "\n";
  }
  // One --plan is one way of reading the whole input; the parts have no form of their own.
  lines += "A repair in parts has no --plan form: --table best makes it on input of " + SizeText(kSampleBudget) +
           " at most, judged whole (one --plan per part above, on those lines alone, does the same).\n";
  return lines;
}

// Previews in the encoding --to names, else in the terminal's.
PreviewText PreviewsFor(const Settings& settings) {
  if (settings.to == TextEncoding::Utf8) return [](std::string_view cp1251) { return Cp1251ToUtf8(cp1251); };
  if (settings.to == TextEncoding::Cp1251) return [](std::string_view cp1251) { return std::string(cp1251); };
  return [](std::string_view cp1251) { return TerminalText(cp1251); };
}

// The exit status of a --guess run: an error outweighs a repair, which --check alone reports.
int GuessExitCode(const Settings& settings, bool anyError, bool anyRepair) {
  if (settings.check) return anyError ? kExitUsage : anyRepair ? kExitInputOutput : kExitSuccess;
  return anyError ? kExitInputOutput : kExitSuccess;
}

}  // namespace

int RunGuess(const Settings& settings) {
  Candidates candidates;
  if (const auto failure = LoadCandidates(ShippedCharsetsDirectory(settings), candidates)) {
    return settings.check ? Report({kExitUsage, failure->message}) : Report(*failure);
  }
  if (settings.charsetsDirectory) candidates.folderOption = " --charsets " + DisplayName(*settings.charsetsDirectory);
  const std::vector<path> inputs = settings.inputs.empty() ? std::vector<path>{"-"} : settings.inputs;
  const bool report = inputs.size() == 1 && !settings.check && !settings.tsv;
  bool anyError = false, anyRepair = false;
  std::string out;
  for (const path& input : inputs) {
    JudgedInput judged;
    const std::string name = DisplayName(input);
    if (const auto failure = JudgeInput(settings, candidates, input, judged)) {
      Report(*failure);
      anyError = true;
      if (settings.tsv) out += AnswerFields(name, nullptr);
      continue;
    }
    const GuessAnswer answer = AnswerOf(judged.guess, judged.readings, candidates);
    anyRepair = anyRepair || answer.status == GuessStatus::Repair;
    if (report) {
      out += GuessReport(judged.guess, judged.readings, candidates, PreviewsFor(settings));
      out += PartsLines(judged.parts, judged.sample, candidates);
    } else if (settings.tsv) {
      out += AnswerFields(name, &answer);
    } else {
      out += AnswerLine(IsStandardInput(input) ? "standard input" : name, answer);
    }
  }
  std::FILE* stream = BinaryStandardOutput();
  const bool written = std::fwrite(out.data(), 1, out.size(), stream) == out.size();
  if (!written || std::fflush(stream) != 0) {
    const int code = Report({kExitInputOutput, "cannot write standard output: " + ErrnoReason()});
    return settings.check ? kExitUsage : code;
  }
  return GuessExitCode(settings, anyError, anyRepair);
}

// The learned table must not replace one of the texts it was learned from.
std::optional<Failure> CheckLearnOutput(const LearnSamples& samples, const path& output) {
  for (const path* sample : {&samples.broken, &samples.correct}) {
    std::error_code error;
    if (std::filesystem::equivalent(output, *sample, error)) {
      return Failure{kExitUsage, "--output would overwrite the input " + Quoted(*sample)};
    }
  }
  return std::nullopt;
}

int RunLearn(const Settings& settings) {
  const LearnSamples& samples = *settings.learn;
  if (const auto failure = CheckLearnOutput(samples, *settings.outputFile)) return Report(*failure);
  std::string broken, correct;
  for (const auto& [name, bytes] : {std::pair{&samples.broken, &broken}, std::pair{&samples.correct, &correct}}) {
    if (const auto reason = ReadWholeFile(*name, *bytes, kLearnFileLimit)) {
      return Report({kExitInputOutput, "cannot read " + Quoted(*name) + ": " + *reason});
    }
  }
  const std::optional<LearnedTable> learned = LearnTable(broken, correct);
  if (!learned) {
    return Report({kExitUsage, "--learn needs two single-byte texts of one length, but " + Quoted(samples.broken) +
                                   " has " + DecimalText(static_cast<std::int64_t>(broken.size())) + " bytes and " +
                                   Quoted(samples.correct) + " " +
                                   DecimalText(static_cast<std::int64_t>(correct.size()))});
  }
  if (const auto failure = WriteTable(learned->table, *settings.outputFile)) return Report(*failure);
  for (const LearnConflict& conflict : learned->conflicts) WriteErrorLine("tarvisk-cli: " + ConflictMessage(conflict));
  return learned->conflicts.empty() ? kExitSuccess : kExitLearnConflicts;
}

std::optional<Failure> LoadRepairTables(const Settings& settings, std::vector<SubstitutionTable>& tables) {
  for (const std::string& name : TablesOf(RepairPlanOf(settings))) {
    TableStep step{name, path(std::u8string(name.begin(), name.end()))};
    ResolveShippedName(settings, step);
    Failure failure;
    std::optional<SubstitutionTable> table = BuildTable({step}, settings.utf8, failure);
    if (!table) return failure;
    tables.push_back(std::move(*table));
  }
  return std::nullopt;
}

std::optional<Failure> ResolveShippedTables(Settings& settings, HeldStreams& held) {
  ResolveShippedNames(settings);
  if (!HasBestStep(settings)) return std::nullopt;
  if (settings.plan) return Failure{kExitUsage, "--table best chooses the repair itself: leave out --plan"};
  Candidates candidates;
  if (const auto failure = LoadCandidates(ShippedCharsetsDirectory(settings), candidates)) return failure;
  if (settings.inputs.empty()) settings.inputs.push_back("-");
  InputSample sample;
  std::string unjudged;
  for (const path& input : settings.inputs) {
    InputSample piece;
    if (const auto failure = SampleHeadOrFile(input, held, piece, unjudged)) {
      // A file that cannot be read is judged without; the conversion reports it and goes on.
      if (IsStreamInput(input)) return failure;
      continue;
    }
    if (!sample.text.empty()) sample.text += '\n';
    sample.text += piece.text;
    sample.whole = settings.inputs.size() == 1 && piece.whole;
  }
  const std::vector<TextReading> readings = ReadingsOf(sample.text, settings);
  Guess guess = GuessRepair(readings, candidates.tables);
  const bool words = OfferLayoutWords(guess, readings, candidates.tables);
  std::string line = "tarvisk-cli: --table best: ";
  // Text that does not read one way throughout has no sure answer for the whole of it, and may be
  // repaired in parts; --from says how the whole input reads, so it has none.
  if (!guess.candidates.empty() && !settings.from && !ReadsOneWayThroughout(sample.text, candidates.tables)) {
    Confidence& sure = guess.candidates.front().confidence;
    sure = std::min(sure, Confidence::Unsure);
    const PartsRepair parts = RepairInParts(sample.text, candidates.tables);
    if (parts.worthIt && sample.whole) {
      ApplyParts(parts, sample.text, candidates, settings);
      WriteErrorLine(line + PartsInWords(parts, sample.text, candidates));
      return std::nullopt;
    }
    if (parts.worthIt) unjudged += PastTheSample();
  }
  const GuessCandidate& answer = guess.candidates.front();
  std::vector<TableStep>& steps = settings.tableSteps;
  if (answer.table == kNoTable) {
    DropBestSteps(settings);
  } else {
    const path& file = candidates.files[answer.table];
    for (TableStep& step : steps) {
      if (step.spec == kBestTableSpec) step = TableStep{DisplayName(file), file};
    }
  }
  // The result is written in the encoding it was read in, unless --to says otherwise.
  // Words typed with the wrong layout are repaired by the plan's own words step.
  settings.plan = words ? answer.plan : readings[answer.reading].plan;
  if (!settings.to) settings.utf8 = ReadsUtf8First(*settings.plan);
  const GuessAnswer said = AnswerOf(guess, readings, candidates);
  if (said.status == GuessStatus::Empty) {
    line += "the input is empty";
  } else if (said.status == GuessStatus::ReadsRight) {
    line += Verdict(said) + "; left unchanged";
  } else {
    line += said.repair + " (" + std::string(ConfidenceInWords(said.confidence)) + ")";
  }
  WriteErrorLine(line + unjudged);
  return std::nullopt;
}

}  // namespace tarvisk::cli
