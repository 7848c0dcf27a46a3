#include "detect/guess.h"

#include <algorithm>
#include <array>
#include <utility>

#include "detect/language_score.h"
#include "detect/layout_words.h"
#include "detect/side_by_side.h"
#include "strings/byte_string.h"
#include "strings/cp1251.h"
#include "table/decode.h"

namespace tarvisk {
namespace {

constexpr std::size_t kPreviewLength = 60;         // characters of repaired text in a preview
constexpr std::size_t kPreviewSourceLength = 480;  // sample bytes repaired for it (UTF-8 takes two a letter)

// A lead over the next answer of this many bits makes an answer almost certain, and of this many
// likely.
constexpr double kCertainLead = 30;
constexpr double kLikelyLead = 10;

// However far it leads, an answer whose text reads this poorly, in bits a letter, is not sure: it
// is only the least bad of the readings tried. Russian and English text read at about a bit a letter.
constexpr double kCertainPerLetter = 0.5;
constexpr double kLikelyPerLetter = 0.0;

// Each character a reading could not carry counts as one that neither language uses.
constexpr double kLostCharacter = 2 * kForeignStep;
constexpr double kDroppedLetter = kForeignStep / 2;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// A piece of a larger input without the parts of characters cut at its two ends.
std::string_view WithoutCutCharacters(std::string_view piece) {
  for (int i = 0; i < 3 && !piece.empty() && IsContinuation(static_cast<unsigned char>(piece.front())); ++i) {
    piece.remove_prefix(1);
  }
  for (std::size_t back = 1; back <= 3 && back <= piece.size(); ++back) {
    const auto byte = static_cast<unsigned char>(piece[piece.size() - back]);
    if (IsContinuation(byte)) continue;
    if (byte >= 0xC0 && SequenceLength(byte) > back) piece.remove_suffix(back);
    break;
  }
  return piece;
}

// The sample's pieces, each without its cut characters, joined as they were.
std::string WithoutCutCharactersInPieces(std::string_view sample) {
  std::string whole;
  whole.reserve(sample.size());
  for (;;) {
    const std::size_t end = sample.find('\n');
    whole += WithoutCutCharacters(sample.substr(0, end));
    if (end == std::string_view::npos) break;
    whole += '\n';
    sample.remove_prefix(end + 1);
  }
  return whole;
}

// A table that turns some bytes into nothing reads them as the first byte of a two-byte character
// (the lead bytes of UTF-8): each such byte must then lead a byte that the table reads as a
// character, and each byte it reads so must come after one. In text the table does not fit, the
// rest count as characters lost.
std::uint64_t OrphanBytes(std::string_view text, const SubstitutionTable& table) {
  std::array<bool, kTableSize> lead{}, led{};
  bool anyLead = false;
  for (int code = 0x80; code < kTableSize; ++code) {
    const std::string& entry = table.entries[static_cast<std::size_t>(code)];
    lead[static_cast<std::size_t>(code)] = entry.empty();
    led[static_cast<std::size_t>(code)] =
        !entry.empty() && !(entry.size() == 1 && static_cast<unsigned char>(entry[0]) == code);
    anyLead = anyLead || entry.empty();
  }
  if (!anyLead) return 0;
  std::uint64_t orphans = 0;
  bool afterLead = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (lead[byte]) {
      const bool leads = i + 1 < text.size() && led[static_cast<unsigned char>(text[i + 1])];
      orphans += leads ? 0 : 1;
    } else if (led[byte] && !afterLead) {
      ++orphans;
    }
    afterLead = lead[byte];
  }
  return orphans;
}

// A letter of a word that the table turns into no letter at all (a capital into punctuation) is
// lost: a table must not read better by deleting what it cannot read. A letter standing alone
// between non-letters is not counted: it is what a code page makes of a quote or a dash (MacCyrillic
// shows « » as З И), and a table that makes it one again deletes nothing. Entries that are empty are
// lead bytes, for OrphanBytes.
std::uint64_t LettersDropped(std::string_view text, const SubstitutionTable& table) {
  std::array<bool, kTableSize> drops{};
  for (int code = 0; code < kTableSize; ++code) {
    const std::string& entry = table.entries[static_cast<std::size_t>(code)];
    const bool keepsALetter =
        std::any_of(entry.begin(), entry.end(), [](char c) { return IsLetter(static_cast<unsigned char>(c)); });
    drops[static_cast<std::size_t>(code)] = IsLetter(static_cast<unsigned char>(code)) && !entry.empty() && !keepsALetter;
  }
  const auto letterAt = [&](std::size_t i) { return i < text.size() && IsLetter(static_cast<unsigned char>(text[i])); };
  std::uint64_t dropped = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!drops[static_cast<unsigned char>(text[i])]) continue;
    const bool inAWord = (i > 0 && letterAt(i - 1)) || letterAt(i + 1);
    dropped += inAWord ? 1 : 0;
  }
  return dropped;
}

