#include "cli/analysis_commands.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/file_io.h"
#include "cli/output_file.h"
#include "cli/platform_io.h"
#include "cli/table_spec.h"
#include "detect/learn.h"
#include "detect/guess.h"
#include "detect/parts.h"
#include "detect/rank.h"
#include "detect/sample.h"
#include "strings/byte_string.h"
#include "strings/cp1251.h"
#include "table/charset_file.h"
#include "table/decode.h"
#include "table/presets.h"

namespace tarvisk::cli {
namespace {

using std::filesystem::path;

constexpr std::size_t kShownTables = 3;

// Built by appending: GCC 12 at -O2 warns falsely (-Wrestrict) about "'" + name + "'".
std::string Quoted(const path& name) {
  std::string quoted = "'";
  quoted += DisplayName(name);
  quoted += '\'';
  return quoted;
}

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

// The tables to choose from, the shipped files in name order.
struct Candidates {
  std::vector<CandidateTable> tables;
  std::vector<path> files;  // files[i] holds candidate i
};

std::optional<Failure> LoadCandidates(const path& directory, Candidates& candidates) {
  std::error_code error;
  std::vector<path> files;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    if (IsCharsetFile(it->path())) files.push_back(it->path());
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

bool IsStandardInput(const path& input) { return input == "-"; }

struct InputSample {
  std::string text;      // the pieces of SampleRanges, joined
  std::size_t head = 0;  // how many bytes at its start are the input's own start, for previews
};

std::string InputName(const path& input) { return IsStandardInput(input) ? "standard input" : Quoted(input); }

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

bool IsUtf8Reading(const TextReading& reading) { return ReadsUtf8First(reading.plan); }

// The plans that have names of their own: the file as it is, read as UTF-8 once or twice.
std::string ReadingName(const RepairPlan& plan) {
  const RepairPlan once{{Utf8Step()}};
  const RepairPlan twice{{Utf8Step(), CodePageStep(CodePage::Cp1251), Utf8Step()}};
  if (plan == once) return "UTF-8 file";
  if (plan == twice) return "UTF-8 file decoded twice";
  return {};
}

// "koi8r-shown-as-cp1251", "UTF-8 file, then koi8r-shown-as-cp1251", "as it is", "UTF-8 file as it is",
// "UTF-8 file decoded twice, then ..."; any other chain in the words of its steps.
std::string AnswerName(const GuessCandidate& candidate, const std::vector<TextReading>& readings,
                       const Candidates& candidates) {
  const RepairPlan& reading = readings[candidate.reading].plan;
  if (!candidate.plan.steps.empty() && candidate.plan.steps.back().kind == StepKind::Words) {
    return PlanInWords(candidate.plan, Language::English);
  }
  const std::string file = ReadingName(reading);
  if (reading.steps.empty() || !file.empty()) {
    if (reading.steps.size() > 1 && candidate.table == kNoTable) return file;
    if (candidate.table == kNoTable) return reading.steps.empty() ? "as it is" : file + " as it is";
    const std::string& table = candidates.tables[candidate.table].name;
    return reading.steps.empty() ? table : file + ", then " + table;
  }
  return PlanInWords(candidate.plan, Language::English);
}

std::string Verdict(const Guess& guess, const std::vector<TextReading>& readings, const Candidates& candidates) {
  if (readings.front().cp1251.empty()) return "The input is empty: nothing to repair";
  const GuessCandidate& answer = guess.candidates.front();
  const std::string sure = " (" + std::string(ConfidenceInWords(answer.confidence)) + ")";
  if (!guess.readsRight) return "Repair: " + AnswerName(answer, readings, candidates) + sure;
  const bool utf8 = IsUtf8Reading(readings[answer.reading]);
  return std::string(utf8 ? "Reads right as UTF-8" : "Reads right as it is") + sure;
}

// The repair in parts, when the text does not read one way throughout and one is worth offering:
// each part's lines (of the sample) and the plan that repairs it.
std::string PartsLines(const PartsRepair& repair, std::string_view sample, const Candidates& candidates) {
  if (!repair.worthIt) return {};
  std::string lines = "In parts (" + std::string(ConfidenceInWords(repair.confidence)) + "), by the lines of the sample:\n";
  for (const TextPart& part : repair.parts) {
    const auto first = std::count(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(part.begin), '\n') + 1;
    const auto last = first + std::count(sample.begin() + static_cast<std::ptrdiff_t>(part.begin),
                                         sample.begin() + static_cast<std::ptrdiff_t>(part.end) - 1, '\n');
    lines += "  lines " + DecimalText(first) + "-" + DecimalText(last) + ": --plan " +
             PlanText(PlanOf(part, candidates.tables)) + "\n";
  }
  return lines;
}

// The converter's options that make the answer.
std::string PlanLine(const GuessCandidate& answer) { return "Plan: --plan " + PlanText(answer.plan); }

std::string GainText(double gain) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%+.0f bits", gain);
  return text.data();
}

// The verdict, then the best three: rank, name, gain, how sure, preview.
std::string GuessLines(const Guess& guess, const std::vector<TextReading>& readings, const Candidates& candidates,
                       bool utf8) {
  const std::size_t shown = std::min(kShownTables, guess.candidates.size());
  std::vector<std::string> names;
  std::size_t nameWidth = 0, gainWidth = 0;
  for (std::size_t i = 0; i < shown; ++i) {
    names.push_back(AnswerName(guess.candidates[i], readings, candidates));
    nameWidth = std::max(nameWidth, names.back().size());
    gainWidth = std::max(gainWidth, GainText(guess.candidates[i].gain).size());
  }
  std::string lines = Verdict(guess, readings, candidates) + "\n";
  if (readings.front().cp1251.empty()) return lines;
  lines += PlanLine(guess.candidates.front()) + "\n";
  for (const TextReading& reading : readings) {
    if (IsUtf8Reading(reading) && reading.lostCharacters != 0) {
      const bool one = reading.lostCharacters == 1;
      if (reading.kind != ReadingKind::Utf8 && reading.kind != ReadingKind::Utf8Twice) continue;
      if (reading.plan.steps.size() > 3) continue;  // said of the readings people know
      lines += std::string(reading.kind == ReadingKind::Utf8Twice ? "Read as UTF-8 twice, " : "Read as UTF-8, ") +
               DecimalText(static_cast<std::int64_t>(reading.lostCharacters)) +
               (one ? " character of the sample has" : " characters of the sample have") +
               " no code in Windows-1251\n";
    }
  }
  for (std::size_t i = 0; i < shown; ++i) {
    const GuessCandidate& candidate = guess.candidates[i];
    lines += DecimalText(static_cast<std::int64_t>(i + 1)) + ". " + names[i];
    lines += std::string(nameWidth - names[i].size(), ' ');
    lines += "  " + RightJustify(GainText(candidate.gain), gainWidth, ' ');
    const std::string_view sure = ConfidenceInWords(candidate.confidence);
    lines += "  " + std::string(sure) + std::string(std::string_view("almost certain").size() - sure.size(), ' ');
    lines += "  " + (utf8 ? Cp1251ToUtf8(candidate.preview) : candidate.preview);
    while (lines.back() == ' ') lines.pop_back();
    lines += "\n";
  }
  return lines;
}

int Report(const Failure& failure) {
  WriteErrorLine("tarvisk-cli: " + failure.message);
  return failure.exitCode;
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
    return Failure{kExitInputOutput, "cannot write " + (IsStandardInput(name) ? "standard output" : Quoted(name)) +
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
    return "--guess takes only one input, --from, --to (or --utf8) and --charsets";
  }
  if (settings.inputs.size() > 1) return "--guess takes one input at a time";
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

bool HasBestStep(const Settings& settings) {
  return std::any_of(settings.tableSteps.begin(), settings.tableSteps.end(),
                     [](const TableStep& step) { return step.spec == kBestTableSpec; });
}

}  // namespace

std::string ApplyGuess(Settings& settings, std::span<const Argument> values) {
  settings.guess = true;
  if (!values.empty()) settings.inputs.push_back(values[0].path);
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
  return {};
}

path ShippedCharsetsDirectory(const Settings& settings) {
  if (settings.charsetsDirectory) return *settings.charsetsDirectory;
  return ExecutableDirectory() / "charsets";
}

int RunGuess(const Settings& settings) {
  Candidates candidates;
  if (const auto failure = LoadCandidates(ShippedCharsetsDirectory(settings), candidates)) return Report(*failure);
  InputSample sample;
  const path input = settings.inputs.empty() ? path("-") : settings.inputs.front();
  if (const auto failure = SampleInput(input, sample)) return Report(*failure);
  const std::vector<TextReading> readings = ReadingsOf(sample.text, settings);
  Guess guess = GuessRepair(readings, candidates.tables);
  OfferLayoutWords(guess, readings, candidates.tables);
  // Text that does not read one way throughout has no sure answer for the whole of it.
  const bool oneWay = ReadsOneWayThroughout(sample.text, candidates.tables);
  if (!oneWay) guess.candidates.front().confidence = std::min(guess.candidates.front().confidence, Confidence::Unsure);
  // Previews come in the encoding that --table best would write, so a UTF-8 file shows as UTF-8.
  bool utf8Previews = settings.utf8;
  if (!settings.to && !settings.from && !guess.candidates.empty()) {
    utf8Previews = IsUtf8Reading(readings[guess.candidates.front().reading]);
  }
  std::string lines = GuessLines(guess, readings, candidates, utf8Previews);
  if (!oneWay) lines += PartsLines(RepairInParts(sample.text, candidates.tables), sample.text, candidates);
  std::FILE* out = BinaryStandardOutput();
  const bool written = std::fwrite(lines.data(), 1, lines.size(), out) == lines.size();
  if (!written || std::fflush(out) != 0) {
    return Report({kExitInputOutput, "cannot write standard output: " + ErrnoReason()});
  }
  return kExitSuccess;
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
    if (const auto failure = SampleHeadOrFile(input, held, piece, unjudged)) return failure;
    if (!sample.text.empty()) sample.text += '\n';
    sample.text += piece.text;
  }
  const std::vector<TextReading> readings = ReadingsOf(sample.text, settings);
  Guess guess = GuessRepair(readings, candidates.tables);
  const bool words = OfferLayoutWords(guess, readings, candidates.tables);
  CapByParts(guess, sample.text, candidates.tables);
  const GuessCandidate& answer = guess.candidates.front();
  std::vector<TableStep>& steps = settings.tableSteps;
  if (answer.table == kNoTable) {
    // Nothing to apply (a "plain" step would undo the earlier ones).
    std::erase_if(steps, [](const TableStep& step) { return step.spec == kBestTableSpec; });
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
  std::string said = "tarvisk-cli: --table best: ";
  if (guess.readsRight) {
    said += Verdict(guess, readings, candidates) + "; left unchanged";
  } else {
    said += AnswerName(answer, readings, candidates) + " (" + std::string(ConfidenceInWords(answer.confidence)) + ")";
  }
  if (readings.front().cp1251.empty()) said = "tarvisk-cli: --table best: the input is empty";
  WriteErrorLine(said + unjudged);
  return std::nullopt;
}

}  // namespace tarvisk::cli
