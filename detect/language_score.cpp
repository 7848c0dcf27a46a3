#include "detect/language_score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "detect/cyrillic_pairs.h"
#include "detect/english_pairs.h"
#include "detect/russian_pairs.h"

namespace tarvisk {
namespace {

// What a byte is to the scorer. Letters carry their class in the pair tables of their language. A
// symbol separates words like a gap, but stands apart from Cyrillic letters: one that touches a
// Cyrillic letter is what a code page whose capitals sit on these codes leaves behind.
enum class Kind : std::uint8_t { Gap, Symbol, Foreign, Cyrillic, Latin };

struct ByteClass {
  Kind kind = Kind::Foreign;
  std::uint8_t letter = 0;  // 1.. in the pair table of the letter's language
  bool capital = false;
  bool plain = false;  // a gap of plain text: a space, a line end, or . , : ; ! ?
};

// How much of a text's start tells which language it reads best in.
constexpr std::size_t kLanguageProbe = 1024;

// A pair the sample never shows is rare, not impossible: every count gets this much on top.
constexpr double kUnseenPairCount = 0.5;

// Typography of Russian text that separates words like a space: „ … – — “ ” « » no-break space, №.
constexpr std::array<unsigned char, 10> kPunctuation = {0x84, 0x85, 0x96, 0x97, 0x93, 0x94, 0xAB, 0xBB, 0xA0, 0xB9};

// Symbols of ordinary text, set apart from Russian words: • € ‰ ™ © ® ° § ± ¶ · † ‡ ¤ ¦ ¬ µ, and the
// quotes ‘ ’ ‚ ‹ › of other languages. What is left of 0x80..0xBF is letters of other Cyrillic
// alphabets, the soft hyphen and the one undefined code, 0x98.
constexpr std::array<unsigned char, 22> kSymbols = {0x95, 0x88, 0x89, 0x99, 0xA9, 0xAE, 0xB0, 0xA7,
                                                    0xB1, 0xB6, 0xB7, 0x86, 0x87, 0xA4, 0xA6, 0xAC,
                                                    0xB5, 0x91, 0x92, 0x82, 0x8B, 0x9B};

ByteClass ClassOf(unsigned char byte) {
  if (byte >= 0xC0) return {Kind::Cyrillic, static_cast<std::uint8_t>(1 + (byte & 0x1F)), byte < 0xE0};
  if (byte == 0xA8 || byte == 0xB8) return {Kind::Cyrillic, 1 + 5, byte == 0xA8};  // Ё, ё read as е
  if (byte >= 'A' && byte <= 'Z') return {Kind::Latin, static_cast<std::uint8_t>(1 + byte - 'A'), true};
  if (byte >= 'a' && byte <= 'z') return {Kind::Latin, static_cast<std::uint8_t>(1 + byte - 'a'), false};
  if (byte == '\t' || byte == '\r' || byte == '\n') return {Kind::Gap, 0, false, true};
  if (byte < 0x20 || byte == 0x7F) return {Kind::Foreign};
  const bool plain = byte == ' ' || byte == '.' || byte == ',' || byte == ':' || byte == ';' || byte == '!' || byte == '?';
  if (byte < 0x80) return {Kind::Gap, 0, false, plain};
  if (byte == 0xA0) return {Kind::Gap, 0, false, true};  // the no-break space
  for (unsigned char mark : kPunctuation) {
    if (byte == mark) return {Kind::Gap};
  }
  for (unsigned char mark : kSymbols) {
    if (byte == mark) return {Kind::Symbol};
  }
  return {Kind::Foreign};
}

// log2(P(second | first) * classes): how much likelier a step is than a uniform pick.
template <typename Counts>
std::vector<double> StepEvidence(const Counts& counts, int classes) {
  std::vector<double> evidence(static_cast<std::size_t>(classes * classes));
  for (int first = 0; first < classes; ++first) {
    double rowTotal = 0;
    for (int second = 0; second < classes; ++second) rowTotal += counts[first * classes + second] + kUnseenPairCount;
    for (int second = 0; second < classes; ++second) {
      const double count = counts[first * classes + second] + kUnseenPairCount;
      evidence[static_cast<std::size_t>(first * classes + second)] = std::log2(count / rowTotal * classes);
    }
  }
  return evidence;
}

// One language's reading of Cyrillic letters: which bytes are its letters, and what each step between
// them is worth.
struct Model {
  std::array<ByteClass, 256> classOf{};
  std::vector<double> evidence;  // classes * classes
  int classes = 0;
  std::array<bool, 64> oneLetterWord{};  // by letter class: a letter that stands alone as a word
};

struct ScoreTables {
  std::vector<Model> models;  // Russian first
  std::array<bool, 256> anyCyrillic{};  // a Cyrillic letter in one of the models
  std::array<bool, 256> anyLetter{};    // a Cyrillic or Latin letter in one of the models
  std::vector<double> english;
};

Model RussianModel() {
  Model russian;
  for (int byte = 0; byte < 256; ++byte) russian.classOf[byte] = ClassOf(static_cast<unsigned char>(byte));
  const auto evidence = StepEvidence(kRussianPairCounts, kPairClasses);
  russian.evidence.assign(evidence.begin(), evidence.end());
  russian.classes = kPairClasses;
  constexpr std::array<std::uint8_t, 10> kOneLetterWords = {1, 2, 3, 7, 9, 11, 15, 18, 20, 32};  // абвжикосуя
  for (std::uint8_t letter : kOneLetterWords) russian.oneLetterWord[letter] = true;
  return russian;
}

// Another Cyrillic language reads non-letters as Russian does; a Cyrillic letter it lacks is foreign
// to it, and an apostrophe, which Ukrainian and Belarusian write inside words, is a gap.
Model LanguageModel(const CyrillicLanguage& language, const Model& russian) {
  Model model;
  model.classes = static_cast<int>(language.letters.size()) + 1;
  for (int byte = 0; byte < 256; ++byte) {
    ByteClass& c = model.classOf[byte];
    c = russian.classOf[byte];
    if (c.kind == Kind::Cyrillic) c = ByteClass{Kind::Foreign};
  }
  for (std::size_t i = 0; i < language.letters.size(); ++i) {
    const auto letter = static_cast<std::uint8_t>(i + 1);
    const auto small = static_cast<unsigned char>(language.letters[i]);
    const auto capital = static_cast<unsigned char>(language.capitals[i]);
    model.classOf[small] = {Kind::Cyrillic, letter, false};
    model.classOf[capital] = {Kind::Cyrillic, letter, true};
    if (small == 0xE5) {  // ё, Ё read as е
      model.classOf[0xB8] = {Kind::Cyrillic, letter, false};
      model.classOf[0xA8] = {Kind::Cyrillic, letter, true};
    }
    const bool alone = language.oneLetterWords.find(static_cast<char>(small)) != std::string_view::npos;
    model.oneLetterWord[letter] = alone;
  }
  if (model.classOf[0xB3].kind == Kind::Cyrillic) model.classOf[0x92] = {Kind::Gap};  // ’ where і is a letter
  model.evidence = StepEvidence(language.pairs, model.classes);
  return model;
}

const ScoreTables& Tables() {
  static const ScoreTables tables = [] {
    ScoreTables made;
    made.models.push_back(RussianModel());
    for (const CyrillicLanguage& language : kCyrillicLanguages) made.models.push_back(LanguageModel(language, made.models[0]));
    made.english = StepEvidence(kEnglishPairCounts, kEnglishClasses);
    for (const Model& model : made.models) {
      for (int byte = 0; byte < 256; ++byte) {
        made.anyCyrillic[byte] |= model.classOf[byte].kind == Kind::Cyrillic;
        made.anyLetter[byte] |= model.classOf[byte].kind == Kind::Cyrillic || model.classOf[byte].kind == Kind::Latin;
      }
    }
    return made;
  }();
  return tables;
}

// The scorer's walk over the text: where it stands after the last character.
class Walk {
 public:
  Walk(const Model& model, const ScoreTables& tables) : model_(model), tables_(tables) {}