// The repaired text on one line: control codes and runs of spaces as one space.
std::string PreviewOf(std::string_view repaired) {
  std::string line;
  for (char c : repaired) {
    const auto byte = static_cast<unsigned char>(c);
    const char shown = byte < 0x20 || byte == 0x7F ? ' ' : c;
    if (shown == ' ' && (line.empty() || line.back() == ' ')) continue;
    if (line.size() == kPreviewLength) break;
    line += shown;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

struct Judged {
  GuessCandidate candidate;
  ReadingKind kind = ReadingKind::AsIs;
  int changes = 0;  // repairs stacked
  double evidence = 0;
  std::string text;  // the repaired sample
  std::size_t capitalsInWords = 0;  // capitals after a letter of the same word
};

// Text has its capitals at the starts of words and in short acronyms; a code page turned back
// through the wrong half of the alphabet gives the right letters in the wrong case, which the
// letters' evidence (case alike) does not tell apart.
std::size_t CapitalsInWords(std::string_view text) {
  enum : std::uint8_t { kOther, kSmall, kCapital };
  static const auto kCase = [] {
    std::array<std::uint8_t, 256> kinds{};
    for (int code = 0; code < 256; ++code) {
      const auto byte = static_cast<unsigned char>(code);
      kinds[byte] = LowerByte(byte) != byte ? kCapital : UpperByte(byte) != byte ? kSmall : kOther;
    }
    return kinds;
  }();
  std::size_t count = 0;
  std::uint8_t previous = kOther;
  for (const char c : text) {
    const std::uint8_t current = kCase[static_cast<unsigned char>(c)];
    count += current == kCapital && previous != kOther;
    previous = current;
  }
  return count;
}

// Control codes, which no table repairs, are no evidence either way: every answer reads them as gaps.
bool IsControlCode(int code) { return (code < 0x20 && code != '\t' && code != '\n' && code != '\r') || code == 0x7F; }

SubstitutionTable ControlCodesAsGaps(SubstitutionTable table) {
  for (int code = 0; code < kTableSize; ++code) {
    if (IsControlCode(code)) table.entries[static_cast<std::size_t>(code)].assign(1, ' ');
  }
  return table;
}

// A table that leaves every byte but the control codes as it is: no repair.
bool RepairsNothing(const SubstitutionTable& table) {
  for (int code = 0; code < kTableSize; ++code) {
    const std::string& entry = table.entries[static_cast<std::size_t>(code)];
    if (!IsControlCode(code) && !(entry.size() == 1 && static_cast<unsigned char>(entry[0]) == code)) return false;
  }
  return true;
}

SubstitutionTable Identity() {
  SubstitutionTable table;
  for (int code = 0; code < kTableSize; ++code) table.entries[static_cast<std::size_t>(code)] = std::string(1, static_cast<char>(code));
  return table;
}

// How many repairs an answer stacks: its plan's code pages and tables; the console reading's table.
int Changes(const TextReading& reading, std::size_t table) {
  if (reading.kind == ReadingKind::Console) return table == kNoTable ? 0 : 1;
  return RepairsIn(reading.plan) + (table == kNoTable ? 0 : 1);
}

RepairPlan PlanOf(const TextReading& reading, std::span<const CandidateTable> tables, std::size_t table) {
  RepairPlan plan = reading.plan;
  if (table != kNoTable) plan.steps.push_back(TableStep(tables[table].stepName));
  return plan;
}

// The evidence of a text's probe: blocks of kProbeBlock bytes, one every kProbeStride, spread over it,
// scaled to the whole text.
constexpr std::size_t kProbeBlock = 512;
constexpr std::size_t kProbeStride = 8 * kProbeBlock;
double ProbeEvidence(std::string_view text) {
  std::string probe;
  for (std::size_t at = 0; at < text.size(); at += kProbeStride) {
    if (!probe.empty()) probe += '\n';
    probe += text.substr(at, kProbeBlock);
  }
  const double evidence = LanguageEvidence(probe);
  return probe.empty() ? 0 : evidence * static_cast<double>(text.size()) / static_cast<double>(probe.size());
}

// Answers judged whole on a large sample, however many chains there are: the text as it is, the
// best of each number of stacked repairs, and the kShortlisted best, as their probes read. The rest
// read so much worse on the probe that they could never be the answer.
constexpr std::size_t kShortlisted = 12;
constexpr std::size_t kShortlistFrom = 4 * kProbeStride;  // smaller texts are judged whole at once
constexpr std::size_t kWays = 4;  // threads that read a large sample's answers

void Shortlist(std::vector<Judged>& judged) {
  std::size_t longest = 0;
  for (const Judged& entry : judged) longest = std::max(longest, entry.text.size());
  if (longest < kShortlistFrom || judged.size() <= kShortlisted) return;
  std::vector<double> probe(judged.size());
  std::vector<std::size_t> order(judged.size());
  ForEachSideBySide(judged.size(), kWays, [&](std::size_t i) {
    probe[i] = judged[i].evidence + ProbeEvidence(judged[i].text);
    order[i] = i;
  });
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return probe[a] > probe[b]; });
  std::vector<bool> keep(judged.size(), false);
  std::vector<bool> levelSeen;
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    const Judged& entry = judged[order[rank]];
    const auto level = static_cast<std::size_t>(entry.changes);
    if (levelSeen.size() <= level) levelSeen.resize(level + 1, false);
    keep[order[rank]] = rank < kShortlisted || entry.changes == 0 || !levelSeen[level];
    levelSeen[level] = true;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < judged.size(); ++i) {
    if (keep[i]) judged[kept++] = std::move(judged[i]);
  }
  judged.resize(kept);
}

