#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "detect/learn.h"
#include "detect/guess.h"
#include "detect/language_score.h"
#include "detect/rank.h"
#include "detect/sample.h"
#include "detect/side_by_side.h"
#include "shipped_cases.h"
#include "strings/byte_string.h"
#include "strings/cp1251.h"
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

// --- LanguageEvidence

TEST(LanguageEvidence, ReadsRussianAboveEveryBrokenFormOfIt) {
  for (const auto* cases : {&testing::kSentenceCases, &testing::kPangramCases}) {
    for (const ShippedCase& shipped : *cases) {
      EXPECT_GT(LanguageEvidence(Bytes(shipped.correct)), LanguageEvidence(Bytes(shipped.broken)) + 10)
          << shipped.file;
    }
  }
}

// Each step of ordinary text is likelier than a uniform pick of the next letter, by about a bit.
TEST(LanguageEvidence, OrdinaryProseAndEnglishGainAboutABitALetter) {
  const std::string russian = Bytes(testing::kSentence);
  const std::string english = "We shall go to the country tomorrow, if the weather is good.";
  for (const std::string& text : {russian, english}) {
    const double perByte = LanguageEvidence(text) / static_cast<double>(text.size());
    EXPECT_GT(perByte, 0.4) << text;
    EXPECT_LT(perByte, 2.0) << text;
  }
}

TEST(LanguageEvidence, CaseAndYoDoNotMatter) {
  const std::string sentence = Bytes(testing::kSentence);
  EXPECT_DOUBLE_EQ(LanguageEvidence(sentence), LanguageEvidence(ToUpper(sentence)));
  EXPECT_DOUBLE_EQ(LanguageEvidence(Bytes("ещё всё")), LanguageEvidence(Bytes("еще все")));
  EXPECT_DOUBLE_EQ(LanguageEvidence("Hello World"), LanguageEvidence("hello world"));
}

TEST(LanguageEvidence, ACapitalAfterASmallLetterCostsAsMuchAsAForeignCharacter) {
  EXPECT_LT(LanguageEvidence(Bytes("хорошаЯ")), LanguageEvidence(Bytes("хорошая")) + kForeignStep / 2);
  EXPECT_GT(LanguageEvidence(Bytes("Хорошая ХОРОШАЯ")), LanguageEvidence(Bytes("хОРОШАЯ")));
  // In Latin it is camelCase, which reads as two words.
  EXPECT_GT(LanguageEvidence("readFile"), LanguageEvidence("read file") - 4);
}

TEST(LanguageEvidence, RunsOfSpacesAndPunctuationCountAsOneGap) {
  EXPECT_DOUBLE_EQ(LanguageEvidence(Bytes("мама мыла раму")), LanguageEvidence(Bytes("  мама, —\r\n«мыла» раму...")));
}

TEST(LanguageEvidence, TextWithoutLettersIsNoEvidenceAndForeignCharactersCostTheMost) {
  EXPECT_DOUBLE_EQ(LanguageEvidence(""), 0);
  EXPECT_DOUBLE_EQ(LanguageEvidence(" 12, 34. "), 0);
  // No language here writes the soft hyphen or the code Windows-1251 leaves undefined: a step into,
  // between and out of them costs the most.
  EXPECT_DOUBLE_EQ(LanguageEvidence("\xAD\x98\xAD"), 4 * kForeignStep);
  EXPECT_LT(LanguageEvidence(Bytes("яz")), LanguageEvidence(Bytes("я z")) - 4);  // no gap between scripts
  for (int code = 0; code < kTableSize; ++code) {
    EXPECT_GE(LanguageEvidence(OneByteString(static_cast<unsigned>(code))), 2 * kForeignStep) << code;
  }
}

// Code and abbreviations are Latin that reads as no English, and cost little; Latin typed with the
// wrong layout on costs more than the Russian it stands for gains.
TEST(LanguageEvidence, LatinThatIsNoEnglishCostsLittle) {
  for (const char* code : {"fprintf(stderr, \"%s\", argv[1]);", "#define MAX_PATH 260", "/usr/lib/x86_64-linux-gnu"}) {
    EXPECT_GT(LanguageEvidence(code), 3 * kLatinFloor * 4) << code;
  }
  EXPECT_GT(LanguageEvidence(Bytes("Привет, как дела?")), LanguageEvidence("Ghbdtn? rfr ltkf?") + 20);
}

// --- GuessRepair

// The window's case: the text as it is in Windows-1251 and nothing else.
std::vector<TextReading> AsIs(const std::string& cp1251) { return {TextReading{ReadingKind::AsIs, cp1251, 0}}; }

