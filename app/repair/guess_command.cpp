// Command 100: the guess of the converter run on the source pane, its answers offered in the
// "Подбор набора" dialog, and the chosen one applied.
#include <windows.h>

#include <algorithm>

#include "app/repair/guess_dialog.h"
#include "app/repair/ready_tables.h"
#include "app/repair/repair_commands.h"
#include "app/repair/text_commands.h"
#include "app/shell/dialogs.h"
#include "app/shell/ui_text.h"
#include "app/table/table_commands.h"
#include "detect/guess.h"
#include "detect/sample.h"
#include "repair/stages.h"
#include "table/charset_file.h"
#include "table/presets.h"

namespace tarvisk::app {
namespace {

// The source pane as the guess weighs it, whole: its bytes (Windows-1251, what the table sees) and its
// characters (UTF-8), which every chain starts from; the guess itself sees a sample of each.
struct SourceReadings {
  std::string asIs;
  std::size_t lostAsIs = 0;
  std::string characters;
};

SourceReadings ReadSource(App& app) {
  SourceReadings source;
  ReadWindowText(app.sourcePane, app.sourceBuffer);
  source.asIs = ToBytesCountingLost(app.sourceBuffer, source.lostAsIs);
  source.characters = ToUtf8(app.sourceBuffer);
  return source;
}

// The pane as it is, and every chain over its characters: a plan's first step, "utf8", takes the
// pane's characters, so that a console's box drawing, which Windows-1251 lacks, goes back into its
// CP866 bytes exactly. The pane's characters taken into Windows-1251 are the text as it is.
std::vector<TextReading> SampledReadings(const SourceReadings& source) {
  std::vector<TextReading> readings{TextReading{ReadingKind::AsIs, SampleOf(source.asIs), source.lostAsIs, {}}};
  const RepairPlan characters{{Utf8Step()}};
  const bool sampled = source.characters.size() > kSampleBudget;
  for (TextReading& chain : ChainReadings(SampleOf(source.characters), sampled, kMostUtf8Layers + 1)) {
    if (chain.plan.steps.empty() || chain.plan == characters) continue;
    readings.push_back(std::move(chain));
  }
  return readings;
}

// The ready tables that could be read, as candidates (tables with the same entries as one), and the
// file bytes of each candidate, for loading it as "Открыть набор..." would.
struct Candidates {
  std::vector<CandidateTable> tables;
  std::vector<std::string> files;
};

Candidates ReadCandidates(App& app) {
  Candidates candidates;
  std::vector<const ReadyTable*> unreadable;
  for (const ReadyTable& ready : app.readyTables) {
    std::optional<std::string> bytes = ReadReadyTable(ready);
    if (!bytes) {
      unreadable.push_back(&ready);
      continue;
    }
    SubstitutionTable table;
    FillPreset(PresetKind::Plain, table, CellWriter{});
    LoadCharsetFile(*bytes, table, CellWriter{});
    const std::size_t before = candidates.tables.size();
    AddCandidate(candidates.tables, ready.title, std::move(table));
    if (candidates.tables.size() > before) candidates.files.push_back(std::move(*bytes));
  }
  ReportUnreadableTables(app, unreadable);
  return candidates;
}

// The pane's bytes read as UTF-8 `times` times: the pane's characters, then Windows-1251 and UTF-8 over.
RepairPlan ReadAsUtf8(int times) {
  RepairPlan plan{{Utf8Step()}};
  for (int i = 0; i < times; ++i) plan.steps.insert(plan.steps.end(), {CodePageStep(CodePage::Cp1251), Utf8Step()});
  return plan;
}

// The readings people know by name; any other chain in the words of its steps after the first
// (which only takes the pane's characters).
std::string ReadingInRussian(const TextReading& reading) {
  const std::vector<RepairStep>& steps = reading.plan.steps;
  if (steps.empty()) return std::string(text::kAsIsInWords);
  const std::string_view named[] = {text::kUtf8InWords, text::kUtf8TwiceInWords, text::kUtf8ThriceInWords};
  for (int times = 1; times <= 3; ++times) {
    if (reading.plan == ReadAsUtf8(times)) return std::string(named[times - 1]);
  }
  RepairPlan rest{{steps.begin() + 1, steps.end()}};
  const bool console = !rest.steps.empty() && rest.steps.front() == CodePageStep(CodePage::Cp866);
  if (console) rest.steps.erase(rest.steps.begin());
  std::string words = console ? std::string(text::kConsoleInWords) : std::string();
  if (console && !rest.steps.empty()) words += text::kThen;
  if (!rest.steps.empty()) words += Utf8ToCp1251Lossy(PlanInWords(rest, Language::Russian));
  return words;
}

std::string_view ConfidenceInRussian(Confidence confidence) {
  switch (confidence) {
    case Confidence::Unlikely: return text::kUnlikelyInWords;
    case Confidence::Unsure: return text::kUnsureInWords;
    case Confidence::Likely: return text::kLikelyInWords;
    case Confidence::AlmostCertain: return text::kAlmostCertainInWords;
  }
  return text::kUnsureInWords;
}

// "KOI8-R, ...", "Текст в UTF-8, затем KOI8-R, ...", "Как есть"; and what the reading lost, if anything.
std::wstring RepairInWords(const GuessCandidate& candidate, const TextReading& reading, const Candidates& tables) {
  std::string words;
  if (candidate.table == kNoTable) {
    words = ReadingInRussian(reading);
  } else {
    if (reading.kind != ReadingKind::AsIs) {
      words = ReadingInRussian(reading);
      words += text::kThen;
    }
    words += tables.tables[candidate.table].name;
  }
  std::wstring wide = ToWide(words);
  if (reading.lostCharacters > 0) wide += ToWide(text::kLostInWords) + CountText(reading.lostCharacters) + L')';
  return wide;
}

// What an answer says, for the line above the list: that the text reads right in its reading, or
// which repair makes it read right and how sure that is.
std::wstring HeadingOf(const GuessCandidate& candidate, const TextReading& reading, const std::wstring& words,
                       const std::wstring& sureness) {
  const RepairPlan console{{Utf8Step(), CodePageStep(CodePage::Cp866)}};
  if (candidate.table == kNoTable) {
    if (reading.plan.steps.empty()) return ToWide(text::kGuessReadsRight);
    if (reading.plan == ReadAsUtf8(1)) return ToWide(text::kGuessReadsRightAsUtf8);
    if (reading.plan == ReadAsUtf8(2)) return ToWide(text::kGuessReadsRightAsUtf8Twice);
    if (reading.plan == console) return ToWide(text::kGuessReadsRightAsConsole);
  }
  return ToWide(text::kGuessRepairedBy) + words + L" (" + sureness + L").";
}

// The answers listed at first: the best few whose first lines differ from every one above them.
constexpr std::size_t kAnswersWorthALook = 4;

std::vector<std::size_t> WorthALook(const std::vector<GuessRow>& rows) {
  std::vector<std::size_t> listed;
  for (std::size_t answer = 0; answer < rows.size() && listed.size() < kAnswersWorthALook; ++answer) {
    const bool seen = std::any_of(listed.begin(), listed.end(),
                                  [&](std::size_t earlier) { return rows[earlier].preview == rows[answer].preview; });
    if (!seen) listed.push_back(answer);
  }
  return listed;
}

GuessChoice ChoiceOf(const Guess& guess, const std::vector<TextReading>& readings, const Candidates& tables,
                     const SourceReadings& source) {
  GuessChoice choice;
  if (source.lostAsIs > 0) choice.notice = ToWide(text::kPaneLostText) + CountText(source.lostAsIs) + L'.';
  for (const GuessCandidate& candidate : guess.candidates) {
    const TextReading& reading = readings[candidate.reading];
    GuessRow row{RepairInWords(candidate, reading, tables), ToWide(ConfidenceInRussian(candidate.confidence)),
                 ToWide(candidate.preview), {}};
    row.heading = HeadingOf(candidate, reading, row.repair, row.sureness);
    choice.rows.push_back(std::move(row));
  }
  choice.worthALook = WorthALook(choice.rows);
  choice.selected = 0;  // the answer comes first
  return choice;
}

// The source re-read as the reading says (the whole text, not the sample), the table loaded, the output
// refreshed.
void Apply(App& app, const TextReading& reading, const SourceReadings& source, const std::string* tableFile) {
  Utf8ReadingLosses losses;
  if (!reading.plan.steps.empty()) {
    // The converter's --plan over the pane's characters.
    const std::string text = ApplyPlan(reading.plan, {}, source.characters, &losses);
    SetControlText(app, app.sourcePane, SourceTextAsIs(text));
  }
  if (tableFile) {
    ApplyTableFile(app, *tableFile);
  } else {
    FillPreset(PresetKind::Plain, app.table, app.cellWriter);
  }
  RefreshOutput(app);
  ReportLosses(app, losses, Unmappable::Replaced);
}

}  // namespace

void GuessTable(App& app) {
  ReportMissingTablesFolder(app);  // the readings are still weighed without the tables
  const SourceReadings source = ReadSource(app);
  if (source.asIs.empty()) {
    ShowNotice(app.window, text::kGuessCaption, ToWide(text::kGuessNothing));
    return;
  }
  const Candidates tables = ReadCandidates(app);
  const std::vector<TextReading> readings = SampledReadings(source);
  const Guess guess = GuessRepair(readings, tables.tables);
  if (guess.candidates.empty()) return;
  const std::optional<std::size_t> chosen = AskGuessChoice(app.window, ChoiceOf(guess, readings, tables, source));
  if (!chosen || *chosen >= guess.candidates.size()) return;
  const GuessCandidate& candidate = guess.candidates[*chosen];
  const std::string* file = candidate.table == kNoTable ? nullptr : &tables.files[candidate.table];
  Apply(app, readings[candidate.reading], source, file);
}

}  // namespace tarvisk::app