std::vector<Judged> JudgeAll(std::span<const TextReading> readings, std::span<const CandidateTable> tables) {
  std::vector<Judged> judged;
  // What each table makes of the text for scoring: control codes as gaps.
  std::vector<SubstitutionTable> scoring;
  for (const CandidateTable& table : tables) scoring.push_back(ControlCodesAsGaps(table.table));
  const SubstitutionTable asItIs = ControlCodesAsGaps(Identity());
  std::size_t longest = 0;
  for (std::size_t r = 0; r < readings.size(); ++r) {
    longest = std::max(longest, readings[r].cp1251.size());
    for (std::size_t t = kNoTable;; ++t) {  // kNoTable + 1 wraps to the first table
      if (t != kNoTable && t >= tables.size()) break;
      if (t != kNoTable && RepairsNothing(tables[t].table)) continue;
      Judged entry;
      entry.candidate.reading = r;
      entry.candidate.table = t;
      entry.candidate.plan = PlanOf(readings[r], tables, t);
      entry.kind = readings[r].kind;
      entry.changes = Changes(readings[r], t);
      judged.push_back(std::move(entry));
    }
  }
  // A large sample's answers are made and read side by side; a small one's take less than starting threads.
  const std::size_t ways = longest < kShortlistFrom ? 1 : kWays;
  ForEachSideBySide(judged.size(), ways, [&](std::size_t i) {
    Judged& entry = judged[i];
    const std::size_t t = entry.candidate.table;
    const std::string_view text = readings[entry.candidate.reading].cp1251;
    entry.text = Decode(text, t == kNoTable ? asItIs : scoring[t]);
    // The letters' evidence is added once the answers worth it are chosen.
    entry.evidence = kLostCharacter * static_cast<double>(readings[entry.candidate.reading].lostCharacters);
    if (t != kNoTable) {
      entry.evidence += kLostCharacter * static_cast<double>(OrphanBytes(text, tables[t].table)) +
                        kDroppedLetter * static_cast<double>(LettersDropped(text, tables[t].table));
    }
    const std::string_view head = text.substr(0, kPreviewSourceLength);
    entry.candidate.preview = PreviewOf(t == kNoTable ? std::string(head) : Decode(head, tables[t].table));
  });
  Shortlist(judged);
  ForEachSideBySide(judged.size(), ways, [&](std::size_t i) {
    judged[i].evidence += LanguageEvidence(judged[i].text);
    judged[i].capitalsInWords = CapitalsInWords(judged[i].text);
  });
  return judged;
}

