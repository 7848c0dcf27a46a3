// Command 100: the guess of the converter run on the source pane, its answers offered in the
// "Подбор набора" dialog, and the chosen one applied.
#include <windows.h>

#include <algorithm>
#include <climits>

#include "app/repair/guess_dialog.h"
#include "app/repair/ready_tables.h"
#include "app/repair/repair_commands.h"
#include "app/repair/text_commands.h"
#include "app/shell/dialogs.h"
#include "app/shell/ui_text.h"
#include "app/table/table_commands.h"
#include "detect/guess.h"
#include "detect/parts.h"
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
    if (candidates.tables.size() == before) continue;
    // A plan names a table by its file, as the converter's plans do.
    const std::u8string file = ready.file.filename().u8string();
    candidates.tables.back().stepName.assign(file.begin(), file.end());
    candidates.files.push_back(std::move(*bytes));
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

// The repair of the words typed with the Latin layout on: the plan ends in a words step.
bool RetypesWords(const RepairPlan& plan) { return !plan.steps.empty() && plan.steps.back().kind == StepKind::Words; }

// "KOI8-R, ...", "Текст в UTF-8, затем KOI8-R, ...", "Как есть"; and what the reading lost, if anything.
std::wstring RepairInWords(const GuessCandidate& candidate, const TextReading& reading, const Candidates& tables) {
  std::string words;
  if (RetypesWords(candidate.plan)) {
    if (!reading.plan.steps.empty()) words = ReadingInRussian(reading) + std::string(text::kThen);
    words += text::kLayoutWordsInWords;
  } else if (candidate.table == kNoTable) {
    words = ReadingInRussian(reading);
  } else {
    if (reading.kind != ReadingKind::AsIs) {
      words = ReadingInRussian(reading);
      if (!words.empty()) words += text::kThen;  // nothing to say of the pane's characters as they are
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
  if (candidate.table == kNoTable && !RetypesWords(candidate.plan)) {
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

// "По частям: строки 1-2 как есть; строки 3-9 KOI8-R, ...": each part and what repairs it.
std::wstring PartsInWords(const PartsRepair& repair, std::string_view text, const Candidates& tables) {
  std::wstring words = ToWide(text::kInPartsInWords);
  for (const TextPart& part : repair.parts) {
    const auto begin = text.begin() + static_cast<std::ptrdiff_t>(part.begin);
    const auto first = std::count(text.begin(), begin, '\n') + 1;
    const auto last = first + std::count(begin, text.begin() + static_cast<std::ptrdiff_t>(part.end) - 1, '\n');
    if (&part != &repair.parts.front()) words += L"; ";
    words += ToWide(text::kLinesInWords) + std::to_wstring(first) + L"-" + std::to_wstring(last);
    if (part.readsRight) {
      words += ToWide(text::kLeftAsTheyAreInWords);
      continue;
    }
    TextReading reading{part.kind, {}, 0, part.plan};
    if (part.table != kNoTable) reading.plan.steps.pop_back();
    GuessCandidate candidate;
    candidate.table = part.table;
    candidate.plan = part.plan;
    words += L' ' + RepairInWords(candidate, reading, tables);
  }
  return words;
}

// An answer the dialog offers: one of the guess's, or the repair in parts.
struct Offer {
  std::size_t candidate = 0;
  bool parts = false;
};

GuessChoice ChoiceOf(const Guess& guess, const std::vector<TextReading>& readings, const Candidates& tables,
                     const SourceReadings& source, const std::optional<PartsRepair>& parts,
                     std::vector<Offer>& offers) {
  GuessChoice choice;
  if (source.lostAsIs > 0) choice.notice = ToWide(text::kPaneLostText) + CountText(source.lostAsIs) + L'.';
  if (parts) {
    GuessRow row{PartsInWords(*parts, source.characters, tables), ToWide(ConfidenceInRussian(parts->confidence)),
                 ToWide(PreviewOfRepair(parts->text)), {}};
    row.heading = ToWide(text::kGuessRepairedBy) + row.repair + L" (" + row.sureness + L").";
    choice.rows.push_back(std::move(row));
    offers.push_back({0, true});
  }
  for (std::size_t i = 0; i < guess.candidates.size(); ++i) {
    const GuessCandidate& candidate = guess.candidates[i];
    const TextReading& reading = readings[candidate.reading];
    GuessRow row{RepairInWords(candidate, reading, tables), ToWide(ConfidenceInRussian(candidate.confidence)),
                 ToWide(candidate.preview), {}};
    row.heading = HeadingOf(candidate, reading, row.repair, row.sureness);
    choice.rows.push_back(std::move(row));
    offers.push_back({i, false});
  }
  choice.worthALook = WorthALook(choice.rows);
  choice.selected = 0;  // the answer comes first
  return choice;
}

// The tables a plan's table and words steps name, found among the candidates.
std::vector<SubstitutionTable> TablesFor(const RepairPlan& plan, const Candidates& tables) {
  std::vector<SubstitutionTable> loaded;
  for (const std::string& name : TablesOf(plan)) {
    const auto found = std::find_if(tables.tables.begin(), tables.tables.end(),
                                    [&](const CandidateTable& candidate) { return candidate.stepName == name; });
    if (found != tables.tables.end()) loaded.push_back(found->table);
  }
  return loaded;
}

// A repair of the source text itself: it replaces the pane's text as a paste would (Ctrl+Z brings the
// old text back), and the plain table shows it in the output.
void ReplaceSource(App& app, const std::string& repaired, const Utf8ReadingLosses& losses) {
  const std::wstring text = ToWide(SourceTextAsIs(repaired));
  SendMessageW(app.sourcePane, EM_SETSEL, 0, static_cast<LPARAM>(INT_MAX));
  SendMessageW(app.sourcePane, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
  FillPreset(PresetKind::Plain, app.table, app.cellWriter);
  RefreshOutput(app);
  ReportLosses(app, losses, Unmappable::Replaced);  // the repair wrote them as '?' into the source
}

// Only the words typed with the Latin layout on retyped, over the whole text in the answer's reading.
void ApplyWords(App& app, const GuessCandidate& candidate, const TextReading& reading, const SourceReadings& source,
                const Candidates& tables) {
  Utf8ReadingLosses losses;
  const std::string& input = reading.plan.steps.empty() ? source.asIs : source.characters;
  ReplaceSource(app, ApplyPlan(candidate.plan, TablesFor(candidate.plan, tables), input, &losses), losses);
}

// Each part of the pane's characters by its own plan, in order.
void ApplyParts(App& app, const PartsRepair& repair, const SourceReadings& source, const Candidates& tables) {
  Utf8ReadingLosses losses;
  std::string text;
  const std::string_view characters = source.characters;
  for (const TextPart& part : repair.parts) {
    text += ApplyPlan(part.plan, TablesFor(part.plan, tables), characters.substr(part.begin, part.end - part.begin),
                      &losses);
  }
  ReplaceSource(app, text, losses);
}

// The repair in parts, where the pane's text does not read one way throughout and one is worth
// making. It is judged on the text whole, so only a text within the sample's size gets one.
std::optional<PartsRepair> PartsOffer(Guess& guess, const SourceReadings& source, const Candidates& tables) {
  if (source.characters.size() > kSampleBudget || ReadsOneWayThroughout(source.characters, tables.tables)) {
    return std::nullopt;
  }
  Confidence& sure = guess.candidates.front().confidence;
  sure = std::min(sure, Confidence::Unsure);
  PartsRepair repair = RepairInParts(source.characters, tables.tables);
  if (!repair.worthIt) return std::nullopt;
  return repair;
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
  Guess guess = GuessRepair(readings, tables.tables);
  if (guess.candidates.empty()) return;
  OfferLayoutWords(guess, readings, tables.tables);
  const std::optional<PartsRepair> parts = PartsOffer(guess, source, tables);
  std::vector<Offer> offers;
  const std::optional<std::size_t> chosen =
      AskGuessChoice(app.window, ChoiceOf(guess, readings, tables, source, parts, offers));
  if (!chosen || *chosen >= offers.size()) return;
  if (offers[*chosen].parts) return ApplyParts(app, *parts, source, tables);
  const GuessCandidate& candidate = guess.candidates[offers[*chosen].candidate];
  if (RetypesWords(candidate.plan)) return ApplyWords(app, candidate, readings[candidate.reading], source, tables);
  const std::string* file = candidate.table == kNoTable ? nullptr : &tables.files[candidate.table];
  Apply(app, readings[candidate.reading], source, file);
}

}  // namespace tarvisk::app
