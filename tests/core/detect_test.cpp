#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "detect/learn.h"
#include "detect/rank.h"
#include "detect/russian_score.h"
#include "detect/sample.h"
#include "shipped_cases.h"
#include "strings/byte_string.h"
#include "table/charset_file.h"
#include "table/decode.h"
#include "table/presets.h"

namespace tarvisk {
namespace {

using testing::Bytes;
using testing::ShippedCase;

SubstitutionTable Plain() {
  SubstitutionTable table;
  FillPreset(PresetKind::Plain, table, CellWriter{});
  return table;
}

SubstitutionTable Shipped(const std::string& name) {
  std::ifstream in(std::filesystem::path(TARVISK_CHARSETS_DIR) / name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SubstitutionTable table = Plain();
  LoadCharsetFile(bytes, table, CellWriter{});
  return table;
}

// The plain table first, as the converter offers them.
std::vector<CandidateTable> AllCandidates() {
  std::vector<CandidateTable> candidates;
  AddCandidate(candidates, "plain", Plain());
  for (const ShippedCase& shipped : testing::kSentenceCases) {
    AddCandidate(candidates, shipped.file, Shipped(shipped.file));
  }
  return candidates;
}

// --- RussianScore

TEST(RussianScore, ReadsRussianAboveEveryBrokenFormOfIt) {
  for (const auto* cases : {&testing::kSentenceCases, &testing::kPangramCases}) {
    for (const ShippedCase& shipped : *cases) {
      EXPECT_GT(RussianScore(Bytes(shipped.correct)), RussianScore(Bytes(shipped.broken)))
          << shipped.file;
    }
  }
}

TEST(RussianScore, OrdinaryProseScoresAboutMinusFour) {
  const double score = RussianScore(Bytes(testing::kSentence));
  EXPECT_GT(score, -5.0);
  EXPECT_LT(score, -3.0);
}

TEST(RussianScore, CaseAndYoDoNotMatter) {
  const std::string sentence = Bytes(testing::kSentence);
  EXPECT_DOUBLE_EQ(RussianScore(sentence), RussianScore(ToUpper(sentence)));
  EXPECT_DOUBLE_EQ(RussianScore(Bytes("ещё всё")), RussianScore(Bytes("еще все")));
}

TEST(RussianScore, ACapitalAfterASmallLetterCostsAsMuchAsAForeignCharacter) {
  // One of eight steps costs about 8 bits more.
  EXPECT_LT(RussianScore(Bytes("хорошаЯ")), RussianScore(Bytes("хорошая")) - 0.5);
  EXPECT_GT(RussianScore(Bytes("Хорошая ХОРОШАЯ")), RussianScore(Bytes("хОРОШАЯ")));
}

TEST(RussianScore, RunsOfSpacesAndPunctuationCountAsOneGap) {
  EXPECT_DOUBLE_EQ(RussianScore(Bytes("мама мыла раму")), RussianScore(Bytes("  мама, —\r\n«мыла» раму...")));
}

TEST(RussianScore, LatinAndForeignCharactersCostTheMostAStepCan) {
  EXPECT_DOUBLE_EQ(RussianScore("Hello"), kForeignStep);
  EXPECT_DOUBLE_EQ(RussianScore(Bytes("ЂЃѓ")), kForeignStep);
  EXPECT_DOUBLE_EQ(RussianScore(""), kForeignStep);
  EXPECT_DOUBLE_EQ(RussianScore(" 12, 34. "), kForeignStep);
  for (int code = 0; code < kTableSize; ++code) {
    EXPECT_GE(RussianScore(OneByteString(static_cast<unsigned>(code))), kForeignStep) << code;
  }
}

// --- RankTables

class GuessesTable : public ::testing::TestWithParam<ShippedCase> {};

TEST_P(GuessesTable, PutsTheTableThatFixesTheSentenceFirst) {
  const std::vector<CandidateTable> candidates = AllCandidates();
  const std::vector<RankedTable> ranked = RankTables(Bytes(GetParam().broken), candidates);
  ASSERT_EQ(ranked.size(), candidates.size());
  const CandidateTable& best = candidates[ranked[0].index];
  EXPECT_NE(best.name.find(GetParam().file), std::string::npos) << "picked " << best.name;
  EXPECT_EQ(Decode(Bytes(GetParam().broken), best.table), Bytes(GetParam().correct));
  EXPECT_GT(ranked[0].score, ranked[1].score);
}

INSTANTIATE_TEST_SUITE_P(Sentence, GuessesTable, ::testing::ValuesIn(testing::kSentenceCases));
INSTANTIATE_TEST_SUITE_P(Pangram, GuessesTable, ::testing::ValuesIn(testing::kPangramCases));

TEST(RankTables, LeavesCorrectTextToThePlainTable) {
  const std::vector<CandidateTable> candidates = AllCandidates();
  for (const char* text : {testing::kSentence, testing::kPangram, "Привет, мир!"}) {
    EXPECT_EQ(candidates[RankTables(Bytes(text), candidates)[0].index].name, "plain") << text;
  }
}

TEST(RankTables, EqualScoresKeepTheCandidatesOrder) {
  std::vector<CandidateTable> candidates;
  SubstitutionTable shouting = Plain();
  for (int code = 'a'; code <= 'z'; ++code) shouting.entries[static_cast<std::size_t>(code)] = "!";
  AddCandidate(candidates, "plain", Plain());
  AddCandidate(candidates, "shouting", shouting);
  const std::vector<RankedTable> ranked = RankTables("latin", candidates);
  EXPECT_EQ(ranked[0].index, 0u);  // both read as nothing Russian: the first offered wins
  EXPECT_EQ(ranked[1].index, 1u);
}

TEST(AddCandidate, ListsTablesWithTheSameEntriesOnceUnderBothNames) {
  std::vector<CandidateTable> candidates = AllCandidates();
  ASSERT_EQ(candidates.size(), 8u);  // plain and eight files, two of them alike
  bool merged = false;
  for (const CandidateTable& candidate : candidates) {
    merged = merged || candidate.name == "utf8-shown-as-cp1251.charset, utf8-shown-as-cp866.charset";
  }
  EXPECT_TRUE(merged);
}

// --- SampleRanges

TEST(SampleRanges, TakesASmallInputWhole) {
  for (std::uint64_t size : {0u, 1u, 1000u, 64u * 1024u}) {
    const std::vector<ByteRange> ranges = SampleRanges(size);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].offset, 0u);
    EXPECT_EQ(ranges[0].length, size);
  }
}

TEST(SampleRanges, SpreadsEqualPiecesFromTheFirstByteToTheLast) {
  for (std::uint64_t size : {64ull * 1024 + 1, 100ull * 1000 * 1000, 5ull << 40}) {
    const std::vector<ByteRange> ranges = SampleRanges(size);
    ASSERT_EQ(ranges.size(), kSamplePieces) << size;
    EXPECT_EQ(ranges.front().offset, 0u);
    EXPECT_EQ(ranges.back().offset + ranges.back().length, size);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      EXPECT_EQ(ranges[i].length, kSampleBudget / kSamplePieces);
      if (i > 0) {
        EXPECT_GE(ranges[i].offset, ranges[i - 1].offset + ranges[i - 1].length) << size;
      }
    }
  }
}