  void Step(const ByteClass& current) {
    if (GapLike(current) && GapLike(previous_)) {  // a run of gaps is one gap
      previous_ = current;
      return;
    }
    const bool wordStarts = GapLike(previous_) && current.kind == Kind::Cyrillic;
    if (wordStarts) {
      wordStart_ = total_;
      wordAfterPlainGap_ = previous_.plain;
    }
    // A capital between small letters of one word (опциЯми) is what a code page leaves: the step back
    // to the small letters costs as much as the step into it.
    const bool backToSmall = capitalAfterSmall_ && current.kind == Kind::Cyrillic && !current.capital;
    total_ += backToSmall ? kForeignStep : Evidence(current);
    capitalAfterSmall_ = current.kind == Kind::Cyrillic && previous_.kind == Kind::Cyrillic && current.capital &&
                         !previous_.capital;
    if (current.kind == Kind::Cyrillic) {
      wordLetters_ = wordStarts ? 1 : wordLetters_ + 1;
    } else if (previous_.kind == Kind::Cyrillic) {
      EndWord(current);
    }
    previous_ = current;
  }
  double Total() const { return total_; }

 private:
  double Within(Kind language, int first, int second) const {
    if (language == Kind::Cyrillic) {
      return std::max(kForeignStep, model_.evidence[static_cast<std::size_t>(first * model_.classes + second)]);
    }
    return std::max(kLatinFloor, tables_.english[static_cast<std::size_t>(first * kEnglishClasses + second)]);
  }

