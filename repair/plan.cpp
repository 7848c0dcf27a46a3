/*
 * Turns repair plans into text and back, and into words for people. PlanText writes each step
 * through StepText; ParsePlan cuts the text at commas, has ParseStep read each part and then lets
 * OrderProblem judge the whole sequence. StepText and ParseStep share the prefixes and the
 * encoding names, so a change to one side of the text form needs the other. The wording for people
 * comes from a separate table here and is never parsed. The small queries at the end count or list
 * steps for callers that need no more than that.
 */
#include "repair/plan.h"

#include <algorithm>

#include "strings/encoding_names.h"

namespace tarvisk {
namespace {

constexpr CodePageName kCodePageNames[] = {
    {CodePage::Cp1251, "Windows-1251", "Windows-1251"},
    {CodePage::Cp1252, "Windows-1252", "Windows-1252"},
    {CodePage::Latin1, "ISO-8859-1 (Latin-1)", "ISO-8859-1 (Latin-1)"},
    {CodePage::Cp866, "CP866 (DOS console)", "CP866 (консоль DOS)"},
    {CodePage::Koi8R, "KOI8-R", "KOI8-R"},
    {CodePage::Koi8U, "KOI8-U", "KOI8-U"},
    {CodePage::MacCyrillic, "MacCyrillic", "MacCyrillic"},
    {CodePage::Iso8859_5, "ISO-8859-5", "ISO-8859-5"},
};

constexpr std::string_view kTablePrefix = "table:";
constexpr std::string_view kWordsPrefix = "words:";
// Longer plans are no repair anyone needs; the bound keeps the conversion's stages few.
constexpr std::size_t kMostSteps = 16;

// The search result is used unchecked, so every CodePage needs a row in kCodePageNames.
const CodePageName& NameOf(CodePage page) {
  return *std::find_if(std::begin(kCodePageNames), std::end(kCodePageNames),
                       [&](const CodePageName& name) { return name.page == page; });
}

std::string StepText(const RepairStep& step) {
  switch (step.kind) {
    case StepKind::Utf8: return std::string(NamesOf(Encoding::Utf8).planName);
    case StepKind::CodePage: return std::string(NamesOf(step.page).planName);
    case StepKind::Table: return std::string(kTablePrefix) + step.table;
    case StepKind::Words: return std::string(kWordsPrefix) + step.table;
  }
  return {};
}

// The table prefixes are tried before the encoding names. A prefix with nothing after it is
// refused, but whether a named table exists is not checked here.
std::optional<RepairStep> ParseStep(std::string_view text) {
  if (text.substr(0, kTablePrefix.size()) == kTablePrefix) {
    if (text.size() == kTablePrefix.size()) return std::nullopt;
    return TableStep(std::string(text.substr(kTablePrefix.size())));
  }
  if (text.substr(0, kWordsPrefix.size()) == kWordsPrefix) {
    if (text.size() == kWordsPrefix.size()) return std::nullopt;
    return WordsStep(std::string(text.substr(kWordsPrefix.size())));
  }
  const std::optional<Encoding> encoding = EncodingByName(text);
  if (!encoding) return std::nullopt;
  // UTF-8 is taken out first because it makes a step of its own kind; any other encoding needs a
  // code page to become a step.
  if (*encoding == Encoding::Utf8) return Utf8Step();
  const std::optional<CodePage> page = NamesOf(*encoding).page;
  if (!page) return std::nullopt;
  return CodePageStep(*page);
}

// "utf8, cp1251, koi8r, ..., table:NAME, words:NAME": the steps there are, as a plan writes them.
std::string StepNames() {
  std::string names;
  for (const EncodingNames& encoding : KnownEncodings()) names.append(encoding.planName).append(", ");
  return names + std::string(kTablePrefix) + "NAME, " + std::string(kWordsPrefix) + "NAME";
}

// Built by appending: GCC 12 at -O2 warns falsely (-Wrestrict) about "'" + name + "'".
std::string Quoted(std::string_view name) {
  std::string quoted = "'";
  quoted += name;
  quoted += '\'';
  return quoted;
}

// Why the steps do not follow one another so; empty when they do.
std::string OrderProblem(const std::vector<RepairStep>& steps) {
  // Traced for "utf8,cp866,utf8": true, false, true, which is accepted. "cp866" alone is refused,
  // because the flag is still false when the code page step comes.
  bool characters = false;  // the text is characters (after a UTF-8 reading), not bytes
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const RepairStep& step = steps[i];
    const std::string name = Quoted(StepText(step));
    switch (step.kind) {
      case StepKind::Utf8:
        if (characters) return "'utf8' cannot follow 'utf8': the text is characters already";
        characters = true;
        break;
      case StepKind::CodePage:
        if (!characters) return name + " must follow 'utf8': it turns characters back into bytes";
        // Looks one step ahead: "utf8,cp1251" would mean the same as "utf8" and is refused, while
        // "utf8,cp1251,utf8" needs the middle step, as two readings in a row are not allowed.
        if (step.page == CodePage::Cp1251 && (i + 1 == steps.size() || steps[i + 1].kind != StepKind::Utf8)) {
          return "'cp1251' is written only before a further 'utf8': elsewhere the text is taken into Windows-1251 anyway";
        }
        characters = false;
        break;
      case StepKind::Table:
      case StepKind::Words:
        // Both kinds work on bytes, whatever came before, so a further 'utf8' may follow them.
        characters = false;
        break;
    }
  }
  return {};
}

}  // namespace

