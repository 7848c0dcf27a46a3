// Command 9: the line-length question, answered by the test as a user would answer it.
#include "tests/shell/files_support.h"

namespace tarvisk::test {
namespace {

// Runs the split command on a known 70-character text, answers its question through scripted
// dialog answers, and compares both panes with pieces cut by hand. Valid answers must put the same
// split text into both panes; refused ones must bring a second dialog and leave source and output
// as they were. The output starts empty and out of step with the source, which is how the tests
// tell whether a refresh took place.
constexpr int kSplitCommand = 9;
constexpr char kQuestionCaption[] =
    "\xC2\xE2\xE5\xE4\xE8\xF2\xE5 \xE4\xEB\xE8\xED\xF3 \xF2\xE5\xEA\xF1\xF2\xE0";
constexpr char kQuestionPrompt[] = "\xE4\xEB\xE8\xED\xE0 \xF1\xF2\xF0\xEE\xEA\xE8";
constexpr char kInputErrorCaption[] = "\xCE\xF8\xE8\xE1\xEA\xE0 \xE2\xE2\xEE\xE4\xE0";
constexpr char kEntered[] = "\xC2\xE2\xE5\xE4\xE5\xED\xEE:\n";

// 70 characters, none repeated within a piece, so a misplaced cut shows.
const std::string kText = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&()*";

// Every piece gets a line break, the last one included, as the command's own result does.
std::string Lines(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) (text += piece) += "\r\n";
  return text;
}

class SplitCommand : public FilesFixture {
 protected:
  void SetUp() override {
    FilesFixture::SetUp();
    // The expected pieces rest on this length: 32 + 32 + 6, and five times 12 plus 10.
    ASSERT_EQ(kText.size(), 70u);
    SetSourceText(kText);  // no refresh yet: the output stays empty until the split
  }

  std::vector<SeenDialog> Split(std::vector<Answer> answers) {
    // Must exist before the command is chosen, since it answers the dialogs which that command
    // opens.
    ModalAnswerer answerer(std::move(answers));
    ChooseCommand(kSplitCommand);
    EXPECT_TRUE(answerer.AllAnswered()) << answerer.Describe();
    return answerer.seen();
  }
};

TEST_F(SplitCommand, QuestionOffersThirtyTwoWithTheCaretAtTheEnd) {
  const std::vector<SeenDialog> seen = Split({Answer::Press(IDOK)});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, Shown(kQuestionCaption));
  EXPECT_EQ(seen[0].text, Shown(kQuestionPrompt));
  EXPECT_EQ(seen[0].field, L"0032");
  // Start and end both at 4, behind the four digits of "0032", mean a caret with nothing selected.
  EXPECT_EQ(seen[0].fieldSelectionStart, 4u);
  EXPECT_EQ(seen[0].fieldSelectionEnd, 4u);
  const std::string split = Lines({kText.substr(0, 32), kText.substr(32, 32), kText.substr(64)});
  EXPECT_EQ(SourceText(), split);
  EXPECT_EQ(OutputText(), split);
}

struct ValidAnswer {
  const char* name;
  Answer answer;
};

// GoogleTest picks this up to print a failing parameter by name instead of as raw bytes.
void PrintTo(const ValidAnswer& c, std::ostream* out) { *out << c.name; }

class SplitAnswer : public SplitCommand, public testing::WithParamInterface<ValidAnswer> {};

// Each answer is another way to write 12, so one expected text serves them all: five pieces of 12
// and the last 10 characters.
TEST_P(SplitAnswer, CutsIntoPiecesOfTwelve) {
  Split({GetParam().answer});
  const std::string split = Lines({kText.substr(0, 12), kText.substr(12, 12), kText.substr(24, 12),
                                   kText.substr(36, 12), kText.substr(48, 12), kText.substr(60)});
  EXPECT_EQ(SourceText(), split);
  EXPECT_EQ(OutputText(), split);
}

