#include "detect/layout_words.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "detect/language_score.h"
#include "table/decode.h"

namespace tarvisk {
namespace {

// A word read through the layout must read better by this many bits than it did, and at least this
// well a letter on its own: a word that is junk both ways stays as it was.
// Where no Cyrillic letter stands, the margin is larger: a word of some other language written in Latin
// letters may read as Russian by chance, a short one most easily.
constexpr double kWordMargin = 7.0;
constexpr double kWordMarginInLatinText = 12.0;
constexpr double kWordPerLetter = -0.5;
// How much worse in bits a wider span of a word may read than its best one and still be taken.
constexpr double kWiderSpanSlack = 8.0;
// The fewest letters of a word repaired on its own, not beside another.
constexpr std::size_t kShortestWordAlone = 3;
// A word of this many capitals or fewer is an abbreviation (CR, LF, API).
constexpr std::size_t kAbbreviationLength = 4;

bool IsLatin(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The keys that stand for Russian letters beside the Latin letters: ж э б ю х ъ ё and their capitals.
bool IsLetterKey(unsigned char c) {
  return IsLatin(c) || c == ';' || c == '\'' || c == ',' || c == '.' || c == '[' || c == ']' || c == '`' ||
         c == ':' || c == '"' || c == '<' || c == '>' || c == '{' || c == '}' || c == '~';
}

bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Marks of a path, a URL, an address, an assignment or an identifier in a run of code.
bool MarksCode(unsigned char c) {
  return c == '\\' || c == '/' || c == '@' || c == '=' || c == '_' || (c >= '0' && c <= '9') || c == '#' ||
         c == '$' || c == '%';
}

// The keys of the Russian layout's punctuation: . , ? ; : (on / ? & $ ^).
bool IsStopKey(unsigned char c) { return c == '/' || c == '?' || c == '&' || c == '$' || c == '^'; }

// What ends a run of code or of a word: a space, a letter of another alphabet, and the brackets and
// marks around words in code and text.
bool EndsRun(unsigned char c) {
  return IsSpace(c) || c >= 0x80 || c == '(' || c == ')' || c == '!' || c == '*' || c == '+' || c == '|' ||
         c == '?' || c == '&';
}

// What may stand right before a word: a space, a bracket or a quote; after anything else (a letter
// of another alphabet) the first key of a run is a separator (a ; between fields).
bool OpensWord(unsigned char c) { return IsSpace(c) || c == '(' || c == '\'' || c == '"' || c == '[' || c == '{'; }

// A tag of markup: < then / ! ? or a Latin letter, up to the next > on the line.
std::size_t TagEnd(std::string_view text, std::size_t at) {
  if (text[at] != '<' || at + 1 >= text.size()) return at;
  const auto next = static_cast<unsigned char>(text[at + 1]);
  if (!(next == '/' || next == '!' || next == '?' || IsLatin(next))) return at;
  const std::size_t close = text.find_first_of(">\n", at + 1);
  return close != std::string_view::npos && text[close] == '>' ? close + 1 : at;
}

struct Word {
  std::size_t begin = 0, end = 0;  // the span read through the layout
  bool repaired = false;
  double gain = 0;
  std::string meant;  // the span read through the layout
};

// A run is code when it holds a mark of code (a / that ends it is a full stop), starts with - (an
// option) or ends in a common file name extension (report.docx).
bool IsCode(std::string_view run) {
  if (!run.empty() && run.front() == '-') return true;
  std::string_view marked = run;
  while (!marked.empty() && IsStopKey(static_cast<unsigned char>(marked.back()))) marked.remove_suffix(1);
  if (std::any_of(marked.begin(), marked.end(), [](char c) { return MarksCode(static_cast<unsigned char>(c)); })) {
    return true;
  }
  const std::size_t dot = marked.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || !IsLatin(static_cast<unsigned char>(marked[dot - 1]))) return false;
  std::string extension(marked.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  constexpr std::string_view kExtensions[] = {"txt", "doc", "docx", "xls", "xlsx", "pdf", "jpg", "jpeg", "png", "gif",
                                              "zip", "rar", "exe", "dll", "ini", "cfg", "log", "csv", "xml", "html",
                                              "htm", "json", "md", "py", "cpp", "js", "ts", "sh", "bat", "mp3", "mp4"};
  return std::find(std::begin(kExtensions), std::end(kExtensions), extension) != std::end(kExtensions);
}

// The words of a run that is no code: runs of letter keys holding a Latin letter, from their first
// to their last Latin letter; the letter keys around that (a quote, a comma, a full stop that may
// be б, ю, э) are judged with the word.
void WordsOfRun(std::string_view text, std::size_t begin, std::size_t end, std::vector<std::pair<Word, Word>>& out) {
  for (std::size_t at = begin; at < end;) {
    if (!IsLetterKey(static_cast<unsigned char>(text[at]))) {
      ++at;
      continue;
    }
    std::size_t stop = at;
    while (stop < end && IsLetterKey(static_cast<unsigned char>(text[stop]))) ++stop;
    std::size_t first = at, last = stop;
    while (first < stop && !IsLatin(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && !IsLatin(static_cast<unsigned char>(text[last - 1]))) --last;
    if (first < last) {
      Word core, widest;
      core.begin = first;
      core.end = last;
      widest.begin = at;
      widest.end = stop;
      out.emplace_back(core, widest);
    }
    at = stop;
  }
}

// Each word as its core (Latin letters at both ends) and its widest span.
std::vector<std::pair<Word, Word>> WordsOf(std::string_view text) {
  std::vector<std::pair<Word, Word>> words;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t tag = TagEnd(text, at);
    if (tag != at) {
      at = tag;
      continue;
    }
    if (EndsRun(static_cast<unsigned char>(text[at]))) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !EndsRun(static_cast<unsigned char>(text[end])) && TagEnd(text, end) == end) ++end;
    // A / or & right after the run is its full stop or question mark, and part of it.
    while (end < text.size() && IsStopKey(static_cast<unsigned char>(text[end])) && TagEnd(text, end) == end) ++end;
    if (!IsCode(text.substr(at, end - at))) WordsOfRun(text, at, end, words);
    at = end;
  }
  return words;
}

std::size_t Letters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return IsLetter(static_cast<unsigned char>(c)); }));
}

