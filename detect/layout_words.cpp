#include "detect/layout_words.h"

#include <algorithm>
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
constexpr double kWordPerLetter = 0.5;
// A word of this many capitals or fewer is an abbreviation (CR, LF, API).
constexpr std::size_t kAbbreviationLength = 4;

bool IsLatin(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The keys that stand for Russian letters beside the Latin letters: ж э б ю х ъ ё and their capitals.
bool IsLetterKey(unsigned char c) {
  return IsLatin(c) || c == ';' || c == '\'' || c == ',' || c == '.' || c == '[' || c == ']' || c == '`' ||
         c == ':' || c == '"' || c == '<' || c == '>' || c == '{' || c == '}' || c == '~';
}

bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Marks of a path, a URL, an address, an assignment or an identifier in a run without spaces.
bool MarksCode(unsigned char c) {
  return c == '\\' || c == '/' || c == '@' || c == '=' || c == '_' || (c >= '0' && c <= '9') || c == '#' ||
         c == '$' || c == '%';
}

// The keys of the Russian layout's full stop, comma and question mark.
bool IsStopKey(unsigned char c) { return c == '/' || c == '?' || c == '&'; }

struct Word {
  std::size_t begin = 0, end = 0;  // the letters and letter keys, quotes and closing marks taken off
  bool inCode = false;             // in a run without spaces that is a path, a URL or an identifier
  bool repaired = false;
  double gain = 0;
  std::string meant;               // the word read through the layout
};

// The words of the text: runs of letter keys, without the quotes around them and the marks after
// them that punctuation leaves (a comma, a full stop, a colon).
std::vector<Word> WordsOf(std::string_view text) {
  std::vector<Word> words;
  std::size_t runStart = 0;
  bool runInCode = false;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool spaceOrEnd = i == text.size() || IsSpace(static_cast<unsigned char>(text[i]));
    if (!spaceOrEnd) continue;
    std::string_view run = text.substr(runStart, i - runStart);
    std::string_view marked = run;  // a sentence typed so ends in the / of its full stop
    while (!marked.empty() && IsStopKey(static_cast<unsigned char>(marked.back()))) marked.remove_suffix(1);
    runInCode = !run.empty() && (run.front() == '-' || std::any_of(marked.begin(), marked.end(), [](char c) {
                                   return MarksCode(static_cast<unsigned char>(c));
                                 }));
    for (std::size_t at = 0; at < run.size();) {
      if (!IsLetterKey(static_cast<unsigned char>(run[at]))) {
        ++at;
        continue;
      }
      std::size_t end = at;
      while (end < run.size() && IsLetterKey(static_cast<unsigned char>(run[end]))) ++end;
      Word word;
      word.begin = runStart + at;
      word.end = runStart + end;
      word.inCode = runInCode;
      while (word.begin < word.end && (text[word.begin] == '\'' || text[word.begin] == '"')) ++word.begin;
      while (word.end > word.begin && std::string_view("'\",.:").find(text[word.end - 1]) != std::string_view::npos) {
        --word.end;
      }
      const bool hasLatin = std::any_of(text.begin() + static_cast<std::ptrdiff_t>(word.begin),
                                        text.begin() + static_cast<std::ptrdiff_t>(word.end),
                                        [](char c) { return IsLatin(static_cast<unsigned char>(c)); });
      if (hasLatin) words.push_back(word);
      at = end;
    }
    runStart = i + 1;
  }
  return words;
}

std::size_t Letters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return IsLetter(static_cast<unsigned char>(c)); }));
}

// Whether the word reads clearly better through the layout: judged on its own, as a word between gaps.
void Judge(std::string_view text, const SubstitutionTable& layout, double margin, Word& word) {
  const std::string_view typed = text.substr(word.begin, word.end - word.begin);
  const bool abbreviation = typed.size() <= kAbbreviationLength &&
                            std::none_of(typed.begin(), typed.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  word.meant = Decode(typed, layout);
  const std::size_t letters = Letters(word.meant);
  word.repaired = false;
  if (word.inCode || abbreviation || letters < 2 || letters != word.meant.size()) return;
  const double asMeant = LanguageEvidence(word.meant);
  word.gain = asMeant - LanguageEvidence(typed);
  word.repaired = word.gain >= margin && asMeant >= kWordPerLetter * static_cast<double>(letters);
}

// A word of one letter (в, и, а, с, к, о, у, я) is repaired only beside a repaired word.
void JudgeLoneLetters(std::string_view text, const SubstitutionTable& layout, std::vector<Word>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    Word& word = words[i];
    if (word.inCode || word.end - word.begin != 1) continue;
    const bool besideRepaired = (i > 0 && words[i - 1].repaired) || (i + 1 < words.size() && words[i + 1].repaired);
    if (!besideRepaired) continue;
    word.meant = Decode(text.substr(word.begin, 1), layout);
    word.repaired = word.meant.size() == 1 && LanguageEvidence(word.meant) > 0;
  }
}

}  // namespace

LayoutWordsRepair RepairLayoutWords(std::string_view cp1251Text, const SubstitutionTable& layout) {
  std::vector<Word> words = WordsOf(cp1251Text);
  const bool cyrillicAround = std::any_of(cp1251Text.begin(), cp1251Text.end(), [](char c) {
    return IsLetter(static_cast<unsigned char>(c)) && !IsLatin(static_cast<unsigned char>(c));
  });
  const double margin = cyrillicAround ? kWordMargin : kWordMarginInLatinText;
  for (Word& word : words) Judge(cp1251Text, layout, margin, word);
  // Beside a repaired word, a word is judged as among Cyrillic text.
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool besideRepaired = (i > 0 && words[i - 1].repaired) || (i + 1 < words.size() && words[i + 1].repaired);
    if (!words[i].repaired && besideRepaired) Judge(cp1251Text, layout, kWordMargin, words[i]);
  }
  JudgeLoneLetters(cp1251Text, layout, words);
  LayoutWordsRepair repair;
  std::size_t copied = 0;
  for (const Word& word : words) {
    if (!word.repaired) continue;
    repair.text.append(cp1251Text.substr(copied, word.begin - copied));
    repair.text += word.meant;
    copied = word.end;
    // The full stop, comma and question mark of the Russian layout sit on the keys of / ? and &.
    while (copied < cp1251Text.size() && IsStopKey(static_cast<unsigned char>(cp1251Text[copied]))) {
      repair.text += Decode(cp1251Text.substr(copied, 1), layout);
      ++copied;
    }
    ++repair.words;
    repair.gain += std::max(0.0, word.gain);
  }
  repair.text.append(cp1251Text.substr(copied));
  return repair;
}

}  // namespace tarvisk
