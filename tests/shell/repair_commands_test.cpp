// The "Исправить" menu through real messages: the guess and its dialog, the ready tables, texts in
// and out through the real file dialogs.
#include <set>
#include <string>
#include <vector>

#include "strings/cp1251.h"
#include "table/charset_file.h"
#include "tests/shell/files_support.h"

namespace tarvisk::test {
namespace {

constexpr int kGuess = 100;
constexpr int kOpenText = 101;
constexpr int kOpenTextUtf8 = 102;
constexpr int kSourceFromUtf8 = 103;
constexpr int kSaveResult = 104;
constexpr int kSaveResultUtf8 = 105;
constexpr int kResultToSource = 106;
constexpr int kFirstReadyTable = 110;

// Windows-1251 bytes of UTF-8 text written here readably.
std::string Bytes(std::string_view utf8) { return Utf8ToCp1251(utf8).value(); }
std::wstring Wide(std::string_view utf8) { return app::ToWide(Bytes(utf8)); }

std::string Utf8Of(const std::wstring& wide) {
  std::string utf8(wide.size() * 3 + 1, '\0');
  utf8.resize(
      static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                                                   static_cast<int>(utf8.size()), nullptr, nullptr)));
  return utf8;
}

constexpr char kSentence[] = "Завтра мы поедем за город, если будет хорошая погода.";
constexpr char kCodeLine[] = "if (!found) printf(\"Ошибка: файл не найден\\n\"); // проверка входа";

class RepairCommands : public FilesFixture {
 protected:
  std::vector<SeenDialog> Run(int command, std::vector<Answer> script) {
    ModalAnswerer answerer(std::move(script));
    ChooseCommand(command);
    EXPECT_TRUE(answerer.AllAnswered()) << answerer.Describe();
    return answerer.seen();
  }
  std::string ReadyTableFile(int index) const {
    return ReadBytes(app().readyTables.at(static_cast<std::size_t>(index)).file);
  }
};

struct GuessCase {
  const char* label;
  std::wstring source;  // the source pane's text
  const char* repair;   // what the first, selected row names (UTF-8)
  std::string output;   // the output after Enter
};

std::wstring Utf16(std::string_view utf8) {
  std::wstring wide(utf8.size(), L'\0');
  wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                           wide.data(), static_cast<int>(wide.size()))));
  return wide;
}

TEST_F(RepairCommands, GuessSelectsTheRightRepairAndEnterAppliesIt) {
  const GuessCase cases[] = {
      {"KOI8-R shown as Windows-1251", Wide("ъБЧФТБ НЩ РПЕДЕН ЪБ ЗПТПД, ЕУМЙ ВХДЕФ ИПТПЫБС РПЗПДБ."),
       "KOI8-R, показанный как Windows-1251", Bytes(kSentence)},
      // A UTF-8 file of text shown wrong once, opened as it is: broken twice.
      {"UTF-8 file holding broken text", app::ToWide(Cp1251ToUtf8(Cp1251ToUtf8(Bytes(kSentence)))), "UTF-8",
       Bytes(kSentence)},
      // That text shown wrong and saved as UTF-8 once more: the source is read as UTF-8 three times
      // (exact, where twice and the UTF-8 table would lose Ё).
      {"UTF-8 file holding text broken twice",
       app::ToWide(Cp1251ToUtf8(Cp1251ToUtf8(Cp1251ToUtf8(Bytes(kSentence))))), "UTF-8, прочтённый трижды",
       Bytes(kSentence)},
      {"Russian inside a line of code", app::ToWide(Cp1251ToUtf8(Bytes(kCodeLine))), "UTF-8", Bytes(kCodeLine)},
      // UTF-8 shown by a DOS console and copied from its window: pseudographics Windows-1251 lacks.
      {"copied from a console window", Utf16("╨Ч╨░╨▓╤В╤А╨░ ╨╝╤Л ╨┐╨╛╨╡╨┤╨╡╨╝ ╨╖╨░ ╨│╨╛╤А╨╛╨┤."),
       "Из консоли DOS (CP866)", Bytes("Завтра мы поедем за город.")},
  };
  for (const GuessCase& c : cases) {
    SCOPED_TRACE(c.label);
    ChooseCommand(kFirstReadyTable + 1);  // some other table loaded before
    app::SetControlWideText(app(), app().sourcePane, c.source);
    const std::vector<SeenDialog> seen = Run(kGuess, {Answer::PressKey(VK_RETURN)});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, Wide("Подбор набора"));
    ASSERT_FALSE(seen[0].listRows.empty());
    EXPECT_EQ(seen[0].listSelection, 0);
    EXPECT_NE(seen[0].listRows[0].find(Wide(c.repair)), std::wstring::npos) << Utf8Of(seen[0].listRows[0]);
    EXPECT_EQ(OutputText(), c.output);
  }
}