class GuessesTable : public ::testing::TestWithParam<ShippedCase> {};

TEST_P(GuessesTable, PutsTheTableThatFixesTheSentenceFirst) {
  const std::vector<CandidateTable> candidates = AllCandidates();
  const Guess guess = GuessRepair(AsIs(Bytes(GetParam().broken)), candidates);
  ASSERT_FALSE(guess.readsRight);
  ASSERT_GE(guess.candidates.size(), 2u);
  const GuessCandidate& best = guess.candidates[0];
  ASSERT_NE(best.table, kNoTable);
  EXPECT_NE(candidates[best.table].name.find(GetParam().file), std::string::npos)
      << "picked " << candidates[best.table].name;
  EXPECT_EQ(Decode(Bytes(GetParam().broken), candidates[best.table].table), Bytes(GetParam().correct));
  EXPECT_EQ(best.preview, Bytes(GetParam().correct));
  EXPECT_GE(best.gain, kRepairMargin);
  EXPECT_GT(best.gain, guess.candidates[1].gain);
  EXPECT_NE(best.confidence, Confidence::Unlikely);
  EXPECT_EQ(guess.candidates[1].confidence, Confidence::Unlikely);
}

INSTANTIATE_TEST_SUITE_P(Sentence, GuessesTable, ::testing::ValuesIn(testing::kSentenceCases));
INSTANTIATE_TEST_SUITE_P(Pangram, GuessesTable, ::testing::ValuesIn(testing::kPangramCases));

TEST(GuessRepair, SaysThatCorrectTextReadsRightAsItIs) {
  const std::vector<CandidateTable> candidates = AllCandidates();
  for (const char* text :
       {testing::kSentence, testing::kPangram, "Привет, мир!", "Спасибо", "Hello world, this is plain English.",
        // Symbols that MacCyrillic has capitals on: a table must not read better by making them letters.
        "• молоко\r\n• хлеб\r\n• масло\r\n• сыр\r\n• кофе\r\n• сахар\r\n• чай",
        "Цена: 25 € за штуку — до конца месяца™ • доставка © 2023 • от +2 °C до +8 °C, см. § 3"}) {
    const Guess guess = GuessRepair(AsIs(Bytes(text)), candidates);
    EXPECT_TRUE(guess.readsRight) << text;
    EXPECT_EQ(guess.candidates[0].table, kNoTable) << text;
    EXPECT_EQ(guess.candidates[0].gain, 0) << text;
    EXPECT_EQ(guess.candidates[0].preview.substr(0, 8), Bytes(text).substr(0, 8)) << text;  // a line of its start
  }
}

// A total, not a mean: a word is repaired when its gain clears the margin, a long text is surer.
TEST(GuessRepair, HowSureGrowsWithTheText) {
  const std::vector<CandidateTable> candidates = AllCandidates();
  const std::string word = Bytes("рпведб");  // ПОБЕДА in KOI8-R, as Windows-1251 shows it
  const Guess short_ = GuessRepair(AsIs(word), candidates);
  ASSERT_FALSE(short_.readsRight);
  EXPECT_EQ(Decode(word, candidates[short_.candidates[0].table].table), Bytes("ПОБЕДА"));
  std::string longer;
  for (int i = 0; i < 20; ++i) longer += Bytes(testing::kSentenceCases[0].broken) + "\r\n";
  const Guess long_ = GuessRepair(AsIs(longer), candidates);
  EXPECT_EQ(long_.candidates[0].confidence, Confidence::AlmostCertain);
  EXPECT_GT(long_.candidates[0].gain, 10 * short_.candidates[0].gain);
  EXPECT_NE(GuessRepair(AsIs("ok"), candidates).candidates[0].confidence, Confidence::AlmostCertain);
}

// Of answers that give the same text, the one that changes least is listed: a UTF-8 file of right
// Russian reads right as UTF-8, not as Windows-1251 bytes through the UTF-8 table.
TEST(GuessRepair, OfEqualAnswersListsTheOneThatChangesLeast) {
  const std::vector<CandidateTable> candidates = AllCandidates();
  const std::vector<TextReading> readings = StandardReadings(testing::kSentence);
  ASSERT_EQ(readings.size(), 2u);
  const Guess guess = GuessRepair(readings, candidates);
  EXPECT_TRUE(guess.readsRight);
  EXPECT_EQ(guess.candidates[0].reading, 1u);
  EXPECT_EQ(guess.candidates[0].table, kNoTable);
  for (const GuessCandidate& candidate : guess.candidates) {
    const bool throughUtf8Table = candidate.table != kNoTable &&
                                  candidates[candidate.table].name.find("utf8-shown-as-cp1251") != std::string::npos;
    EXPECT_FALSE(candidate.reading == 0 && throughUtf8Table) << "the same text, with more change";
  }
}

