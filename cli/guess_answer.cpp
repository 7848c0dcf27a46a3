/*
 * Turns a finished guess into text for people and for scripts. AnswerOf condenses the guess to its
 * first candidate, and the verdict, the line per input and the tab-separated record are all
 * formatted from that answer. The report starts from the same answer, then goes back to the guess
 * to list its leading candidates. Candidates point to readings and tables by index, so the
 * readings and tables passed in must be the ones the guess was made with, in the same order, with
 * at least one reading.
 */
#include "cli/guess_answer.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "cli/platform_io.h"
#include "repair/plan.h"
#include "strings/byte_string.h"

namespace tarvisk::cli {
namespace {

constexpr std::size_t kShownTables = 3;

bool IsUtf8Reading(const TextReading& reading) { return ReadsUtf8First(reading.plan); }

// The plans that have names of their own: the file read as UTF-8 once, twice or three times.
std::string ReadingName(const RepairPlan& plan) {
  // Grows by two steps a turn, so the names stand for plans of one, three and five steps. Any
  // other plan, the empty one included, gets an empty name.
  RepairPlan decoded{{Utf8Step()}};
  for (const char* name : {"UTF-8 file", "UTF-8 file decoded twice", "UTF-8 file decoded three times"}) {
    if (plan == decoded) return name;
    decoded.steps.push_back(CodePageStep(CodePage::Cp1251));
    decoded.steps.push_back(Utf8Step());
  }
  return {};
}

// "koi8r-shown-as-cp1251", "UTF-8 file, then koi8r-shown-as-cp1251", "as it is", "UTF-8 file as it is",
// "UTF-8 file decoded twice, then ..."; any other chain in the words of its steps.
std::string CandidateName(const GuessCandidate& candidate, std::span<const TextReading> readings,
                          const Candidates& candidates) {
  const RepairPlan& reading = readings[candidate.reading].plan;
  // A name built from reading and table alone would leave out a closing Words step, so such a plan
  // is spelled out whole.
  if (!candidate.plan.steps.empty() && candidate.plan.steps.back().kind == StepKind::Words) {
    return PlanInWords(candidate.plan, Language::English);
  }
  const std::string file = ReadingName(reading);
  if (reading.steps.empty() || !file.empty()) {
    // A reading of several steps already names the repair, as in "UTF-8 file decoded twice". With
    // one step or none nothing more is done to the text, so the name says "as it is".
    if (reading.steps.size() > 1 && candidate.table == kNoTable) return file;
    if (candidate.table == kNoTable) return reading.steps.empty() ? "as it is" : file + " as it is";
    const std::string& table = candidates.tables[candidate.table].name;
    return reading.steps.empty() ? table : file + ", then " + table;
  }
  return PlanInWords(candidate.plan, Language::English);
}

// What the UTF-8 readings people know lost, a line each.
std::string LossLines(std::span<const TextReading> readings) {
  std::string lines;
  for (const TextReading& reading : readings) {
    if (!IsUtf8Reading(reading) || reading.lostCharacters == 0) continue;
    if (reading.kind != ReadingKind::Utf8 && reading.kind != ReadingKind::Utf8Twice) continue;
    // Three steps are what decoding twice takes in ReadingName; longer chains get no line even
    // when their kind matches.
    if (reading.plan.steps.size() > 3) continue;
    const bool one = reading.lostCharacters == 1;
    lines += std::string(reading.kind == ReadingKind::Utf8Twice ? "Read as UTF-8 twice, " : "Read as UTF-8, ") +
             DecimalText(static_cast<std::int64_t>(reading.lostCharacters)) +
             (one ? " character of the sample has" : " characters of the sample have") +
             " no code in Windows-1251\n";
  }
  return lines;
}

std::string GainText(double gain) {
  std::array<char, 32> text{};
  // The plus flag puts a sign on gains too: 12.6 becomes "+13 bits".
  std::snprintf(text.data(), text.size(), "%+.0f bits", gain);
  return text.data();
}

// A name on one line: a line end in it would start a line of its own.
std::string OnOneLine(std::string_view name) {
  std::string line(name);
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, '?');
  return line;
}

// A field of a tab-separated line, with tab, line ends and backslash escaped.
std::string Field(std::string_view text) {
  std::string field;
  for (const char c : text) {
    switch (c) {
      case '\t': field += "\\t"; break;
      case '\n': field += "\\n"; break;
      case '\r': field += "\\r"; break;
      // Escaped as well, so that a backslash followed by n in a name stays distinct from an
      // escaped line end.
      case '\\': field += "\\\\"; break;
      default: field += c;
    }
  }
  return field;
}

// The confidence words with hyphens for spaces, so that the field is a single word.
std::string ConfidenceField(Confidence confidence) {
  std::string words(ConfidenceInWords(confidence));
  std::replace(words.begin(), words.end(), ' ', '-');
  return words;
}

}  // namespace