// Fields a kind does not use get the same values as the defaults in RepairStep. Equality compares
// every field, so a parsed step equals a built one only while these stay alike.
RepairStep Utf8Step() { return RepairStep{StepKind::Utf8, CodePage::Cp1251, {}}; }
RepairStep CodePageStep(CodePage page) { return RepairStep{StepKind::CodePage, page, {}}; }
RepairStep TableStep(std::string table) { return RepairStep{StepKind::Table, CodePage::Cp1251, std::move(table)}; }
RepairStep WordsStep(std::string table) { return RepairStep{StepKind::Words, CodePage::Cp1251, std::move(table)}; }

std::span<const CodePageName> CodePageNames() { return kCodePageNames; }
std::string_view CodePageTextName(CodePage page) { return NamesOf(page).planName; }

std::string PlanText(const RepairPlan& plan) {
  if (plan.steps.empty()) return std::string(kNoRepairText);
  std::string text;
  for (const RepairStep& step : plan.steps) {
    if (!text.empty()) text += ',';
    text += StepText(step);
  }
  return text;
}

std::optional<RepairPlan> ParsePlan(std::string_view text, std::string* error) {
  // `error` may be null, and it is written only on failure; a successful parse leaves its old
  // content alone.
  const auto fail = [&](std::string reason) -> std::optional<RepairPlan> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  RepairPlan plan;
  if (text == kNoRepairText) return plan;
  for (;;) {
    const std::size_t comma = text.find(',');
    // Without a comma the count is npos, and the part is all that is left.
    const std::string_view part = text.substr(0, comma);
    const std::optional<RepairStep> step = ParseStep(part);
    if (!step) {
      return fail(Quoted(part) + " is no step (" + StepNames() + ")");
    }
    plan.steps.push_back(*step);
    // Checked inside the loop, so an overlong text is given up at step 17 instead of being read to
    // its end.
    if (plan.steps.size() > kMostSteps) return fail("a plan has at most " + std::to_string(kMostSteps) + " steps");
    if (comma == std::string_view::npos) break;
    // After a trailing comma the rest is empty and still goes to ParseStep as a part; it is not
    // skipped.
    text.remove_prefix(comma + 1);
  }
  // The order can be judged only on the full list, since the rule for cp1251 depends on the step
  // after it.
  if (std::string problem = OrderProblem(plan.steps); !problem.empty()) return fail(problem);
  return plan;
}

std::string StepInWords(const RepairStep& step, Language language) {
  const bool russian = language == Language::Russian;
  switch (step.kind) {
    case StepKind::Utf8: return russian ? "прочитать как UTF-8" : "read as UTF-8";
    case StepKind::CodePage: {
      const CodePageName& name = NameOf(step.page);
      std::string words = russian ? "вернуть в байты " : "back into ";
      words += russian ? name.russian : name.english;
      // English puts the noun after the name, "back into KOI8-R bytes"; the Russian opening
      // already holds it.
      if (!russian) words += " bytes";
      return words;
    }
    case StepKind::Table: {
      std::string words = russian ? "через набор " : "through the table ";
      words += step.table;
      return words;
    }
    case StepKind::Words: {
      std::string words = russian ? "перенабрать слова, набранные не в той раскладке, через набор "
                                  : "retype the words typed with the wrong layout through the table ";
      words += step.table;
      return words;
    }
  }
  return {};
}

std::string PlanInWords(const RepairPlan& plan, Language language) {
  const bool russian = language == Language::Russian;
  if (plan.steps.empty()) return russian ? "как есть" : "as it is";
  std::string words;
  for (const RepairStep& step : plan.steps) {
    if (!words.empty()) words += russian ? ", затем " : ", then ";
    words += StepInWords(step, language);
  }
  return words;
}

int Utf8Readings(const RepairPlan& plan) {
  return static_cast<int>(std::count_if(plan.steps.begin(), plan.steps.end(),
                                        [](const RepairStep& step) { return step.kind == StepKind::Utf8; }));
}

// Every step that is not a UTF-8 reading counts: "utf8,cp866,utf8" has 3 steps and 2 readings, so
// 1 repair, and "utf8" has none.
int RepairsIn(const RepairPlan& plan) { return static_cast<int>(plan.steps.size()) - Utf8Readings(plan); }

bool ReadsUtf8First(const RepairPlan& plan) {
  // The empty plan is tested first, because front() on an empty vector is undefined.
  return !plan.steps.empty() && plan.steps.front().kind == StepKind::Utf8;
}

// A table used twice is listed twice. PlanStages takes the next table for each table or words
// step, so tables loaded from this list must keep its order and repeats; dropping a duplicate
// would shift the later ones.
std::vector<std::string> TablesOf(const RepairPlan& plan) {
  std::vector<std::string> tables;
  for (const RepairStep& step : plan.steps) {
    if (step.kind == StepKind::Table || step.kind == StepKind::Words) tables.push_back(step.table);
  }
  return tables;
}

}  // namespace tarvisk