  static bool GapLike(const ByteClass& c) { return c.kind == Kind::Gap || c.kind == Kind::Symbol; }

  double Evidence(const ByteClass& current) const {
    const ByteClass& previous = previous_;
    if (current.kind == Kind::Foreign || previous.kind == Kind::Foreign) return kForeignStep;
    const bool symbolTouchesCyrillic = (current.kind == Kind::Symbol && previous.kind == Kind::Cyrillic) ||
                                       (previous.kind == Kind::Symbol && current.kind == Kind::Cyrillic);
    if (symbolTouchesCyrillic) return kForeignStep;
    if (GapLike(current)) return Within(previous.kind, previous.letter, 0);
    if (GapLike(previous)) return Within(current.kind, 0, current.letter);
    if (current.kind != previous.kind) return kForeignStep;
    const bool capitalInWord = current.capital && !previous.capital;
    if (current.kind == Kind::Cyrillic) {
      return capitalInWord ? kForeignStep : Within(Kind::Cyrillic, previous.letter, current.letter);
    }
    // camelCase: a new word begins without a gap.
    if (capitalInWord) return Within(Kind::Latin, previous.letter, 0) + Within(Kind::Latin, 0, current.letter);
    return Within(Kind::Latin, previous.letter, current.letter);
  }

  // A language has few words of one letter; any other letter standing alone (a capital a code page
  // turned a bullet or a dash into) is no evidence of the language, however its pairs read, and
  // neither is a capital one glued to marks of code or quotes (З$(unit)И, where a code page made
  // letters of « »): a word of one capital stands between spaces or plain punctuation.
  void EndWord(const ByteClass& after) {
    const bool alone = wordLetters_ == 1;
    const bool aWord = model_.oneLetterWord[previous_.letter] && (!previous_.capital || (wordAfterPlainGap_ && after.plain));
    if (alone && !aWord && total_ > wordStart_) total_ = wordStart_;
  }

  const Model& model_;
  const ScoreTables& tables_;
  ByteClass previous_{Kind::Gap, 0, false, true};
  bool wordAfterPlainGap_ = true;  // the Cyrillic word being read follows a plain gap
  double total_ = 0;
  double wordStart_ = 0;     // the total before the Cyrillic word being read
  int wordLetters_ = 0;      // its letters so far
  bool capitalAfterSmall_ = false;  // the last letter was a Cyrillic capital right after a small one
};

double Evidence(const Model& model, const ScoreTables& tables, std::string_view cp1251Text) {
  Walk walk(model, tables);
  for (char c : cp1251Text) walk.Step(model.classOf[static_cast<unsigned char>(c)]);
  walk.Step(ByteClass{Kind::Gap, 0, false, true});
  return walk.Total();
}

}  // namespace

bool IsLetter(unsigned char byte) { return Tables().anyLetter[byte]; }

// The text is read as if a gap stood before and after it, so how words begin and end counts too. It
// is read as Russian and as the other language that reads its start best, when that one reads the
// start better than Russian does: the languages are told apart on the start, so that a long text is
// read twice at most, and once when its start reads as no language at all.
double LanguageEvidence(std::string_view cp1251Text) {
  const ScoreTables& tables = Tables();
  const Model& russian = tables.models[0];
  const double asRussian = Evidence(russian, tables, cp1251Text);
  // Without a Cyrillic letter of any of them, every language reads the text as Russian does.
  if (std::none_of(cp1251Text.begin(), cp1251Text.end(), [&](char c) { return tables.anyCyrillic[static_cast<unsigned char>(c)]; })) {
    return asRussian;
  }
  const std::string_view start = cp1251Text.substr(0, kLanguageProbe);
  const bool whole = start.size() == cp1251Text.size();
  double bestStart = whole ? asRussian : Evidence(russian, tables, start);
  const Model* best = nullptr;
  for (std::size_t m = 1; m < tables.models.size(); ++m) {
    const Model& model = tables.models[m];
    const double evidence = Evidence(model, tables, start);
    if (evidence > bestStart) {
      bestStart = evidence;
      best = &tables.models[m];
    }
  }
  // A start that reads as no language at all is junk in each of them: Russian stands for them.
  if (best == nullptr || bestStart <= 0) return asRussian;
  return std::max(asRussian, whole ? bestStart : Evidence(*best, tables, cp1251Text));
}

}  // namespace tarvisk