// Relies on the candidates being ordered best first. The repair, plan, confidence and gain are
// filled in even when the text reads right, so callers must look at the status to tell the two
// cases apart.
GuessAnswer AnswerOf(const Guess& guess, std::span<const TextReading> readings, const Candidates& candidates) {
  GuessAnswer answer;
  answer.plan = std::string(kNoRepairText);
  // With no text or no candidates only the plan is set; the other fields keep their defaults.
  if (readings.front().cp1251.empty() || guess.candidates.empty()) return answer;
  const GuessCandidate& best = guess.candidates.front();
  answer.status = guess.readsRight ? GuessStatus::ReadsRight : GuessStatus::Repair;
  answer.repair = CandidateName(best, readings, candidates);
  answer.plan = PlanText(best.plan);
  answer.utf8Reading = IsUtf8Reading(readings[best.reading]);
  answer.confidence = best.confidence;
  answer.gain = best.gain;
  return answer;
}

// ReadsRight leaves the switch and is worded by the last return, which depends on whether the best
// candidate's reading starts from UTF-8.
std::string Verdict(const GuessAnswer& answer) {
  const std::string sure = " (" + std::string(ConfidenceInWords(answer.confidence)) + ")";
  switch (answer.status) {
    case GuessStatus::Empty: return "The input is empty: nothing to repair";
    case GuessStatus::Repair: return "Repair: " + answer.repair + sure;
    case GuessStatus::ReadsRight: break;
  }
  return std::string(answer.utf8Reading ? "Reads right as UTF-8" : "Reads right as it is") + sure;
}

std::string GuessReport(const Guess& guess, std::span<const TextReading> readings, const Candidates& candidates,
                        const PreviewText& preview) {
  const GuessAnswer answer = AnswerOf(guess, readings, candidates);
  std::string lines = Verdict(answer) + "\n";
  if (readings.front().cp1251.empty()) return lines;
  lines += "Plan: --plan " + answer.plan;
  // The folder option is added only when the best plan names tables, since other plans run without
  // it.
  if (!TablesOf(guess.candidates.front().plan).empty()) lines += candidates.folderOption;
  lines += "\n";
  lines += LossLines(readings);
  const std::size_t shown = std::min(kShownTables, guess.candidates.size());
  std::vector<std::string> names;
  std::size_t nameWidth = 0, gainWidth = 0;
  // A first pass over the candidates finds the widest name and gain; the second pads to those
  // widths so that the columns line up. Widths are counted in bytes.
  for (std::size_t i = 0; i < shown; ++i) {
    names.push_back(CandidateName(guess.candidates[i], readings, candidates));
    nameWidth = std::max(nameWidth, names.back().size());
    gainWidth = std::max(gainWidth, GainText(guess.candidates[i].gain).size());
  }
  for (std::size_t i = 0; i < shown; ++i) {
    const GuessCandidate& candidate = guess.candidates[i];
    lines += DecimalText(static_cast<std::int64_t>(i + 1)) + ". " + names[i];
    lines += std::string(nameWidth - names[i].size(), ' ');
    lines += "  " + RightJustify(GainText(candidate.gain), gainWidth, ' ');
    const std::string_view sure = ConfidenceInWords(candidate.confidence);
    // Pads to the 14 characters of "almost certain". The subtraction is unsigned, so no confidence
    // wording may be longer than that; a longer one needs a new width here.
    lines += "  " + std::string(sure) + std::string(std::string_view("almost certain").size() - sure.size(), ' ');
    // The preview comes last and may be empty or end in spaces; the loop below trims these along
    // with the column padding. It stops at the latest at the candidate's own text, as each row
    // starts with a number.
    lines += "  " + preview(candidate.preview);
    while (lines.back() == ' ') lines.pop_back();
    lines += "\n";
  }
  return lines;
}

std::string AnswerLine(std::string_view name, const GuessAnswer& answer) {
  std::string line = OnOneLine(name) + ": ";
  const std::string sure = " (" + std::string(ConfidenceInWords(answer.confidence)) + ")\n";
  switch (answer.status) {
    case GuessStatus::Empty: return line + "empty\n";
    case GuessStatus::Repair: return line + answer.repair + sure;
    case GuessStatus::ReadsRight: break;
  }
  return line + (answer.utf8Reading ? "reads right as UTF-8" : "reads right as it is") + sure;
}

// Each record has five fields: name, status, plan, confidence and gain. A null answer stands for
// an input that failed and leaves the last three empty, but the four tabs stay, so a reader can
// split every record alike.
std::string AnswerFields(std::string_view name, const GuessAnswer* answer) {
  if (answer == nullptr) return Field(name) + "\terror\t\t\t\n";
  if (answer->status == GuessStatus::Empty) return Field(name) + "\tempty\t" + answer->plan + "\t\t0\n";
  const std::string_view status = answer->status == GuessStatus::Repair ? "repair" : "reads-right";
  std::array<char, 32> gain{};
  // One decimal and no sign for a positive gain, unlike the rounded figure in the report.
  std::snprintf(gain.data(), gain.size(), "%.1f", answer->gain);
  return Field(name) + "\t" + std::string(status) + "\t" + Field(answer->plan) + "\t" +
         ConfidenceField(answer->confidence) + "\t" + gain.data() + "\n";
}

}  // namespace tarvisk::cli