// A UTF-8 file opened as UTF-8 keeps in the pane the characters Windows-1251 lacks (a console's box
// drawing), counted as before; the guess then reads them back into their CP866 bytes exactly, « » — Ё
// and all, where a byte table over the pane's Windows-1251 would lose them.
TEST_F(RepairCommands, AUtf8FileKeepsItsCharactersForTheGuessToReadBack) {
  const std::filesystem::path file = workFolder() / L"console.txt";
  const std::string shown = "┬л╨Б╨╗╨║╨░┬╗ тАФ ╨▓ ╨╗╨╡╤Б╤Г, ╤С╨╢╨╕╨║.";
  WriteBytes(file, "\xEF\xBB\xBF" + shown);
  std::vector<SeenDialog> seen = Run(kOpenTextUtf8, {Answer::ChooseFile(file), Answer::Press(IDOK)});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[1].text.find(L": 25"), std::wstring::npos) << Utf8Of(seen[1].text);  // the box drawing, counted
  std::wstring pane(static_cast<std::size_t>(GetWindowTextLengthW(app().sourcePane)) + 1, L'\0');
  pane.resize(static_cast<std::size_t>(GetWindowTextW(app().sourcePane, pane.data(), static_cast<int>(pane.size()))));
  EXPECT_EQ(pane, Utf16(shown));
  seen = Run(kGuess, {Answer::PressKey(VK_RETURN)});
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_FALSE(seen[0].listRows.empty());
  EXPECT_NE(seen[0].listRows[0].find(Wide("Из консоли DOS (CP866), затем прочитать как UTF-8")), std::wstring::npos)
      << Utf8Of(seen[0].listRows[0]);
  EXPECT_EQ(OutputText(), Bytes("«Ёлка» — в лесу, ёжик."));
}

