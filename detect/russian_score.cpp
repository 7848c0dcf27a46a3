#include "detect/russian_score.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "detect/russian_pairs.h"

namespace tarvisk {
namespace {

constexpr int kGap = 0;
constexpr int kForeign = -1;  // a Latin letter, or a character Russian text does not use

// A pair the sample never shows is rare, not impossible: every count gets this much on top.
constexpr double kUnseenPairCount = 0.5;

// Typography that ordinary Russian text is full of and that separates words like a space:
// „ … – — “ ” « » no-break space, №.
constexpr std::array<unsigned char, 10> kRussianPunctuation = {0x84, 0x85, 0x96, 0x97, 0x93,
                                                               0x94, 0xAB, 0xBB, 0xA0, 0xB9};

int ClassOf(unsigned char byte) {
  if (byte >= 0xC0) return 1 + (byte & 0x1F);  // А..Я and а..я share their low five bits
  if (byte == 0xA8 || byte == 0xB8) return 1 + 5;  // Ё, ё read as е
  if (byte == '\t' || byte == '\r' || byte == '\n') return kGap;
  if (byte < 0x20 || byte == 0x7F) return kForeign;
  if (byte < 0x80) {
    const bool latin = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    return latin ? kForeign : kGap;
  }
  for (unsigned char mark : kRussianPunctuation) {
    if (byte == mark) return kGap;
  }
  return kForeign;
}

struct ScoreTables {
  std::array<int, 256> classOf{};
  std::array<double, kPairClasses * kPairClasses> stepLog2{};  // log2 P(second | first)
};

ScoreTables MakeScoreTables() {
  ScoreTables tables;
  for (int byte = 0; byte < 256; ++byte) tables.classOf[byte] = ClassOf(static_cast<unsigned char>(byte));
  for (int first = 0; first < kPairClasses; ++first) {
    double rowTotal = 0;
    for (int second = 0; second < kPairClasses; ++second) {
      rowTotal += kRussianPairCounts[first * kPairClasses + second] + kUnseenPairCount;
    }
    for (int second = 0; second < kPairClasses; ++second) {
      const double count = kRussianPairCounts[first * kPairClasses + second] + kUnseenPairCount;
      tables.stepLog2[first * kPairClasses + second] = std::log2(count / rowTotal);
    }
  }
  return tables;
}

const ScoreTables& Tables() {
  static const ScoreTables tables = MakeScoreTables();
  return tables;
}

double StepLog2(const ScoreTables& tables, int first, int second) {
  if (first == kForeign || second == kForeign) return kForeignStep;
  return tables.stepLog2[static_cast<std::size_t>(first * kPairClasses + second)];
}

}  // namespace

bool IsCapital(unsigned char byte) { return (byte >= 0xC0 && byte <= 0xDF) || byte == 0xA8; }

// The text is read as if a gap stood before and after it, so how words begin and end counts too.
// A capital right after a small letter ("хорошаЯ") is as un-Russian as a foreign character: it is
// what a code page with its cases swapped or moved leaves behind.
double RussianScore(std::string_view cp1251Text) {
  const ScoreTables& tables = Tables();
  double total = 0;
  std::size_t steps = 0;
  int previous = kGap;
  bool previousSmall = false;
  for (char c : cp1251Text) {
    const auto byte = static_cast<unsigned char>(c);
    const int current = tables.classOf[byte];
    if (current == kGap && previous == kGap) continue;  // a run of gaps is one gap
    const bool isLetter = current != kGap && current != kForeign;
    const bool capitalInWord = isLetter && previousSmall && IsCapital(byte);
    total += capitalInWord ? kForeignStep : StepLog2(tables, previous, current);
    ++steps;
    previous = current;
    previousSmall = isLetter && !IsCapital(byte);
  }
  if (steps == 0) return kForeignStep;
  if (previous != kGap) {
    total += StepLog2(tables, previous, kGap);
    ++steps;
  }
  return total / static_cast<double>(steps);
}

}  // namespace tarvisk