// A UTF-8 file that holds broken text is repaired by decoding it, then the table (or, for UTF-8
// shown as Windows-1251, by decoding it twice, which is exact).
TEST(GuessRepair, RepairsBrokenTextInAUtf8File) {
  const std::vector<CandidateTable> candidates = AllCandidates();
  for (const ShippedCase& shipped : testing::kSentenceCases) {
    const std::vector<TextReading> readings = StandardReadings(Cp1251ToUtf8(Bytes(shipped.broken)));
    const Guess guess = GuessRepair(readings, candidates);
    ASSERT_FALSE(guess.readsRight) << shipped.file;
    const GuessCandidate& best = guess.candidates[0];
    const bool ascii = readings.size() == 1;  // the layout case: ASCII is no sign of UTF-8
    EXPECT_EQ(ReadsUtf8First(readings[best.reading].plan), !ascii) << shipped.file;
    EXPECT_EQ(best.preview, Bytes(shipped.correct)) << shipped.file;
  }
}

TEST(GuessRepair, ACharacterTheReadingLostCountsAgainstIt) {
  const std::vector<CandidateTable> candidates = AllCandidates();
  std::vector<TextReading> readings = AsIs(Bytes(testing::kSentence));
  readings.push_back(TextReading{ReadingKind::Console, Bytes(testing::kSentence), 0});
  EXPECT_EQ(GuessRepair(readings, candidates).candidates[0].reading, 0u);  // equal: the earlier one
  readings[0].lostCharacters = 1;
  EXPECT_EQ(GuessRepair(readings, candidates).candidates[0].reading, 1u);
  EXPECT_TRUE(GuessRepair({}, candidates).candidates.empty());
}

// An answer far ahead of the rest that still reads as no language is not called sure.
TEST(GuessRepair, AnAnswerThatReadsPoorlyIsNotCertainHoweverFarItLeads) {
  std::string junk;
  for (int i = 0; i < 2; ++i) junk += Bytes("ъыь щщъ ьъы ыыъ ьщъ ъьщ ыьъ щыь ъыщ ьыъ щьъ ъщы ыщь ьъщ щъь ");
  const Guess guess = GuessRepair(AsIs(junk), AllCandidates());
  ASSERT_GE(guess.candidates.size(), 2u);
  EXPECT_GE(guess.candidates[0].gain - guess.candidates[1].gain, 30.0) << "the lead alone would be certain";
  EXPECT_LT(guess.candidates[0].confidence, Confidence::Likely);
}

// --- StandardReadings

// Bytes that no table repairs are no evidence: NUL and other control bytes read as gaps in every
// answer, so they make no table win and no answer sure.
TEST(GuessRepair, ControlBytesWeighTheSameInEveryAnswer) {
  const std::vector<CandidateTable> candidates = AllCandidates();
  std::string russian;
  while (russian.size() < 300) russian += Bytes(testing::kSentence) + ", " + Bytes(testing::kPangram) + "\r\n";
  const Guess withNuls = GuessRepair(AsIs(russian + std::string(10, '\0')), candidates);
  EXPECT_TRUE(withNuls.readsRight);
  EXPECT_EQ(withNuls.candidates[0].table, kNoTable);

  std::string utf8;
  while (utf8.size() < 2000) utf8 += std::string(testing::kPangram) + " далёкими ёлками.\n";
  const Guess utf8WithNuls = GuessRepair(ChainReadings(utf8 + std::string(30, '\0')), candidates);
  EXPECT_TRUE(utf8WithNuls.readsRight);
  EXPECT_EQ(PlanText(utf8WithNuls.candidates[0].plan), "utf8");

  for (const std::string& junk : {std::string(64, '\0'), std::string("\x01\x02\x1B[0m\x7F\x00\x00", 10)}) {
    const Guess alone = GuessRepair(ChainReadings(junk), candidates);
    EXPECT_TRUE(alone.readsRight);
    EXPECT_NE(alone.candidates[0].confidence, Confidence::AlmostCertain);
  }

  // The same repair gains the same with control bytes after the text as without them.
  const std::string broken = Bytes(testing::kSentenceCases[0].broken) + "\r\n";
  const Guess plain = GuessRepair(AsIs(broken), candidates);
  const Guess controls = GuessRepair(AsIs(broken + std::string("\0\x01\x02\x03\x1B\x7F", 6)), candidates);
  EXPECT_EQ(controls.candidates[0].table, plain.candidates[0].table);
  EXPECT_DOUBLE_EQ(controls.candidates[0].gain, plain.candidates[0].gain);
}