// An opening quote or bracket at `at` that the same line closes after `after`.
bool IsClosedAfter(std::string_view text, std::size_t at, std::size_t after) {
  constexpr std::string_view kOpening = "'\"[{<";
  constexpr std::string_view kClosing = "'\"]}>";
  const std::size_t mark = kOpening.find(text[at]);
  if (mark == std::string_view::npos) return false;
  const std::size_t lineEnd = std::min(text.find('\n', after), text.size());
  return text.substr(after, lineEnd - after).find(kClosing[mark]) != std::string_view::npos;
}

struct Reading {
  std::string meant;
  double asMeant = 0;
  double asTyped = 0;
};

// Whether the word reads clearly better through the layout, judged on its own, as a word between
// gaps: of the spans from its core to its widest, the one that reads best through the layout.
Word Judge(std::string_view text, const SubstitutionTable& layout, double margin, bool besideRepaired,
           const Word& core, const Word& widest) {
  Word best = core;
  const std::string_view typedCore = text.substr(core.begin, core.end - core.begin);
  const bool abbreviation = typedCore.size() <= kAbbreviationLength &&
                            std::none_of(typedCore.begin(), typedCore.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  // A word of two letters (fc, ok, yf) is too short to tell on its own: only beside a repaired one.
  if (abbreviation || (typedCore.size() < kShortestWordAlone && !besideRepaired)) return best;
  // A key typed right before or after the word's letters was typed in the same layout (a full stop
  // would be /), so the widest span that reads about as well as the best one is taken. Not a key
  // after a letter of another alphabet (a ; between fields), nor an opening quote or bracket that
  // the line closes again after the word ('jib,rf', "Cjj,otybt").
  std::size_t firstBegin = widest.begin;
  if (firstBegin < core.begin && firstBegin > 0 && !OpensWord(static_cast<unsigned char>(text[firstBegin - 1]))) {
    ++firstBegin;
  }
  while (firstBegin < core.begin && IsClosedAfter(text, firstBegin, core.end)) ++firstBegin;
  struct Span {
    std::size_t begin, end;
    std::string meant;
    double asMeant;
  };
  std::vector<Span> spans;
  double bestMeant = -1e300;
  for (std::size_t begin = firstBegin; begin <= core.begin; ++begin) {
    for (std::size_t end = widest.end; end >= core.end; --end) {
      const std::string meant = Decode(text.substr(begin, end - begin), layout);
      const std::size_t letters = Letters(meant);
      if (letters < 2 || letters != meant.size()) continue;
      spans.push_back({begin, end, meant, LanguageEvidence(meant)});
      bestMeant = std::max(bestMeant, spans.back().asMeant);
    }
  }
  Reading chosen;
  const Span* taken = nullptr;
  for (const Span& span : spans) {  // the widest first
    if (span.asMeant < bestMeant - kWiderSpanSlack) continue;
    taken = &span;
    break;
  }
  if (taken != nullptr) {
    best.begin = taken->begin;
    best.end = taken->end;
    chosen = Reading{taken->meant, taken->asMeant, LanguageEvidence(typedCore)};
  }
  if (bestMeant == -1e300) return best;
  best.meant = chosen.meant;
  best.gain = chosen.asMeant - chosen.asTyped;
  best.repaired = best.gain >= margin && chosen.asMeant >= kWordPerLetter * static_cast<double>(best.meant.size());
  return best;
}

// A key of a Russian letter between Latin letters of a word, and all letters through the layout.
bool LooksMistyped(std::string_view text, const Word& core, const SubstitutionTable& layout) {
  const std::string_view typed = text.substr(core.begin, core.end - core.begin);
  const bool keyInside = std::any_of(typed.begin(), typed.end(), [](char c) { return !IsLatin(static_cast<unsigned char>(c)); });
  const std::string meant = Decode(typed, layout);
  return keyInside && typed.size() >= 3 && Letters(meant) == meant.size();
}

// A word of one letter (в, и, а, с, к, о, у, я) is repaired only beside a repaired word.
void JudgeLoneLetters(std::string_view text, const SubstitutionTable& layout, std::vector<Word>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    Word& word = words[i];
    if (word.repaired || word.end - word.begin != 1) continue;
    // A capital (В, И, А at the start of a sentence) only before a repaired word: °C, a drive letter
    // or an initial stays.
    const bool capital = !(text[word.begin] >= 'a' && text[word.begin] <= 'z');
    const bool beforeRepaired = i + 1 < words.size() && words[i + 1].repaired;
    const bool besideRepaired = beforeRepaired || (!capital && i > 0 && words[i - 1].repaired);
    if (!besideRepaired) continue;
    word.meant = Decode(text.substr(word.begin, 1), layout);
    word.repaired = word.meant.size() == 1 && IsLetter(static_cast<unsigned char>(word.meant[0])) &&
                    LanguageEvidence(word.meant) > 0;
  }
}