// The text as it is: no table, and a reading that only takes the bytes in (a code page turned back
// into bytes, as in a second UTF-8 decoding, is itself a repair).
bool ChangesNothing(const Judged& entry) { return entry.changes == 0; }

int Changes(const Judged& entry) { return entry.changes; }

// Of the ranked answers, the one to give: the text as it is, unless an answer that stacks more
// repairs reads better by the margin than every answer that stacks fewer, so that a repair stacked on
// another (a layout table over a second decoding) must earn its place like the first one did.
std::vector<Judged>::iterator ChosenAnswer(std::vector<Judged>& ranked, std::vector<Judged>::iterator asItIs) {
  auto answer = asItIs;
  double bestBelow = asItIs->evidence;  // the best evidence of answers with fewer repairs
  int most = 0;
  for (const Judged& entry : ranked) most = std::max(most, Changes(entry));
  for (int level = 1; level <= most; ++level) {
    const auto best = std::find_if(ranked.begin(), ranked.end(), [&](const Judged& e) { return Changes(e) == level; });
    if (best == ranked.end()) continue;
    if (best->evidence - bestBelow >= kRepairMargin) answer = best;
    bestBelow = std::max(bestBelow, best->evidence);
  }
  return answer;
}

// Better reading first; of equals the one that changes less: fewer repairs, then the one whose case
// reads as text, then no table, then the earlier reading.
bool ComesBefore(const Judged& a, const Judged& b) {
  if (a.evidence != b.evidence) return a.evidence > b.evidence;
  if (a.changes != b.changes) return a.changes < b.changes;
  if (a.capitalsInWords != b.capitalsInWords) return a.capitalsInWords < b.capitalsInWords;
  // A code page turned back is exact where a table may not be (Ё in the UTF-8 tables).
  const bool aNoTable = a.candidate.table == kNoTable;
  const bool bNoTable = b.candidate.table == kNoTable;
  if (aNoTable != bNoTable) return aNoTable;
  if (a.candidate.reading != b.candidate.reading) return a.candidate.reading < b.candidate.reading;
  return a.candidate.table < b.candidate.table;
}

Confidence FromLead(double lead) {
  if (lead >= kCertainLead) return Confidence::AlmostCertain;
  if (lead >= kLikelyLead) return Confidence::Likely;
  return Confidence::Unsure;
}

// The most a text may be trusted for how it reads on its own; a text without letters is not judged so.
Confidence FromReading(const Judged& answer) {
  const auto letters = std::count_if(answer.text.begin(), answer.text.end(),
                                     [](char c) { return IsLetter(static_cast<unsigned char>(c)); });
  if (letters == 0) return Confidence::Unsure;  // no letters, nothing to judge by
  const double perLetter = answer.evidence / static_cast<double>(letters);
  if (perLetter >= kCertainPerLetter) return Confidence::AlmostCertain;
  if (perLetter >= kLikelyPerLetter) return Confidence::Likely;
  return Confidence::Unsure;
}