// The plain table, or any table that changes control codes alone, is no repair: never tried.
TEST(GuessRepair, ATableThatRepairsNothingIsNeverAnAnswer) {
  std::vector<CandidateTable> candidates = AllCandidates();
  SubstitutionTable controlsOnly = Plain();
  controlsOnly.entries[1] = "x";
  AddCandidate(candidates, "controls only", controlsOnly);
  std::string text = Bytes(testing::kSentence) + std::string(20, '\0') + std::string(20, '\x01');
  for (const Guess& guess : {GuessRepair(AsIs(text), candidates), GuessRepair(ChainReadings(text), candidates)}) {
    for (const GuessCandidate& candidate : guess.candidates) {
      ASSERT_NE(candidate.table, 0u) << "the plain table";
      ASSERT_NE(candidate.table, candidates.size() - 1) << "a table of control codes";
    }
  }
}

// Every chain up to three UTF-8 readings deep, each named by its plan.
TEST(ChainReadings, ReadsEveryChainOfCodePagesUpToThreeUtf8ReadingsDeep) {
  struct Case {
    const char* bytes;
    const char* plan;  // one of the readings
  };
  const Case cases[] = {
      {"╨Я╤А╨╕╨▓╨╡╤В", "utf8,cp866,utf8"},
      {"╧ЁштхЄ", "utf8,cp866"},
      {"ÐŸÑ€Ð¸Ð²ÐµÑ‚", "utf8,cp1252,utf8"},
      {"Ïðèâåò", "utf8,cp1252"},
      {"п÷я─п╦п╡п╣я┌", "utf8,koi8r,utf8"},
      {"Р\xC2\xA0СџРЎР‚Р\xC2\xA0С‘Р\xC2\xA0Р†Р\xC2\xA0ВµРЎвЂљ", "utf8,cp1251,utf8,cp1251,utf8"},
  };
  for (const Case& c : cases) {
    const std::vector<TextReading> readings = ChainReadings(c.bytes);
    const auto found = std::find_if(readings.begin(), readings.end(),
                                    [&](const TextReading& r) { return PlanText(r.plan) == c.plan; });
    ASSERT_NE(found, readings.end()) << c.plan;
    EXPECT_EQ(found->cp1251, Bytes("Привет")) << c.plan;
    const Guess guess = GuessRepair(readings, AllCandidates());
    EXPECT_EQ(PlanText(guess.candidates[0].plan), c.plan);
  }
  // A byte-order mark is no character, and the readings stop at three UTF-8 readings.
  const std::vector<TextReading> marked = ChainReadings("\xEF\xBB\xBFПривет");
  EXPECT_EQ(marked[1].cp1251, Bytes("Привет"));
  EXPECT_EQ(marked[1].lostCharacters, 0u);
  for (const TextReading& reading : ChainReadings(cases[5].bytes)) EXPECT_LE(Utf8Readings(reading.plan), 3);
}

// Lowercase ISO-8859-5 text read as Windows-1251 and saved as UTF-8: turned back through
// ISO-8859-5 it gives the same letters in capitals, which the letters' evidence cannot tell from
// the table's lowercase; the text whose capitals stand where text has them is the answer.
TEST(GuessRepair, OfEqualAnswersTheOneWhoseCaseReadsAsTextComesFirst) {
  const Guess guess = GuessRepair(ChainReadings("ЯЮЦРЫгЩбвР, ЯЮФЮЦФШвХ ЭХЬЭЮУЮ"), AllCandidates());
  ASSERT_GE(guess.candidates.size(), 2u);
  EXPECT_EQ(PlanText(guess.candidates[0].plan), "utf8,table:iso8859-5-shown-as-cp1251.charset");
  EXPECT_EQ(guess.candidates[0].preview, Bytes("пожалуйста, подождите немного"));
}

// Every index is done exactly once, in any number of ways; a job's failure reaches the caller
// once every job is done.
TEST(SideBySide, DoesEveryJobOnceAndPassesOnAFailure) {
  for (std::size_t ways : {1u, 3u, 4u, 40u}) {
    std::vector<int> done(37, 0);
    ForEachSideBySide(done.size(), ways, [&](std::size_t i) { ++done[i]; });
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), 37) << ways;
  }
  std::vector<int> done(3, 0);
  const std::function<void()> jobs[] = {[&] { done[0] = 1; }, [&] { throw std::runtime_error("no"); },
                                        [&] { done[2] = 1; }};
  EXPECT_THROW(RunSideBySide(jobs), std::runtime_error);
  EXPECT_EQ(done[0] + done[2], 2);
}