TEST(SampleOf, JoinsThePiecesWithLineEnds) {
  std::string input;
  for (int i = 0; i < 10; ++i) input += std::string(10, static_cast<char>('a' + i));
  EXPECT_EQ(SampleOf(input, 20, 4), std::string("aaaaa\nddddd\nggggg\njjjjj"));  // at 0, 31, 63, 95
  EXPECT_EQ(SampleOf("short", 20, 4), "short");
}

// An input of numbered blocks: each begins with its number in eight digits, so a sample shows which
// blocks it took.
std::string NumberedBlocks(std::size_t blocks, std::size_t blockLength) {
  std::string input;
  for (std::size_t i = 0; i < blocks; ++i) {
    const std::string number = RightJustify(DecimalText(static_cast<std::int64_t>(i)), 8, '0');
    input += number + std::string(blockLength - number.size(), '.');
  }
  return input;
}

std::vector<std::size_t> BlockNumbers(std::string sample, std::size_t blockLength) {
  std::erase(sample, '\n');
  std::vector<std::size_t> numbers;
  for (std::size_t at = 0; at + 8 <= sample.size(); at += blockLength) {
    numbers.push_back(std::stoul(sample.substr(at, 8)));
  }
  return numbers;
}

std::string FedInChunks(std::string_view input, std::size_t chunk, std::size_t* head = nullptr) {
  StreamSampler sampler;
  for (std::size_t at = 0; at < input.size(); at += chunk) sampler.Feed(input.substr(at, chunk));
  if (head != nullptr) *head = sampler.HeadLength();
  return sampler.Sample();
}

TEST(StreamSampler, GivesASmallInputWholeAsSampleOfDoes) {
  for (std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 64u * 1024u}) {
    const std::string input = NumberedBlocks(17, 4096).substr(0, size);
    std::size_t head = 0;
    EXPECT_EQ(FedInChunks(input, 1000, &head), SampleOf(input)) << size;
    EXPECT_EQ(head, size) << size;
  }
}

TEST(StreamSampler, SpreadsPiecesOverALargeInputHoweverItIsCut) {
  const std::size_t blockLength = kSampleBudget / kSamplePieces;
  for (std::size_t blocks : {17u, 33u, 100u, 1000u, 4099u}) {
    SCOPED_TRACE(blocks);
    const std::string input = NumberedBlocks(blocks, blockLength);
    std::size_t head = 0;
    const std::string sample = FedInChunks(input, 1 << 16, &head);
    EXPECT_EQ(FedInChunks(input, 777), sample);
    EXPECT_EQ(std::count(sample.begin(), sample.end(), '.') + 8 * kSamplePieces + 
                  std::count(sample.begin(), sample.end(), '\n'),
              sample.size());
    const std::vector<std::size_t> numbers = BlockNumbers(sample, blockLength);
    ASSERT_EQ(numbers.size(), kSamplePieces);
    EXPECT_EQ(numbers.front(), 0u);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
    EXPECT_GE(numbers.back() * 8, blocks * 7) << "the last piece comes from the last eighth";
    EXPECT_EQ(head, sample.find('\n'));
  }
}

