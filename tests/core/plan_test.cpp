// Repair plans: the text form parses back exactly, wrong forms are refused with a reason, and the
// stages built from a plan repair each kind of broken text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "repair/plan.h"
#include "repair/stages.h"
#include "strings/cp1251.h"
#include "strings/encoding_names.h"
#include "table/presets.h"

namespace tarvisk {
namespace {

std::string Bytes(const char* utf8) { return *Utf8ToCp1251(utf8); }

TEST(RepairPlan, TheTextFormParsesBackExactly) {
  for (const char* text : {"none", "utf8", "table:koi8r-shown-as-cp1251", "utf8,table:koi8r-shown-as-cp1251",
                           "utf8,cp866,utf8", "utf8,cp866", "utf8,cp1251,utf8,cp1251,utf8", "utf8,koi8r,utf8",
                           "utf8,latin1,table:koi8r-shown-as-cp1251", "utf8,cp1252", "utf8,koi8u", "utf8,maccyrillic",
                           "utf8,iso8859-5", "table:a,table:b", "words:jcuken-typed-as-qwerty",
                           "utf8,words:jcuken-typed-as-qwerty", "utf8,cp866,words:a"}) {
    std::string error;
    const std::optional<RepairPlan> plan = ParsePlan(text, &error);
    ASSERT_TRUE(plan) << text << ": " << error;
    EXPECT_EQ(PlanText(*plan), text);
    EXPECT_EQ(ParsePlan(PlanText(*plan)), plan) << text;
  }
}

// A step is taken in every spelling the character set's name is taken in, and written back in one.
TEST(RepairPlan, EveryNameOfACharacterSetIsTheSameStep) {
  const auto upper = [](std::string name) {
    for (char& c : name) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return name;
  };
  for (const EncodingNames& names : KnownEncodings()) {
    const RepairStep step = names.page ? CodePageStep(*names.page) : Utf8Step();
    std::vector<std::string> spellings = {std::string(names.name), std::string(names.planName)};
    for (const std::string_view alias : names.aliases) spellings.emplace_back(alias);
    for (const std::string& spelling : spellings) {
      for (const std::string& written : {spelling, upper(spelling)}) {
        const std::string text = names.page ? "utf8," + written + ",utf8" : written;
        std::string error;
        const std::optional<RepairPlan> plan = ParsePlan(text, &error);
        ASSERT_TRUE(plan) << text << ": " << error;
        EXPECT_EQ(plan->steps[names.page ? 1 : 0], step) << text;
        const std::string canonical = std::string(names.planName);
        EXPECT_EQ(PlanText(*plan), names.page ? "utf8," + canonical + ",utf8" : canonical) << text;
      }
    }
  }
}

TEST(RepairPlan, RefusesWhatIsNoPlanOrNotItsOneForm) {
  struct Case {
    const char* text;
    const char* reason;  // a part of the message
  };
  const Case cases[] = {
      {"", "is no step"},
      {"utf-16", "is no step"},
      {"utf8,ebcdic,utf8", "is no step"},
      {"UTF-8,utf8", "cannot follow 'utf8'"},
      {"IBM866", "must follow 'utf8'"},
      {"utf8,,utf8", "is no step"},
      {"table:", "is no step"},
      {"words:", "is no step"},
      {"cp866", "must follow 'utf8'"},
      {"utf8,utf8", "cannot follow 'utf8'"},
      {"utf8,cp1251", "only before a further 'utf8'"},
      {"utf8,cp1251,table:x", "only before a further 'utf8'"},
      {"none,utf8", "is no step"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParsePlan(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
  }
}

TEST(RepairPlan, NamesItsStepsInEnglishAndRussian) {
  const RepairPlan plan = *ParsePlan("utf8,cp866,utf8");
  EXPECT_EQ(PlanInWords(plan, Language::English),
            "read as UTF-8, then back into CP866 (DOS console) bytes, then read as UTF-8");
  EXPECT_EQ(PlanInWords(plan, Language::Russian),
            "прочитать как UTF-8, затем вернуть в байты CP866 (консоль DOS), затем прочитать как UTF-8");
  EXPECT_EQ(PlanInWords(RepairPlan{}, Language::Russian), "как есть");
  EXPECT_EQ(StepInWords(TableStep("koi8r-shown-as-cp1251"), Language::English),
            "through the table koi8r-shown-as-cp1251");
  EXPECT_EQ(RepairsIn(plan), 1);
  EXPECT_EQ(Utf8Readings(plan), 2);
  const RepairPlan words = *ParsePlan("utf8,words:jcuken-typed-as-qwerty,table:x");
  EXPECT_EQ(PlanInWords(words, Language::English),
            "read as UTF-8, then retype the words typed with the wrong layout through the table "
            "jcuken-typed-as-qwerty, then through the table x");
  EXPECT_EQ(TablesOf(words), (std::vector<std::string>{"jcuken-typed-as-qwerty", "x"}));
  EXPECT_EQ(RepairsIn(words), 2);
}

// Each kind of breakage, made here by hand from "Привет", and the plan that repairs it.
TEST(PlanStages, RepairEveryKindOfChain) {
  struct Case {
    const char* broken;  // UTF-8, as a file holds it
    const char* plan;
  };
  const Case cases[] = {
      {"Привет", "utf8"},
      {"\xEF\xBB\xBFПривет", "utf8"},              // a byte-order mark is no character
      {"╨Я╤А╨╕╨▓╨╡╤В", "utf8,cp866,utf8"},       // UTF-8 in a CP866 console
      {"╧ЁштхЄ", "utf8,cp866"},                    // Windows-1251 in a CP866 console
      {"ÐŸÑ€Ð¸Ð²ÐµÑ‚", "utf8,cp1252,utf8"},       // UTF-8 shown as Windows-1252
      {"Ð\xC2\x9FÑ\xC2\x80Ð¸Ð²ÐµÑ\xC2\x82", "utf8,latin1,utf8"},  // UTF-8 shown as ISO-8859-1
      {"Ïðèâåò", "utf8,cp1252"},                   // Windows-1251 shown as Windows-1252
      {"п÷я─п╦п╡п╣я┌", "utf8,koi8r,utf8"},          // UTF-8 in a KOI8-R terminal
      {"Р\xC2\xA0СџРЎР‚Р\xC2\xA0С‘Р\xC2\xA0Р†Р\xC2\xA0ВµРЎвЂљ", "utf8,cp1251,utf8,cp1251,utf8"},  // saved as UTF-8 three times
  };
  for (const Case& c : cases) {
    const RepairPlan plan = *ParsePlan(c.plan);
    Utf8ReadingLosses losses;
    EXPECT_EQ(Cp1251ToUtf8(ApplyPlan(plan, {}, c.broken, &losses)), "Привет") << c.plan << " on " << c.broken;
    EXPECT_FALSE(losses.Any()) << c.plan;
  }
}

TEST(PlanStages, ATableStepAndAByteOrderMarkCutOverPieces) {
  SubstitutionTable upper;
  FillPreset(PresetKind::Plain, upper, CellWriter{});
  upper.entries['a'] = "A";
  const RepairPlan plan = *ParsePlan("utf8,table:upper");
  const std::vector<SubstitutionTable> tables{upper};
  const std::string input = "\xEF\xBB\xBF" "abc\xD0\x9F";
  for (std::size_t cut = 0; cut <= input.size(); ++cut) {
    Stages stages = PlanStages(plan, tables);
    std::string text = input;
    for (auto& stage : stages) {
      std::string out;
      const std::size_t at = std::min(cut, text.size());
      stage->Feed(std::string_view(text).substr(0, at), out);
      stage->Feed(std::string_view(text).substr(at), out);
      stage->Finish(out);
      text = out;
    }
    EXPECT_EQ(text, "Abc" + Bytes("П")) << "cut at " << cut;
  }
}

// The words step retypes only the words typed with the Latin layout on, line by line, however the
// stream is cut; code and Russian around them stay.
TEST(PlanStages, AWordsStepRetypesOnlyThoseWordsWhereverTheStreamIsCut) {
  SubstitutionTable layout;
  FillPreset(PresetKind::Plain, layout, CellWriter{});
  const std::string keys = "qwertyuiop[]asdfghjkl;'zxcvbnm,.";
  const std::string letters = Bytes("йцукенгшщзхъфывапролджэячсмитьбю");
  for (std::size_t i = 0; i < keys.size(); ++i) layout.entries[static_cast<unsigned char>(keys[i])] = letters.substr(i, 1);
  layout.entries['J'] = Bytes("О");
  const RepairPlan plan = *ParsePlan("words:layout");
  const std::vector<SubstitutionTable> tables{layout};
  const std::string input = "print('jib,rf')\n" + Bytes("Jib,rf (Ошибка): файл не найден") + "\nreturn 0;";
  const std::string repaired = "print('" + Bytes("ошибка") + "')\n" + Bytes("Ошибка (Ошибка): файл не найден") +
                               "\nreturn 0;";
  EXPECT_EQ(ApplyPlan(plan, tables, input), repaired);
  for (std::size_t cut = 0; cut <= input.size(); cut += 3) {
    Stages stages = PlanStages(plan, tables);
    std::string out;
    stages.front()->Feed(std::string_view(input).substr(0, cut), out);
    stages.front()->Feed(std::string_view(input).substr(cut), out);
    stages.front()->Finish(out);
    EXPECT_EQ(out, repaired) << "cut at " << cut;
  }
}


// Each stretch of lines goes through its own plan, the last one to the end, wherever the stream is
// cut (twice, anywhere): no byte is lost, none moves, and what the readings lose is counted.
TEST(PartsStage, RepairsEachStretchOfLinesByItsOwnPlanWhereverTheStreamIsCut) {
  SubstitutionTable upper;
  FillPreset(PresetKind::Plain, upper, CellWriter{});
  upper.entries['a'] = "A";
  const std::vector<LinePart> parts{{1, {*ParsePlan("none"), {}}},
                                    {2, {*ParsePlan("utf8,cp866,utf8"), {}}},
                                    {0, {*ParsePlan("table:upper"), {upper}}}};
  const std::string input = "abc\n" "\xE2\x95\xA8\xD0\xAF\xE2\x95\xA4\xD0\x90\n" "\xE2\x95\xA8\xD0\xAF\n" "a\nab";
  const std::string repaired = "abc\n" + Bytes("Пр") + "\n" + Bytes("П") + "\nA\nAb";
  for (std::size_t first = 0; first <= input.size(); ++first) {
    for (std::size_t second = first; second <= input.size(); ++second) {
      const std::unique_ptr<StreamStage> stage = PartsStage(parts);
      std::string out;
      stage->Feed(std::string_view(input).substr(0, first), out);
      stage->Feed(std::string_view(input).substr(first, second - first), out);
      stage->Feed(std::string_view(input).substr(second), out);
      stage->Finish(out);
      ASSERT_EQ(out, repaired) << "cut at " << first << " and " << second;
      ASSERT_FALSE(stage->Losses()->Any());
    }
  }
  // The second part read as UTF-8 something Windows-1251 lacks: counted, as one plan counts it.
  const std::unique_ptr<StreamStage> stage = PartsStage(parts);
  std::string out;
  stage->Feed("x\n\xE4\xB8\xAD\n", out);
  stage->Finish(out);
  EXPECT_EQ(out, "x\n?\n");
  EXPECT_EQ(stage->Losses()->unmappable, 1u);
}

}  // namespace
}  // namespace tarvisk