// A large sample is read side by side: the answers and their order are those of the same text
// read one way at a time (pieces of it, each below the size read side by side).
TEST(GuessRepair, ALargeSampleGetsTheAnswersOfItsPieces) {
  std::string piece;
  while (piece.size() < 3000) piece += Bytes(testing::kSentence) + "\n";
  const std::string utf8 = Cp1251ToUtf8(Cp1251ToUtf8(piece));
  std::string large;
  while (large.size() < 100000) large += utf8;
  const Guess small = GuessRepair(ChainReadings(utf8), AllCandidates());
  const Guess big = GuessRepair(ChainReadings(large), AllCandidates());
  ASSERT_FALSE(big.candidates.empty());
  EXPECT_EQ(PlanText(big.candidates[0].plan), PlanText(small.candidates[0].plan));
  EXPECT_EQ(PlanText(big.candidates[0].plan), "utf8,cp1251,utf8");
  EXPECT_EQ(big.candidates[0].confidence, Confidence::AlmostCertain);
}

TEST(StandardReadings, AddsTheUtf8ReadingsOnlyForUtf8WithNonAsciiText) {
  struct Case {
    std::string bytes;
    bool isSample;
    std::vector<std::string> readings;  // Windows-1251
    std::uint64_t lost;
  };
  const std::string utf8 = "\xD0\x94\xD0\xB0";  // Да
  const std::vector<Case> cases = {
      {"plain ASCII", false, {"plain ASCII"}, 0},
      {Bytes("Да"), false, {Bytes("Да")}, 0},
      {utf8, false, {utf8, Bytes("Да")}, 0},
      {utf8 + " \xE4\xB8\xAD", false, {utf8 + " \xE4\xB8\xAD", Bytes("Да ?")}, 1},
      // A sample's pieces may cut a character at either end of each.
      {"\xB0" + utf8 + "\xD0\n\x94" + utf8 + "\xD0", true, {"\xB0" + utf8 + "\xD0\n\x94" + utf8 + "\xD0",
                                                            Bytes("Да\nДа")}, 0},
      {"\xB0" + utf8, false, {"\xB0" + utf8}, 0},
      // Broken and saved as UTF-8 once more: what the first decoding gives is UTF-8 again.
      {Cp1251ToUtf8(utf8), false, {Cp1251ToUtf8(utf8), utf8, Bytes("Да")}, 0},
      {Cp1251ToUtf8(Cp1251ToUtf8(utf8)), false,
       {Cp1251ToUtf8(Cp1251ToUtf8(utf8)), Cp1251ToUtf8(utf8), utf8}, 0},
  };
  for (const Case& c : cases) {
    const std::vector<TextReading> readings = StandardReadings(c.bytes, c.isSample);
    ASSERT_EQ(readings.size(), c.readings.size()) << c.bytes;
    for (std::size_t i = 0; i < readings.size(); ++i) {
      const ReadingKind kinds[] = {ReadingKind::AsIs, ReadingKind::Utf8, ReadingKind::Utf8Twice};
      EXPECT_EQ(readings[i].kind, kinds[i]) << c.bytes;
      EXPECT_EQ(readings[i].cp1251, c.readings[i]) << c.bytes;
    }
    EXPECT_EQ(readings.back().lostCharacters, c.lost) << c.bytes;
  }
}

TEST(GuessWords, EveryConfidenceAndReadingHasWords) {
  for (Confidence confidence :
       {Confidence::Unlikely, Confidence::Unsure, Confidence::Likely, Confidence::AlmostCertain}) {
    EXPECT_FALSE(ConfidenceInWords(confidence).empty());
  }
  EXPECT_EQ(ConfidenceInWords(Confidence::AlmostCertain), "almost certain");
  EXPECT_EQ(ReadingInWords(ReadingKind::Utf8), "UTF-8");
  EXPECT_EQ(ReadingInWords(ReadingKind::Console), "DOS console (CP866)");
}

TEST(AddCandidate, ListsTablesWithTheSameEntriesOnceUnderBothNames) {
  std::vector<CandidateTable> candidates = AllCandidates();
  ASSERT_EQ(candidates.size(), 9u);  // plain and nine files, two of them alike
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
  const std::string broken = Bytes(
      "уЯЕЫШ ЦЕ ЕЭЈ ЬФЙИ НСЗЛЙИ ЖТБОГХЪУЛЙИ ВХМПЛ, ДБ ЧЩРЕК ЮБА. "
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