// A repair of the source text itself, offered as a row of its own: Enter replaces the source pane's
// text as a paste would, the plain table shows it, and Ctrl+Z brings the old text back.
TEST_F(RepairCommands, RepairsOfTheSourceTextReplaceItUndoably) {
  struct Case {
    const char* label;
    std::string source;
    const char* row;       // what the first, selected row starts with (UTF-8)
    std::string repaired;  // the source after Enter
  };
  const std::string right = Bytes("Загрузка модуля завершена, все настройки прочитаны без ошибок.\r\n");
  const std::string log = right + Bytes("оЕ ХДБМПУШ ПФЛТЩФШ ЖБКМ ЦХТОБМБ, РПЧФПТЙФЕ РПРЩФЛХ РПЪЦЕ.\r\n") + right;
  const Case cases[] = {
      {"a word typed with the Latin layout on", Bytes("print('jib,rf') # Ошибка: файл не найден, повторите попытку"),
       "Слова, набранные в латинской раскладке",
       Bytes("print('ошибка') # Ошибка: файл не найден, повторите попытку")},
      {"a log broken in one line", log, "По частям: строки 1-1 как есть; строки 2-2 KOI8-R",
       right + Bytes("Не удалось открыть файл журнала, повторите попытку позже.\r\n") + right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ChooseCommand(kFirstReadyTable + 1);  // some other table loaded before
    SetSourceText(c.source);
    const std::vector<SeenDialog> seen = Run(kGuess, {Answer::PressKey(VK_RETURN)});
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_FALSE(seen[0].listRows.empty());
    EXPECT_EQ(seen[0].listRows[0].find(Wide(c.row)), 0u) << Utf8Of(seen[0].listRows[0]);
    EXPECT_EQ(SourceText(), c.repaired);
    for (int code : {0x41, 0xC0, 0xFF}) EXPECT_EQ(CellText(code), std::string(1, static_cast<char>(code)));
    EXPECT_EQ(OutputText(), c.repaired);
    Focus(app().sourcePane);
    PressKey('Z', Modifier::Control);
    EXPECT_EQ(SourceText(), c.source);
  }
}

// Not the selected best row but the one clicked; a one-line text reads in full in its preview.
TEST_F(RepairCommands, DoubleClickAppliesTheRowClicked) {
  SetSourceText(Bytes("ъБЧФТБ НЩ РПЕДЕН ЪБ ЗПТПД, ЕУМЙ ВХДЕФ ИПТПЫБС РПЗПДБ."));
  const std::vector<SeenDialog> seen = Run(kGuess, {Answer::DoubleClickRow(1)});
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_GE(seen[0].listRows.size(), 2u);
  const std::wstring& clicked = seen[0].listRows[1];
  const std::wstring preview = clicked.substr(clicked.rfind(L" | ") + 3);
  EXPECT_EQ(app::ToWide(OutputText()), preview);
  EXPECT_NE(OutputText(), Bytes(kSentence));
}

TEST_F(RepairCommands, GuessOnRightTextSaysSoAndEscapeChangesNothing) {
  SetSourceText(Bytes(kSentence));
  ChooseCommand(kFirstReadyTable);  // the KOI8-R table: the output is now junk
  const std::string output = OutputText();
  const std::string cell = TextOf(Cell(0xC0));
  for (const Answer& answer : {Answer::PressKey(VK_ESCAPE), Answer::Press(IDCANCEL), Answer::CloseBox()}) {
    const std::vector<SeenDialog> seen = Run(kGuess, {answer});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.substr(0, 10), Wide("Текст читается правильно как есть.").substr(0, 10));
    EXPECT_NE(seen[0].listRows.at(0).find(Wide("Как есть")), std::wstring::npos);
    EXPECT_EQ(SourceText(), Bytes(kSentence));
    EXPECT_EQ(OutputText(), output);
    EXPECT_EQ(TextOf(Cell(0xC0)), cell);
    EXPECT_FALSE(app().quit);
  }
}

TEST_F(RepairCommands, F2OpensTheGuessFromAnyControl) {
  SetSourceText(Bytes(kSentence));
  for (HWND control : {app().sourcePane, Cell(65), app().patternField}) {
    Focus(control);
    ModalAnswerer answerer({Answer::PressKey(VK_ESCAPE)});
    PressKey(VK_F2);
    EXPECT_TRUE(answerer.AllAnswered()) << answerer.Describe();
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].caption, Wide("Подбор набора"));
  }
}

TEST_F(RepairCommands, EveryReadyTableCommandLoadsItsTableAndRefreshes) {
  ASSERT_EQ(app().readyTables.size(), 9u);
  SetSourceText("abc");
  for (int index = 0; index < static_cast<int>(app().readyTables.size()); ++index) {
    SCOPED_TRACE(index);
    ChooseCommand(kFirstReadyTable + index);
    SubstitutionTable expected;
    ReadCharsetFile(ReadyTableFile(index), [&](int code, std::string value) {
      expected.entries[static_cast<std::size_t>(code)] = std::move(value);
    });
    for (int code = 0; code < kTableSize; ++code) ASSERT_EQ(CellText(code), expected.entries[code]) << code;
    EXPECT_EQ(OutputText(), expected.entries['a'] + expected.entries['b'] + expected.entries['c']);
  }
}