// Text that reads right but for words typed with the Latin layout on is not sure to read right: those
// words want a repair of their own, which no table over the whole text makes.
// The table of Russian typed with the Latin layout on, when it is among the candidates.
const CandidateTable* LayoutTable(std::span<const CandidateTable> tables) {
  const auto layout = std::find_if(tables.begin(), tables.end(), [](const CandidateTable& table) {
    // The window names its tables by their titles; the plan's name is the file's.
    return table.name.find("jcuken-typed-as-qwerty") != std::string::npos ||
           table.stepName.find("jcuken-typed-as-qwerty") != std::string::npos;
  });
  return layout == tables.end() ? nullptr : &*layout;
}

// Text with Cyrillic letters was typed partly in the Russian layout, and so was the punctuation
// beside those letters.
bool HoldsCyrillic(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return IsLetter(byte) && byte >= 0x80;
  });
}

// Text that reads right but for words typed with the Latin layout on is not sure to read right:
// those words want a repair of their own (and a word that only looks so makes it at most likely).
// Nor is the layout table over text typed right in parts
// sure: which of the marks beside the words were typed in which layout, it cannot tell.
Confidence FromLayoutWords(const Judged& answer, std::span<const TextReading> readings,
                           std::span<const CandidateTable> tables) {
  const CandidateTable* layout = LayoutTable(tables);
  if (layout == nullptr) return Confidence::AlmostCertain;
  const std::size_t layoutIndex = static_cast<std::size_t>(layout - tables.data());
  if (answer.candidate.table == layoutIndex) {
    return HoldsCyrillic(readings[answer.candidate.reading].cp1251) ? Confidence::Likely : Confidence::AlmostCertain;
  }
  if (answer.candidate.table != kNoTable) return Confidence::AlmostCertain;
  const LayoutWordsRepair words = RepairLayoutWords(answer.text, layout->table);
  if (words.words > 0) return Confidence::Unsure;
  return words.suspects > 0 ? Confidence::Likely : Confidence::AlmostCertain;
}

}  // namespace

// The sample as UTF-8 text: with `isSample`, its pieces without the characters cut at their ends.
std::string Utf8Part(std::string_view bytes, bool isSample) {
  return isSample ? WithoutCutCharactersInPieces(bytes) : std::string(bytes);
}

std::vector<TextReading> StandardReadings(std::string_view bytes, bool isSample) {
  std::vector<TextReading> readings;
  readings.push_back(TextReading{ReadingKind::AsIs, std::string(bytes), 0, {}});
  // Each decoding is tried only on what the one before gave, and only while that is UTF-8 again.
  for (ReadingKind kind : {ReadingKind::Utf8, ReadingKind::Utf8Twice}) {
    const bool first = kind == ReadingKind::Utf8;
    const std::string utf8 = Utf8Part(first ? WithoutUtf8ByteOrderMark(bytes) : readings.back().cp1251, isSample);
    if (!IsUtf8WithNonAscii(utf8)) break;
    Utf8ReadingLosses losses;
    std::string decoded = Utf8ToCp1251Lossy(utf8, &losses);
    const std::uint64_t lost = readings.back().lostCharacters + losses.unmappable + losses.invalid;
    RepairPlan plan = readings.back().plan;
    if (!first) plan.steps.push_back(CodePageStep(CodePage::Cp1251));
    plan.steps.push_back(Utf8Step());
    readings.push_back(TextReading{kind, std::move(decoded), lost, std::move(plan)});
  }
  return readings;
}

namespace {

std::size_t CharactersIn(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return !IsContinuation(static_cast<unsigned char>(c)); }));
}