// "$C" is hexadecimal 12 and "%1100" is 8 + 4 = 12; in "12abc" the leading digits count and the
// letters are dropped.
INSTANTIATE_TEST_SUITE_P(Answers, SplitAnswer,
                         testing::Values(ValidAnswer{"Plain", Answer::TypeAndPressOk(L"12")},
                                         ValidAnswer{"LeadingBlankAndEnter", Answer::TypeAndEnter(L" 12")},
                                         ValidAnswer{"Plus", Answer::TypeAndPressOk(L"+12")},
                                         ValidAnswer{"Hexadecimal", Answer::TypeAndPressOk(L"$C")},
                                         ValidAnswer{"Binary", Answer::TypeAndPressOk(L"%1100")},
                                         ValidAnswer{"TrailingLetters", Answer::TypeAndEnter(L"12abc")}),
                         [](const testing::TestParamInfo<ValidAnswer>& param) {
                           // Becomes part of the test's name, so it must be unique in the suite
                           // and hold only letters, digits or underscores.
                           return std::string(param.param.name);
                         });

struct RefusedAnswer {
  const char* name;
  Answer answer;
  // Empty for Escape and the close box too: leaving the question is refused just like confirming
  // an empty field.
  const wchar_t* shown;  // what the message shows after its line break
};

void PrintTo(const RefusedAnswer& c, std::ostream* out) { *out << c.name; }

class SplitRefused : public SplitCommand, public testing::WithParamInterface<RefusedAnswer> {};

TEST_P(SplitRefused, SaysWhatWasEnteredAndChangesNothing) {
  // The first answer goes to the question, the second closes the error message that must follow.
  const std::vector<SeenDialog> seen = Split({GetParam().answer, Answer::Press(IDOK)});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].caption, Shown(kInputErrorCaption));
  EXPECT_EQ(seen[1].text, Shown(kEntered) + GetParam().shown);
  EXPECT_EQ(SourceText(), kText);
  // Still empty although the source holds text, so a refused answer does not refresh the output.
  EXPECT_EQ(OutputText(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SplitRefused,
    testing::Values(RefusedAnswer{"Letters", Answer::TypeAndPressOk(L"abc"), L"abc"},
                    RefusedAnswer{"Zero", Answer::TypeAndPressOk(L"0"), L"0"},
                    RefusedAnswer{"Negative", Answer::TypeAndEnter(L"-3"), L"-3"},
                    RefusedAnswer{"Cyrillic", Answer::TypeAndPressOk(L"\x0434\x0432\x0430"),
                                  L"\x0434\x0432\x0430"},
                    RefusedAnswer{"OutsideTheCodePage", Answer::TypeAndPressOk(L"\x6771"), L"\x6771"},
                    RefusedAnswer{"Empty", Answer::TypeAndPressOk(L""), L""},
                    RefusedAnswer{"Escape", Answer::PressKey(VK_ESCAPE), L""},
                    RefusedAnswer{"CloseBox", Answer::CloseBox(), L""}),
    [](const testing::TestParamInfo<RefusedAnswer>& param) { return std::string(param.param.name); });

TEST_F(SplitCommand, EmptySourceStaysEmptyAndTheOutputIsRecomputed) {
  SetSourceText("");
  // Gives the output a text that only a recomputation can clear; an output already empty would
  // pass untouched.
  app::SetControlText(app(), app().outputPane, "stale");
  Split({Answer::Press(IDOK)});
  EXPECT_EQ(SourceText(), "");
  EXPECT_EQ(OutputText(), "");
}

TEST_F(SplitCommand, LargestLengthGivesTheTextAndOneLineBreak) {
  // The largest signed 32-bit value is accepted as a length; the 70 characters fit into one piece,
  // which still gets its line break.
  Split({Answer::TypeAndPressOk(L"2147483647")});
  EXPECT_EQ(SourceText(), kText + "\r\n");
}

}  // namespace
}  // namespace tarvisk::test