TEST_F(RepairCommands, MenuOffersTheReadyTablesByTheirNames) {
  const HMENU repair = GetSubMenu(GetMenu(app().window), 3);
  ASSERT_NE(repair, nullptr);
  wchar_t title[64] = {};
  GetMenuStringW(GetMenu(app().window), 3, title, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(title), Wide("Исправить"));
  const HMENU tables = GetSubMenu(repair, 1);
  ASSERT_NE(tables, nullptr);
  ASSERT_EQ(GetMenuItemCount(tables), 9);
  wchar_t first[128] = {};
  GetMenuStringW(tables, 0, first, 128, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(first), Wide("KOI8-R, показанный как Windows-1251"));
  EXPECT_EQ(GetMenuItemID(tables, 0), static_cast<UINT>(kFirstReadyTable));
  GetMenuStringW(tables, 7, first, 128, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(first), Wide("Набрано в латинской раскладке"));
  EXPECT_EQ(GetMenuItemID(tables, 7), static_cast<UINT>(kFirstReadyTable + 7));
}

TEST_F(RepairCommands, TextsRoundTripThroughTheRealDialogs) {
  const std::filesystem::path texts = workFolder() / L"texts";
  std::filesystem::create_directory(texts);
  // Byte 0 and line ends as they are, whatever table is loaded.
  const std::string file = std::string("a\0b\r\n\xC0\xFF", 7);
  WriteBytes(texts / L"plain.txt", file);
  ChooseCommand(kFirstReadyTable);
  std::vector<SeenDialog> seen = Run(kOpenText, {Answer::ChooseFile(texts / L"plain.txt")});
  EXPECT_EQ(SourceText(), std::string("a{0}b\r\n\xC0\xFF"));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].filters, (std::vector<std::wstring>{Wide("Текстовые файлы (*.txt)"), Wide("Все файлы (*.*)")}));

  // UTF-8 with a byte-order mark and a character Windows-1251 lacks: counted and named.
  WriteBytes(texts / L"utf8.txt", "\xEF\xBB\xBF" + std::string("Привет, 中 мир"));
  seen = Run(kOpenTextUtf8, {Answer::ChooseFile(texts / L"utf8.txt"), Answer::Press(IDOK)});
  EXPECT_EQ(SourceText(), Bytes("Привет, ? мир"));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[1].text.find(L": 1"), std::wstring::npos) << Utf8Of(seen[1].text);
  // The example is the character where the message's font draws it, else its code.
  EXPECT_TRUE(seen[1].text.find(L"\u4E2D") != std::wstring::npos || seen[1].text.find(L"U+4E2D") != std::wstring::npos)
      << Utf8Of(seen[1].text);

  // The next dialog starts where the last text came from; both saves write the output pane.
  ChooseCommand(4);  // plain table
  seen = Run(kSaveResult, {Answer::ChooseFile(texts / L"out1251.txt")});
  EXPECT_EQ(ReadBytes(texts / L"out1251.txt"), OutputText());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(std::filesystem::path(seen[0].folder), texts);
  Run(kSaveResultUtf8, {Answer::ChooseFile(texts / L"out-utf8.txt")});
  EXPECT_EQ(ReadBytes(texts / L"out-utf8.txt"), "Привет, ? мир");
  EXPECT_EQ(NamesIn(texts), (std::vector<std::wstring>{L"out-utf8.txt", L"out1251.txt", L"plain.txt", L"utf8.txt"}));
}