// The kind of reading a plan of UTF-8 readings and code pages is, for the window's words.
ReadingKind KindOf(const RepairPlan& plan) {
  const RepairPlan twice{{Utf8Step(), CodePageStep(CodePage::Cp1251), Utf8Step()}};
  return plan == twice ? ReadingKind::Utf8Twice : ReadingKind::Utf8;
}

// A code page that lacks more than this share of the characters is not the one they were shown in.
constexpr std::size_t kMostLackedShare = 8;  // one in eight

struct ChainSearch {
  bool isSample;
  int mostLayers;
  std::vector<TextReading> readings;

  bool Known(std::string_view text) const {
    return std::any_of(readings.begin(), readings.end(), [&](const TextReading& r) { return r.cp1251 == text; });
  }

  // From bytes that `plan` made of the input, with `lost` characters lost on the way: read them as
  // UTF-8, and turn what that gives back into each code page's bytes, which may be UTF-8 again.
  void Expand(std::string_view bytes, const RepairPlan& plan, std::uint64_t lost, int layers) {
    if (layers == mostLayers) return;
    const std::string utf8 = Utf8Part(layers == 0 ? WithoutUtf8ByteOrderMark(bytes) : bytes, isSample);
    if (!IsUtf8WithNonAscii(utf8)) return;
    const std::size_t characters = CharactersIn(utf8);
    RepairPlan read = plan;
    read.steps.push_back(Utf8Step());
    // A large text is turned into every code page side by side.
    const auto pages = AllCodePages();
    std::vector<std::string> backs(pages.size());
    std::vector<Utf8ReadingLosses> losing(pages.size());
    ForEachSideBySide(pages.size(), utf8.size() < kShortlistFrom ? 1 : kWays,
                      [&](std::size_t p) { backs[p] = Utf8ToCodePageLossy(utf8, pages[p], &losing[p]); });
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const CodePage page = pages[p];
      const Utf8ReadingLosses& losses = losing[p];
      std::string& back = backs[p];
      const bool windows = page == CodePage::Cp1251;
      if (!windows && losses.unmappable * kMostLackedShare > characters) continue;
      if (Known(back)) continue;
      RepairPlan turned = read;
      turned.steps.push_back(CodePageStep(page));
      const std::uint64_t lostHere = lost + losses.unmappable + losses.invalid;
      const RepairPlan& made = windows ? read : turned;
      readings.push_back(TextReading{KindOf(made), back, lostHere, made});
      Expand(back, turned, lostHere, layers + 1);
    }
  }
};

}  // namespace

std::vector<TextReading> ChainReadings(std::string_view bytes, bool isSample, int utf8Layers) {
  ChainSearch search{isSample, utf8Layers, {}};
  search.readings.push_back(TextReading{ReadingKind::AsIs, std::string(bytes), 0, {}});
  search.Expand(bytes, {}, 0, 0);
  return std::move(search.readings);
}

std::string_view ConfidenceInWords(Confidence confidence) {
  switch (confidence) {
    case Confidence::Unlikely:
      return "unlikely";
    case Confidence::Unsure:
      return "unsure";
    case Confidence::Likely:
      return "likely";
    case Confidence::AlmostCertain:
      return "almost certain";
  }
  return "unsure";
}

std::string_view ReadingInWords(ReadingKind kind) {
  switch (kind) {
    case ReadingKind::AsIs:
      return "Windows-1251";
    case ReadingKind::Utf8:
      return "UTF-8";
    case ReadingKind::Utf8Twice:
      return "UTF-8 decoded twice";
    case ReadingKind::Console:
      return "DOS console (CP866)";
  }
  return "Windows-1251";
}

