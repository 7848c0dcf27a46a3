#include "detect/language_score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "detect/english_pairs.h"
#include "detect/russian_pairs.h"

namespace tarvisk {
namespace {

// What a byte is to the scorer. Letters carry their class in the pair tables of their language.
enum class Kind : std::uint8_t { Gap, Foreign, Cyrillic, Latin };

struct ByteClass {
  Kind kind = Kind::Foreign;
  std::uint8_t letter = 0;  // 1.. in the pair table of the letter's language
  bool capital = false;
};

// A pair the sample never shows is rare, not impossible: every count gets this much on top.
constexpr double kUnseenPairCount = 0.5;

// Typography that ordinary Russian text is full of and that separates words like a space:
// „ … – — “ ” « » no-break space, №.
constexpr std::array<unsigned char, 10> kRussianPunctuation = {0x84, 0x85, 0x96, 0x97, 0x93,
                                                               0x94, 0xAB, 0xBB, 0xA0, 0xB9};

ByteClass ClassOf(unsigned char byte) {
  if (byte >= 0xC0) return {Kind::Cyrillic, static_cast<std::uint8_t>(1 + (byte & 0x1F)), byte < 0xE0};
  if (byte == 0xA8 || byte == 0xB8) return {Kind::Cyrillic, 1 + 5, byte == 0xA8};  // Ё, ё read as е
  if (byte >= 'A' && byte <= 'Z') return {Kind::Latin, static_cast<std::uint8_t>(1 + byte - 'A'), true};
  if (byte >= 'a' && byte <= 'z') return {Kind::Latin, static_cast<std::uint8_t>(1 + byte - 'a'), false};
  if (byte == '\t' || byte == '\r' || byte == '\n') return {Kind::Gap};
  if (byte < 0x20 || byte == 0x7F) return {Kind::Foreign};
  if (byte < 0x80) return {Kind::Gap};
  for (unsigned char mark : kRussianPunctuation) {
    if (byte == mark) return {Kind::Gap};
  }
  return {Kind::Foreign};
}

// log2(P(second | first) * classes): how much likelier a step is than a uniform pick.
template <std::size_t N, typename Count>
std::array<double, N> StepEvidence(const std::array<Count, N>& counts, int classes) {
  std::array<double, N> evidence{};
  for (int first = 0; first < classes; ++first) {
    double rowTotal = 0;
    for (int second = 0; second < classes; ++second) rowTotal += counts[first * classes + second] + kUnseenPairCount;
    for (int second = 0; second < classes; ++second) {
      const double count = counts[first * classes + second] + kUnseenPairCount;
      evidence[first * classes + second] = std::log2(count / rowTotal * classes);
    }
  }
  return evidence;
}

struct ScoreTables {
  std::array<ByteClass, 256> classOf{};
  std::array<double, kPairClasses * kPairClasses> russian{};
  std::array<double, kEnglishClasses * kEnglishClasses> english{};
};

const ScoreTables& Tables() {
  static const ScoreTables tables = [] {
    ScoreTables made;
    for (int byte = 0; byte < 256; ++byte) made.classOf[byte] = ClassOf(static_cast<unsigned char>(byte));
    made.russian = StepEvidence(kRussianPairCounts, kPairClasses);
    made.english = StepEvidence(kEnglishPairCounts, kEnglishClasses);
    return made;
  }();
  return tables;
}

// The scorer's walk over the text: where it stands after the last character.
class Walk {
 public:
  explicit Walk(const ScoreTables& tables) : tables_(tables) {}

  void Step(const ByteClass& current) {
    if (current.kind == Kind::Gap && previous_.kind == Kind::Gap) return;  // a run of gaps is one gap
    total_ += Evidence(current);
    previous_ = current;
  }
  double Total() const { return total_; }

 private:
  double Within(Kind language, int first, int second) const {
    if (language == Kind::Cyrillic) return tables_.russian[static_cast<std::size_t>(first * kPairClasses + second)];
    return std::max(kLatinFloor, tables_.english[static_cast<std::size_t>(first * kEnglishClasses + second)]);
  }

  double Evidence(const ByteClass& current) const {
    const ByteClass& previous = previous_;
    if (current.kind == Kind::Foreign || previous.kind == Kind::Foreign) return kForeignStep;
    if (current.kind == Kind::Gap) return Within(previous.kind, previous.letter, 0);
    if (previous.kind == Kind::Gap) return Within(current.kind, 0, current.letter);
    if (current.kind != previous.kind) return kForeignStep;
    const bool capitalInWord = current.capital && !previous.capital;
    if (current.kind == Kind::Cyrillic) {
      return capitalInWord ? kForeignStep : Within(Kind::Cyrillic, previous.letter, current.letter);
    }
    // camelCase: a new word begins without a gap.
    if (capitalInWord) return Within(Kind::Latin, previous.letter, 0) + Within(Kind::Latin, 0, current.letter);
    return Within(Kind::Latin, previous.letter, current.letter);
  }

  const ScoreTables& tables_;
  ByteClass previous_{Kind::Gap};
  double total_ = 0;
};

}  // namespace

// The text is read as if a gap stood before and after it, so how words begin and end counts too.
double LanguageEvidence(std::string_view cp1251Text) {
  const ScoreTables& tables = Tables();
  Walk walk(tables);
  for (char c : cp1251Text) walk.Step(tables.classOf[static_cast<unsigned char>(c)]);
  walk.Step(ByteClass{Kind::Gap});
  return walk.Total();
}

}  // namespace tarvisk