TEST_F(RepairCommands, SourceFromUtf8CountsWhatItCannotCarry) {
  // "Привет" shown as Windows-1251, then a byte that starts no UTF-8 sequence.
  SetSourceText(Cp1251ToUtf8(Bytes("Привет")) + "\xFF");
  const std::vector<SeenDialog> seen = Run(kSourceFromUtf8, {Answer::Press(IDOK)});
  EXPECT_EQ(SourceText(), Bytes("Привет") + "\xFF");
  EXPECT_EQ(OutputText(), SourceText());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].text.find(L": 1."), std::wstring::npos) << Utf8Of(seen[0].text);
}

// A character the message's font has no glyph for is named by its code, never shown as a box.
TEST_F(RepairCommands, LostCharactersTheFontCannotDrawAreNamedByTheirCode) {
  SetSourceText(Cp1251ToUtf8(Bytes("Привет")) + "\xEE\x80\x80");  // U+E000, a private-use character
  const std::vector<SeenDialog> seen = Run(kSourceFromUtf8, {Answer::Press(IDOK)});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].text.find(L"U+E000"), std::wstring::npos) << Utf8Of(seen[0].text);
  EXPECT_EQ(seen[0].text.find(L'\xE000'), std::wstring::npos) << Utf8Of(seen[0].text);
}

TEST_F(RepairCommands, ResultMovesIntoTheSource) {
  SetSourceText("Ghbdtn");
  ChooseCommand(kFirstReadyTable + 7);  // typed with the Latin layout on
  ASSERT_EQ(OutputText(), Bytes("Привет"));
  ChooseCommand(kResultToSource);
  EXPECT_EQ(SourceText(), Bytes("Привет"));
  ChooseCommand(4);
  EXPECT_EQ(OutputText(), Bytes("Привет"));
}

// Both commands leave the source as the text to repair next: the plain table is loaded, so the output
// shows the new source as it is, whatever table was loaded before.
TEST_F(RepairCommands, ResultToSourceAndSourceFromUtf8LoadThePlainTable) {
  const auto expectPlainTableAndSourceShown = [&](const char* after) {
    for (int code : {0x41, 0xC0, 0xFF}) EXPECT_EQ(CellText(code), std::string(1, static_cast<char>(code))) << after;
    EXPECT_EQ(OutputText(), SourceText()) << after;
  };
  SetSourceText("Ghbdtn");
  ChooseCommand(kFirstReadyTable + 7);  // typed with the Latin layout on
  ChooseCommand(kResultToSource);
  EXPECT_EQ(SourceText(), Bytes("Привет"));
  expectPlainTableAndSourceShown("Результат в исходный текст");

  SetSourceText(Cp1251ToUtf8(Bytes("Привет, мир")));
  ChooseCommand(kFirstReadyTable);  // KOI8-R
  ChooseCommand(kSourceFromUtf8);
  EXPECT_EQ(SourceText(), Bytes("Привет, мир"));
  expectPlainTableAndSourceShown("Исходный текст из UTF-8");
}

// The line above the list says what the selected answer says, whatever it is.
TEST_F(RepairCommands, TheTopLineSaysWhatTheSelectedAnswerSays) {
  struct Case {
    const char* label;
    std::string source;
    const char* heading;
  };
  const Case cases[] = {
      {"right as it is", Bytes(kSentence), "Текст читается правильно как есть."},
      {"UTF-8 shown as Windows-1251", Cp1251ToUtf8(Bytes(kSentence)), "Текст читается правильно как UTF-8."},
      {"KOI8-R shown as Windows-1251", Bytes("ъБЧФТБ НЩ РПЕДЕН ЪБ ЗПТПД, ЕУМЙ ВХДЕФ ИПТПЫБС РПЗПДБ."),
       "Текст исправит: KOI8-R, показанный как Windows-1251"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetSourceText(c.source);
    const std::vector<SeenDialog> seen = Run(kGuess, {Answer::PressKey(VK_ESCAPE)});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.substr(0, Wide(c.heading).size()), Wide(c.heading)) << Utf8Of(seen[0].text);
  }
}

