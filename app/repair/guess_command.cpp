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
#include "table/charset_file.h"
#include "table/presets.h"

namespace tarvisk::app {
namespace {

// The source pane in every reading the guess weighs, whole: the guess itself sees a sample of each.
struct SourceReadings {
  std::string asIs;
  std::size_t lostAsIs = 0;
  std::string console;  // empty unless the pane holds characters Windows-1251 lacks
  std::size_t lostConsole = 0;
};

// Text that Windows-1251 holds whole was not copied from a console's pseudographics: the console
// reading is weighed only where the pane holds characters that Windows-1251 lacks.
SourceReadings ReadSource(App& app) {
  SourceReadings source;
  ReadWindowText(app.sourcePane, app.sourceBuffer);
  source.asIs = ToBytesCountingLost(app.sourceBuffer, source.lostAsIs);
  if (source.lostAsIs > 0) source.console = ToConsoleBytes(app.sourceBuffer, source.lostConsole);
  return source;
}

std::vector<TextReading> SampledReadings(const SourceReadings& source) {
  const bool sampled = source.asIs.size() > kSampleBudget;
  std::vector<TextReading> readings = StandardReadings(SampleOf(source.asIs), sampled);
  for (TextReading& reading : readings) reading.lostCharacters += source.lostAsIs;
  if (!source.console.empty())
    readings.push_back(TextReading{ReadingKind::Console, SampleOf(source.console), source.lostConsole});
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

std::string_view ReadingInRussian(ReadingKind kind) {
  switch (kind) {
    case ReadingKind::Utf8: return text::kUtf8InWords;
    case ReadingKind::Utf8Twice: return text::kUtf8TwiceInWords;
    case ReadingKind::Console: return text::kConsoleInWords;
    case ReadingKind::AsIs: break;
  }
  return text::kAsIsInWords;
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
    words = ReadingInRussian(reading.kind);
  } else {
    if (reading.kind != ReadingKind::AsIs) {
      words = ReadingInRussian(reading.kind);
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
  if (candidate.table != kNoTable) return ToWide(text::kGuessRepairedBy) + words + L" (" + sureness + L").";
  switch (reading.kind) {
    case ReadingKind::Utf8: return ToWide(text::kGuessReadsRightAsUtf8);
    case ReadingKind::Utf8Twice: return ToWide(text::kGuessReadsRightAsUtf8Twice);
    case ReadingKind::Console: return ToWide(text::kGuessReadsRightAsConsole);
    case ReadingKind::AsIs: break;
  }
  return ToWide(text::kGuessReadsRight);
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
void Apply(App& app, ReadingKind kind, const SourceReadings& source, const std::string* tableFile) {
  Utf8ReadingLosses losses;
  if (Utf8Decodings(kind) > 0) {
    const std::string text = Utf8ToCp1251Repeatedly(source.asIs, Utf8Decodings(kind), &losses);
    SetControlText(app, app.sourcePane, SourceTextAsIs(text));
  } else if (kind == ReadingKind::Console) {
    SetControlText(app, app.sourcePane, SourceTextAsIs(source.console));
  }
  if (tableFile) {
    ApplyTableFile(app, *tableFile);
  } else {
    FillPreset(PresetKind::Plain, app.table, app.cellWriter);
  }
  RefreshOutput(app);
  ReportLosses(app, losses);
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
  Apply(app, readings[candidate.reading].kind, source, file);
}

}  // namespace tarvisk::app