Guess GuessRepair(std::span<const TextReading> readings, std::span<const CandidateTable> tables) {
  Guess guess;
  if (readings.empty()) return guess;
  std::vector<Judged> judged = JudgeAll(readings, tables);
  std::stable_sort(judged.begin(), judged.end(), ComesBefore);
  // Of pairs that give the same text, the first, which changes least, stands for all.
  for (std::size_t i = 1; i < judged.size(); ++i) {
    const auto same = [&](const Judged& entry) { return entry.text == judged[i].text; };
    if (std::any_of(judged.begin(), judged.begin() + static_cast<std::ptrdiff_t>(i), same)) {
      judged.erase(judged.begin() + static_cast<std::ptrdiff_t>(i--));
    }
  }
  const auto asItIs = std::find_if(judged.begin(), judged.end(), ChangesNothing);
  const double baseline = asItIs->evidence;
  const auto answer = ChosenAnswer(judged, asItIs);
  guess.readsRight = ChangesNothing(*answer);
  std::rotate(judged.begin(), answer, answer + 1);

  for (Judged& entry : judged) {
    entry.candidate.gain = entry.evidence - baseline;
    entry.candidate.confidence = Confidence::Unlikely;
  }
  // How far the answer is from the next: a rival that changes more would need the margin on top.
  // With no other answer, the lead counts as certain.
  const Judged& chosen = judged.front();
  double lead = kCertainLead;
  if (judged.size() > 1) {
    const Judged& rival = judged[1];
    lead = chosen.evidence - rival.evidence + (Changes(rival) > Changes(chosen) ? kRepairMargin : 0);
  }
  judged.front().candidate.confidence =
      std::min({FromLead(lead), FromReading(chosen), FromLayoutWords(chosen, readings, tables)});
  for (Judged& entry : judged) guess.candidates.push_back(std::move(entry.candidate));
  return guess;
}

std::string PreviewOfRepair(std::string_view repaired) { return PreviewOf(repaired.substr(0, kPreviewSourceLength)); }

bool OfferLayoutWords(Guess& guess, std::span<const TextReading> readings, std::span<const CandidateTable> tables) {
  const CandidateTable* layout = LayoutTable(tables);
  if (guess.candidates.empty() || layout == nullptr) return false;
  const GuessCandidate& answer = guess.candidates.front();
  // Over a reading that needs no table, or instead of the layout table over the whole text when
  // some of the text was typed right (the table would break it: a colon after a word into Ж), the
  // guess is unsure of the table and the text with only the words retyped reads better.
  const std::size_t layoutIndex = static_cast<std::size_t>(layout - tables.data());
  if (answer.table != kNoTable && answer.table != layoutIndex) return false;
  const auto plain = std::find_if(guess.candidates.begin(), guess.candidates.end(), [&](const GuessCandidate& c) {
    return c.reading == answer.reading && c.table == kNoTable;
  });
  if (plain == guess.candidates.end()) return false;
  const std::string& text = readings[answer.reading].cp1251;
  // Text without Cyrillic letters was typed wrong from end to end: the table's.
  if (answer.table != kNoTable && !HoldsCyrillic(text)) return false;
  const LayoutWordsRepair words = RepairLayoutWords(text, layout->table);
  const double gain = plain->gain + words.gain;
  const bool replacesTable = answer.table != kNoTable;
  if (words.words == 0 || words.gain < kRepairMargin) return false;
  if (replacesTable && (answer.confidence > Confidence::Unsure ||
                        LanguageEvidence(words.text) <= LanguageEvidence(Decode(text, layout->table)))) {
    return false;
  }
  GuessCandidate offer;
  offer.reading = answer.reading;
  offer.plan = plain->plan;
  offer.plan.steps.push_back(WordsStep(layout->stepName));
  offer.gain = gain;
  // Which words were typed wrong is judged word by word, on little text each: never almost certain.
  offer.confidence = words.gain >= kLikelyLead ? Confidence::Likely : Confidence::Unsure;
  offer.preview = PreviewOf(std::string_view(words.text).substr(0, kPreviewSourceLength));
  guess.candidates.front().confidence = Confidence::Unlikely;
  guess.candidates.insert(guess.candidates.begin(), std::move(offer));
  guess.readsRight = false;
  return true;
}

}  // namespace tarvisk