// A few answers worth a look, each reading differently; a row names the whole chain in words.
TEST_F(RepairCommands, TheListShowsTheBestFewDistinctAnswersInWords) {
  SetSourceText(Cp1251ToUtf8(Bytes("ъБЧФТБ НЩ РПЕДЕН ЪБ ЗПТПД, ЕУМЙ ВХДЕФ ИПТПЫБС РПЗПДБ.")));
  const std::vector<SeenDialog> seen = Run(kGuess, {Answer::PressKey(VK_ESCAPE)});
  ASSERT_EQ(seen.size(), 1u);
  const std::vector<std::wstring>& rows = seen[0].listRows;
  ASSERT_FALSE(rows.empty());
  EXPECT_LE(rows.size(), 5u);
  EXPECT_EQ(rows[0].substr(0, rows[0].find(L" | ")), Wide("Текст в UTF-8, затем KOI8-R, показанный как Windows-1251"));
  std::set<std::wstring> previews;
  for (const std::wstring& row : rows) previews.insert(row.substr(row.rfind(L" | ") + 3));
  EXPECT_EQ(previews.size(), rows.size());
}

class MissingReadyTables : public RepairCommands {
 protected:
  void SetUp() override {
    MakeWorkFolder();
    app().tablesFolder = workFolder() / L"no-charsets";
    Start();
  }
};

TEST_F(MissingReadyTables, GuessNamesTheFolderAndStillWeighsTheText) {
  const HMENU tables = GetSubMenu(GetSubMenu(GetMenu(app().window), 3), 1);
  ASSERT_EQ(GetMenuItemCount(tables), 1);
  EXPECT_NE(GetMenuState(tables, 0, MF_BYPOSITION) & MF_GRAYED, 0u);
  SetSourceText(Bytes(kSentence));
  const std::vector<SeenDialog> seen = Run(kGuess, {Answer::Press(IDOK), Answer::Press(IDCANCEL)});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].text.find(L"no-charsets"), std::wstring::npos) << Utf8Of(seen[0].text);
  EXPECT_EQ(seen[1].caption, Wide("Подбор набора"));
  EXPECT_EQ(SourceText(), Bytes(kSentence));
}

// The shipped tables copied into the test's own folder, so that one can go missing after start-up.
class UnreadableReadyTable : public RepairCommands {
 protected:
  void SetUp() override {
    MakeWorkFolder();
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    const std::filesystem::path shipped = std::filesystem::path(program).parent_path() / L"charsets";
    std::filesystem::copy(shipped, workFolder() / L"tables");
    app().tablesFolder = workFolder() / L"tables";
    Start();
  }
};

TEST_F(UnreadableReadyTable, IsNamedAndTheOthersStillWork) {
  const std::filesystem::path gone = app().readyTables.at(0).file;
  std::filesystem::remove(gone);
  SetSourceText(Bytes("ъБЧФТБ"));
  const std::string output = OutputText();
  std::vector<SeenDialog> seen = Run(kFirstReadyTable, {Answer::Press(IDOK)});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].text.find(gone.wstring()), std::wstring::npos) << Utf8Of(seen[0].text);
  EXPECT_EQ(OutputText(), output);

  seen = Run(kGuess, {Answer::Press(IDOK), Answer::Press(IDCANCEL)});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].text.find(gone.filename().wstring()), std::wstring::npos) << Utf8Of(seen[0].text);
  EXPECT_EQ(seen[1].caption, Wide("Подбор набора"));
  ASSERT_FALSE(seen[1].listRows.empty());
  for (const std::wstring& row : seen[1].listRows)
    EXPECT_EQ(row.find(Wide("KOI8-R, показанный")), std::wstring::npos) << Utf8Of(row);

  ChooseCommand(kFirstReadyTable + 7);  // the layout table is still there
  EXPECT_EQ(CellText('G'), Bytes("П"));
}

}  // namespace
}  // namespace tarvisk::test