// --- LearnTable

TEST(LearnTable, RecoversTheKoi8TableFromAPangramPair) {
  // The pangram, then the same in capitals, as KOI8-R shows in Windows-1251.
  const std::string broken = Bytes("уЯЕЫШ ЦЕ ЕЭЈ ЬФЙИ НСЗЛЙИ ЖТБОГХЪУЛЙИ ВХМПЛ, ДБ ЧЩРЕК ЮБА. "
                                   "уяеыш це еэі ьфйи нсзлйи жтбогхъулйи вхмпл, дб чщрек юба.");
  const std::string correct = Bytes(testing::kPangram) + " " + ToUpper(Bytes(testing::kPangram));
  const std::optional<LearnedTable> learned = LearnTable(broken, correct);
  ASSERT_TRUE(learned.has_value());
  EXPECT_TRUE(learned->conflicts.empty());
  EXPECT_EQ(learned->learnedBytes, 66u + 3u);  // every letter both ways, space, comma, full stop
  const SubstitutionTable koi8 = Shipped("koi8r-shown-as-cp1251.charset");
  const SubstitutionTable plain = Plain();
  for (std::size_t code = 0; code < kTableSize; ++code) {
    const bool seen = broken.find(static_cast<char>(code)) != std::string::npos;
    EXPECT_EQ(learned->table.entries[code], seen ? koi8.entries[code] : plain.entries[code]) << code;
  }
}

struct ConflictCase {
  const char* broken;
  const char* correct;
  const char* entryOfX;                 // what byte 'x' gets
  std::vector<Reading> readingsOfX;  // empty: no conflict
};

class LearnsByte : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(LearnsByte, ReportsEveryReadingOfAByteReadSeveralWays) {
  const std::optional<LearnedTable> learned = LearnTable(GetParam().broken, GetParam().correct);
  ASSERT_TRUE(learned.has_value());
  EXPECT_EQ(learned->table.entries['x'], GetParam().entryOfX);
  if (GetParam().readingsOfX.empty()) {
    EXPECT_TRUE(learned->conflicts.empty());
    return;
  }
  ASSERT_EQ(learned->conflicts.size(), 1u);
  EXPECT_EQ(learned->conflicts[0].byte, 'x');
  const std::vector<Reading>& readings = learned->conflicts[0].readings;
  ASSERT_EQ(readings.size(), GetParam().readingsOfX.size());
  for (std::size_t i = 0; i < readings.size(); ++i) {
    EXPECT_EQ(readings[i].byte, GetParam().readingsOfX[i].byte) << i;
    EXPECT_EQ(readings[i].count, GetParam().readingsOfX[i].count) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LearnsByte, ::testing::Values(
    ConflictCase{"xyx", "aba", "a", {}},
    ConflictCase{"xx", "xx", "x", {}},                                 // read as itself: its own code
    ConflictCase{"xyxx", "abcc", "c", {{'c', 2}, {'a', 1}}},           // the most frequent wins
    ConflictCase{"xxyx", "abzc", "a", {{'a', 1}, {'b', 1}, {'c', 1}}},  // a tie: the first seen
    ConflictCase{"x x", "x y", "x", {{'x', 1}, {'y', 1}}}));

TEST(LearnTable, UnseenBytesKeepTheirOwnCode) {
  const std::optional<LearnedTable> learned = LearnTable("", "");
  ASSERT_TRUE(learned.has_value());
  EXPECT_EQ(learned->table.entries, Plain().entries);
  EXPECT_EQ(learned->learnedBytes, 0u);
}

TEST(LearnTable, NeedsTextsOfEqualLength) {
  EXPECT_FALSE(LearnTable("abc", "ab").has_value());
  EXPECT_FALSE(LearnTable("", "a").has_value());
}

TEST(LearnTable, LearnsEveryByteOfASweep) {
  std::string broken, correct;
  for (int code = 1; code < kTableSize; ++code) {
    broken += static_cast<char>(code);
    correct += static_cast<char>(kTableSize - code);
  }
  const std::optional<LearnedTable> learned = LearnTable(broken, correct);
  ASSERT_TRUE(learned.has_value());
  EXPECT_EQ(learned->learnedBytes, 255u);
  EXPECT_EQ(learned->table.entries[0], "{0}");
  for (int code = 1; code < kTableSize; ++code) {
    EXPECT_EQ(learned->table.entries[static_cast<std::size_t>(code)],
              code == 128 ? OneByteString(128) : OneByteString(static_cast<unsigned>(kTableSize - code)));
  }
}

}  // namespace
}  // namespace tarvisk