// One line: whether Cyrillic stands around its words is the line's own affair.
void RepairLine(std::string_view cp1251Text, const SubstitutionTable& layout, LayoutWordsRepair& repair) {
  const std::vector<std::pair<Word, Word>> spans = WordsOf(cp1251Text);
  const bool cyrillicAround = std::any_of(cp1251Text.begin(), cp1251Text.end(), [](char c) {
    return IsLetter(static_cast<unsigned char>(c)) && !IsLatin(static_cast<unsigned char>(c));
  });
  const double margin = cyrillicAround ? kWordMargin : kWordMarginInLatinText;
  std::vector<Word> words;
  for (const auto& [core, widest] : spans) words.push_back(Judge(cp1251Text, layout, margin, false, core, widest));
  // Beside a repaired word, a word is judged as among Cyrillic text.
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool besideRepaired = (i > 0 && words[i - 1].repaired) || (i + 1 < words.size() && words[i + 1].repaired);
    if (!words[i].repaired && besideRepaired) words[i] = Judge(cp1251Text, layout, kWordMargin, true, spans[i].first, spans[i].second);
  }
  JudgeLoneLetters(cp1251Text, layout, words);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!words[i].repaired && LooksMistyped(cp1251Text, spans[i].first, layout)) ++repair.suspects;
  }
  std::size_t copied = 0;
  for (const Word& word : words) {
    if (!word.repaired) continue;
    repair.text.append(cp1251Text.substr(copied, word.begin - copied));
    repair.text += word.meant;
    copied = word.end;
    // The punctuation typed right after it in the same layout.
    while (copied < cp1251Text.size() && IsStopKey(static_cast<unsigned char>(cp1251Text[copied]))) {
      repair.text += Decode(cp1251Text.substr(copied, 1), layout);
      ++copied;
    }
    ++repair.words;
    repair.gain += std::max(0.0, word.gain);
  }
  repair.text.append(cp1251Text.substr(copied));
}

}  // namespace

LayoutWordsRepair RepairLayoutWords(std::string_view cp1251Text, const SubstitutionTable& layout) {
  LayoutWordsRepair repair;
  repair.text.reserve(cp1251Text.size());
  while (!cp1251Text.empty()) {
    const std::size_t end = cp1251Text.find('\n');
    const std::size_t length = end == std::string_view::npos ? cp1251Text.size() : end + 1;
    RepairLine(cp1251Text.substr(0, length), layout, repair);
    cp1251Text.remove_prefix(length);
  }
  return repair;
}

}  // namespace tarvisk
