// Loading a file into the source pane: directly, and at start-up from the command line and
// "scrolly.txt". Messages are answered by the test, which reads them.
#include "tests/shell/files_support.h"

#include <optional>

#include "app/table/table_commands.h"
#include "text/line_split.h"

namespace tarvisk::test {
namespace {

constexpr char kLoadCaption[] = "error";
constexpr char kReadError[] = "Error reading\n";
constexpr int kSplitCommand = 9;

std::string Bytes(std::string_view literal) { return std::string(literal); }

class SourceLoading : public FilesFixture {
 protected:
  // Loads with an answerer that fails on any dialog beyond `answers`, until the load has ended.
  std::vector<SeenDialog> Load(const std::filesystem::path& path, std::vector<Answer> answers = {}) {
    ModalAnswerer answerer(std::move(answers));
    app::LoadSourceFile(app(), path);
    WaitForLoads();
    EXPECT_TRUE(answerer.AllAnswered()) << answerer.Describe();
    return answerer.seen();
  }

  // Pumps until no load runs on a thread of its own any more (bounded).
  void WaitForLoads() {
    const ULONGLONG deadline = GetTickCount64() + 20000;
    Pump();
    while (app::SourceLoadPending(app()) && GetTickCount64() < deadline) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      Pump();
    }
    ASSERT_FALSE(app::SourceLoadPending(app())) << "a load did not end within 20 s";
  }
};

TEST_F(SourceLoading, SixByteFileGetsTheMarkerForByteZeroAndKeepsItsLineBreak) {
  WriteBytes(workFolder() / L"six.bin", Bytes({"A\0B\r\nC", 6}));
  Load(workFolder() / L"six.bin");
  EXPECT_EQ(SourceText(), "A{0}B\r\nC");
  EXPECT_EQ(OutputText(), "A{0}B\r\nC");
}

TEST_F(SourceLoading, EveryByteButLineBreaksBecomesItsCellsText) {
  std::string file;
  std::string expected;
  for (int code = 0; code < kTableSize; ++code) {
    std::string cell = std::to_string(code);
    cell.insert(cell.begin(), '<');
    cell += '>';
    app::SetTableEntry(app(), code, cell);
    file += static_cast<char>(code);
    expected += code == 10 || code == 13 ? std::string(1, static_cast<char>(code)) : cell;
  }
  WriteBytes(workFolder() / L"all.bin", file);
  Load(workFolder() / L"all.bin");
  EXPECT_EQ(SourceText(), expected);
}

TEST_F(SourceLoading, PlainCellsGiveBackEveryNonZeroByteUnchanged) {
  std::string file;
  for (int code = 1; code < kTableSize; ++code) file += static_cast<char>(code);
  WriteBytes(workFolder() / L"plain.bin", file);
  Load(workFolder() / L"plain.bin");
  EXPECT_EQ(SourceText(), file);
}

TEST_F(SourceLoading, ByteZeroTakesCellZerosTextNotTheTableEntry) {
  app::SetControlText(app(), Cell(0), "@");  // as the user's edit of cell 0 would leave it
  WriteBytes(workFolder() / L"zero.bin", Bytes({"x\0y", 3}));
  Load(workFolder() / L"zero.bin");
  EXPECT_EQ(SourceText(), "x@y");
  EXPECT_EQ(app().table.entries[0], "{0}");
}

TEST_F(SourceLoading, LineBreaksStayWhateverTheirCellsHold) {
  app::SetTableEntry(app(), 10, "L");
  app::SetTableEntry(app(), 13, "C");
  WriteBytes(workFolder() / L"breaks.txt", "a\r\nb\nc\rd");
  Load(workFolder() / L"breaks.txt");
  EXPECT_EQ(SourceText(), "a\r\nb\nc\rd");
}

// A preset command first, then a load: the cells it filled stand in for the file's bytes.
struct PresetCase {
  const char* name;
  int command;
  std::string file;
  std::string source;
};

void PrintTo(const PresetCase& c, std::ostream* out) { *out << c.name; }

std::string ControlCodes() {
  std::string codes;
  for (int code = 0; code < 32; ++code) codes += static_cast<char>(code);
  return codes;
}

class LoadingAfterPreset : public SourceLoading, public testing::WithParamInterface<PresetCase> {};

TEST_P(LoadingAfterPreset, UsesTheCellsThePresetFilled) {
  ChooseCommand(GetParam().command);
  WriteBytes(workFolder() / L"in.bin", GetParam().file);
  Load(workFolder() / L"in.bin");
  EXPECT_EQ(SourceText(), GetParam().source);
}

INSTANTIATE_TEST_SUITE_P(Presets, LoadingAfterPreset,
                         testing::Values(
                             // Command 10 empties the control codes but tab, line feed and carriage return.
                             PresetCase{"ControlCodesRemoved", 10, ControlCodes() + "z", "{0}\t\n\rz"},
                             // Command 5 turns them into spaces, tabs included; line breaks stay.
                             PresetCase{"ControlCodesAsSpaces", 5, ControlCodes() + "z",
                                        "{0}" + std::string(9, ' ') + "\n" + std::string(2, ' ') + "\r" +
                                            std::string(18, ' ') + "z"},
                             // Command 7: Latin keys to the Cyrillic capitals.
                             PresetCase{"PhoneticCapitals", 7, "privet", "\xCF\xD0\xC8\xC6\xC5\xD2"}),
                         [](const testing::TestParamInfo<PresetCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(SourceLoading, EmptyFileKeepsTheSourceAndRefreshesTheOutput) {
  SetSourceText("kept");
  ASSERT_EQ(OutputText(), "");
  WriteBytes(workFolder() / L"empty.txt", "");
  Load(workFolder() / L"empty.txt");
  EXPECT_EQ(SourceText(), "kept");
  EXPECT_EQ(OutputText(), "kept");
}

TEST_F(SourceLoading, NameOutsideTheCodePageStillOpens) {
  const std::filesystem::path name = workFolder() / L"\x03A9\x043C\x0435\x0433\x0430-\x6771.txt";
  WriteBytes(name, "omega");
  Load(name);
  EXPECT_EQ(SourceText(), "omega");
}

TEST_F(SourceLoading, FileThatAnotherProgramReadsStillOpens) {
  WriteBytes(workFolder() / L"shared.txt", "shared");
  HANDLE reader = CreateFileW((workFolder() / L"shared.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  Load(workFolder() / L"shared.txt");
  CloseHandle(reader);
  EXPECT_EQ(SourceText(), "shared");
}

enum class Unreadable { Missing, Folder, Locked };

struct UnreadableCase {
  const char* name;
  Unreadable kind;
  const wchar_t* path;  // as passed: relative to the work folder
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class UnreadableSource : public SourceLoading, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSource, SaysSoWithThePathAsPassedAndChangesNothing) {
  const std::filesystem::path path = GetParam().path;
  std::optional<HANDLE> holder;
  if (GetParam().kind == Unreadable::Folder) std::filesystem::create_directory(path);
  if (GetParam().kind == Unreadable::Locked) {
    WriteBytes(path, "locked");
    holder = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(*holder, INVALID_HANDLE_VALUE);
  }
  SetSourceText("before");
  app::RefreshOutput(app());
  SetSourceText("typed since");

  const std::vector<SeenDialog> seen = Load(path, {Answer::Press(IDOK)});
  if (holder) CloseHandle(*holder);

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, L"error");
  EXPECT_EQ(seen[0].text, Shown(kReadError) + path.wstring());
  EXPECT_EQ(SourceText(), "typed since");
  EXPECT_EQ(OutputText(), "before");  // no refresh either
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnreadableSource,
    testing::Values(UnreadableCase{"Missing", Unreadable::Missing, L"nothere.txt"},
                    UnreadableCase{"Folder", Unreadable::Folder, L"a folder"},
                    UnreadableCase{"Locked", Unreadable::Locked, L"locked.txt"},
                    UnreadableCase{"MissingOutsideTheCodePage", Unreadable::Missing, L"\x6771\x4EAC.txt"}),
    [](const testing::TestParamInfo<UnreadableCase>& param) { return std::string(param.param.name); });

TEST_F(SourceLoading, FileBeyondTwoGigabytesIsRefusedWithAMessage) {
  const std::filesystem::path huge = workFolder() / L"huge.bin";
  HANDLE file = CreateFileW(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size{};
  size.QuadPart = 0x80000000LL;  // one byte past the largest signed 32-bit count; sparse, so instant
  const bool sized = SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  ASSERT_TRUE(sized);
  SetSourceText("kept");

  const std::vector<SeenDialog> seen = Load(huge, {Answer::Press(IDOK)});

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, L"error");
  EXPECT_EQ(seen[0].text, L"File too large to load (the limit is 2 GB)\n" + huge.wstring());
  EXPECT_EQ(SourceText(), "kept");
}

// Every load goes to a thread of its own, as a big file's does.
class BackgroundLoading : public SourceLoading {
 protected:
  void SetUp() override {
    SourceLoading::SetUp();
    app().backgroundLoadBytes = 1;
  }
  void LoadOnTheWindowsThread(const std::filesystem::path& path) {
    app().backgroundLoadBytes = UINT64_MAX;
    Load(path);
    app().backgroundLoadBytes = 1;
  }
};

// The same file gives the same texts either way, whatever cells and table the window has.
TEST_F(BackgroundLoading, GivesWhatTheWindowsThreadGives) {
  std::string everyByte;
  for (int code = 0; code < kTableSize; ++code) everyByte += static_cast<char>(code);
  // The last file gives an empty text where its one byte's cell is empty.
  const std::string files[] = {Bytes({"A\0B\r\nC", 6}), everyByte, RussianLines(3000, 40), "\r\n\r\n", "\xE0\xE0"};
  for (const bool plainCells : {true, false}) {
    if (!plainCells) {
      app::SetTableEntry(app(), 'a', "<a>");
      app::SetTableEntry(app(), 0xE0, "");
      app::SetControlText(app(), Cell(0), "@");  // as the user's edit of cell 0 leaves it: not in the table
    }
    for (const std::string& file : files) {
      WriteBytes(workFolder() / L"file.txt", file);
      SetSourceText("before");
      LoadOnTheWindowsThread(workFolder() / L"file.txt");
      const std::string source = SourceText();
      const std::string output = OutputText();
      SetSourceText("before");
      Load(workFolder() / L"file.txt");
      EXPECT_EQ(SourceText(), source) << file.substr(0, 20);
      EXPECT_EQ(OutputText(), output) << file.substr(0, 20);
    }
  }
}

// A second load, or any other text the program puts into the source pane while a load runs,
// overtakes it: the panes show the newest text alone, never a mix, and nothing arrives later.
TEST_F(BackgroundLoading, OnlyTheNewestTextArrives) {
  const std::string first = RussianLines(20000, 40);
  const std::string second = "the second file\r\n";
  WriteBytes(workFolder() / L"first.txt", first);
  WriteBytes(workFolder() / L"second.txt", second);
  enum class Then { LoadInBackground, LoadOnTheWindowsThread, SplitIntoLines };
  for (const Then then : {Then::LoadInBackground, Then::LoadOnTheWindowsThread, Then::SplitIntoLines}) {
    SetSourceText("before");
    app::RefreshOutput(app());
    app::LoadSourceFile(app(), workFolder() / L"first.txt");
    std::string expected = second;
    if (then == Then::LoadInBackground) {
      app::LoadSourceFile(app(), workFolder() / L"second.txt");
    } else if (then == Then::LoadOnTheWindowsThread) {
      LoadOnTheWindowsThread(workFolder() / L"second.txt");
    } else {
      // Splitting the text the pane shows now, into lines of 3 bytes.
      ModalAnswerer answerer({Answer::TypeAndPressOk(L"3")});
      ChooseCommand(kSplitCommand);
      ASSERT_TRUE(answerer.AllAnswered()) << answerer.Describe();
      expected = tarvisk::SplitIntoLines("before", 3);
    }
    WaitForLoads();
    Sleep(50);
    Pump();
    EXPECT_EQ(SourceText(), expected);
    EXPECT_EQ(OutputText(), expected);
  }
}

// "Открыть текст в UTF-8...": the same text, and the same notice of what the reading lost, after
// the text is shown, either way.
TEST_F(BackgroundLoading, OpeningATextFromUtf8GivesWhatTheWindowsThreadGives) {
  constexpr int kOpenTextUtf8Command = 102;
  // Привет, a character Windows-1251 lacks (U+4E16), and a byte that is no UTF-8.
  WriteBytes(workFolder() / L"utf8.txt", "\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE4\xB8\x96 \xFF\r\n");
  std::vector<std::vector<std::wstring>> shown;
  for (const std::uint64_t threshold : {UINT64_MAX, std::uint64_t{1}}) {
    app().backgroundLoadBytes = threshold;
    SetSourceText("before");
    ModalAnswerer answerer({Answer::ChooseFile(workFolder() / L"utf8.txt"), Answer::Press(IDOK)});
    ChooseCommand(kOpenTextUtf8Command);
    WaitForLoads();
    ASSERT_TRUE(answerer.AllAnswered()) << answerer.Describe();
    ASSERT_EQ(answerer.seen().size(), 2u);
    shown.push_back({app::ToWide(SourceText()), app::ToWide(OutputText()), answerer.seen()[1].caption,
                     answerer.seen()[1].text});
  }
  EXPECT_EQ(shown[1], shown[0]);
  EXPECT_EQ(shown[0][0].substr(0, 6), L"\x041F\x0440\x0438\x0432\x0435\x0442");
}

// "Открыть текст в UTF-8..." keeps in the pane the characters Windows-1251 lacks (box drawing, CJK, an
// emoji beyond the first 65,536), a file too small for a thread of its own and one big enough alike;
// the table, and so the output, see each as '?', and the notice says both.
TEST_F(SourceLoading, OpeningUtf8KeepsCharactersWindows1251LacksInThePaneBigFileOrSmall) {
  constexpr int kOpenTextUtf8Command = 102;
  const std::string line = "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xE4\xB8\xAD \xF0\x9F\x98\x80 "
                           "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n";  // ╔═╗ 中 😀 Привет
  const std::u16string lineUtf16 = u"\u2554\u2550\u2557 \u4E2D \U0001F600 \u041F\u0440\u0438\u0432\u0435\u0442\r\n";
  const std::wstring lineWide(lineUtf16.begin(), lineUtf16.end());
  const std::size_t linesAtThreshold = app::kBackgroundLoadBytes / line.size();
  for (const std::size_t lines : {std::size_t{1}, linesAtThreshold - 1, linesAtThreshold + 1}) {
    std::string file;
    std::wstring expected;
    for (std::size_t i = 0; i < lines; ++i) {
      file += line;
      expected += lineWide;
    }
    WriteBytes(workFolder() / L"utf8.txt", file);
    SetSourceText("before");
    ModalAnswerer answerer({Answer::ChooseFile(workFolder() / L"utf8.txt"), Answer::Press(IDOK)});
    ChooseCommand(kOpenTextUtf8Command);
    EXPECT_EQ(app::SourceLoadPending(app()), file.size() >= app::kBackgroundLoadBytes) << lines;
    WaitForLoads();
    ASSERT_TRUE(answerer.AllAnswered()) << answerer.Describe();
    const std::wstring pane = WideTextOf(app().sourcePane);
    EXPECT_TRUE(pane == expected) << lines << " lines: pane holds " << pane.size() << " units";
    const std::string output = OutputText();
    EXPECT_EQ(output.substr(0, 6), "??? ? ") << lines;
    EXPECT_TRUE(output == app::ToBytes(expected)) << lines;
    ASSERT_EQ(answerer.seen().size(), 2u);
    const std::wstring notice = answerer.seen()[1].text;
    const std::wstring count = L": " + std::to_wstring(lines * 5) + L",";
    EXPECT_NE(notice.find(count), std::wstring::npos) << lines;
    EXPECT_NE(notice.find(L"\n\u041E\u043D\u0438 \u043E\u0441\u0442\u0430\u043B\u0438\u0441\u044C \u0432 "
                          L"\u0438\u0441\u0445\u043E\u0434\u043D\u043E\u043C \u0442\u0435\u043A\u0441\u0442\u0435"),
              std::wstring::npos)
        << lines;  // "Они остались в исходном тексте"
  }
}

// The source is made from the cells as they were when the load began; the output from the table
// as it is when the load ends.
TEST_F(BackgroundLoading, TableChangedMeanwhileDecodesWithTheNewTable) {
  WriteBytes(workFolder() / L"abc.txt", "abc\r\nabc");
  app::LoadSourceFile(app(), workFolder() / L"abc.txt");
  app::SetTableEntry(app(), 'a', "Z");
  WaitForLoads();
  EXPECT_EQ(SourceText(), "abc\r\nabc");
  EXPECT_EQ(OutputText(), "Zbc\r\nZbc");
}

TEST_F(BackgroundLoading, UnreadableFileSaysSoWhenTheLoadEndsAndChangesNothing) {
  const std::filesystem::path path = L"locked.txt";
  WriteBytes(path, "locked");
  HANDLE holder = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  SetSourceText("before");
  app::RefreshOutput(app());

  const std::vector<SeenDialog> seen = Load(path, {Answer::Press(IDOK)});
  CloseHandle(holder);

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, L"error");
  EXPECT_EQ(seen[0].text, Shown(kReadError) + path.wstring());
  EXPECT_EQ(SourceText(), "before");
  EXPECT_EQ(OutputText(), "before");
}

// A load still running when the program ends neither hangs the shut-down nor touches the window
// after it is gone.
TEST_F(BackgroundLoading, ShutDownDuringALoad) {
  WriteBytes(workFolder() / L"big.txt", RussianLines(100000, 40));
  app::LoadSourceFile(app(), workFolder() / L"big.txt");
  app::ShutDown(app());
  EXPECT_EQ(app().window, nullptr);
  EXPECT_FALSE(app::SourceLoadPending(app()));
}

// Start-up, steps 14 and 15: the first argument, then a non-empty "scrolly.txt".
struct StartupCase {
  const char* name;
  const wchar_t* commandLine;
  std::vector<std::pair<std::wstring, std::string>> files;  // written before start-up
  bool scrollyIsFolder;
  std::string source;                  // the source pane afterwards
  std::vector<std::wstring> messages;  // texts of the "error" boxes, in order
};

void PrintTo(const StartupCase& c, std::ostream* out) { *out << c.name; }

class StartupFiles : public FilesFixture, public testing::WithParamInterface<StartupCase> {
 protected:
  void SetUp() override { MakeWorkFolder(); }
};

TEST_P(StartupFiles, LoadTheArgumentThenScrolly) {
  for (const auto& [name, bytes] : GetParam().files) WriteBytes(workFolder() / name, bytes);
  if (GetParam().scrollyIsFolder) std::filesystem::create_directory(workFolder() / L"scrolly.txt");
  std::vector<Answer> answers(GetParam().messages.size(), Answer::Press(IDOK));
  ModalAnswerer answerer(answers);

  Start(GetParam().commandLine);

  ASSERT_TRUE(answerer.AllAnswered()) << answerer.Describe();
  for (std::size_t index = 0; index < GetParam().messages.size(); ++index) {
    EXPECT_EQ(answerer.seen()[index].caption, L"error");
    EXPECT_EQ(answerer.seen()[index].text, GetParam().messages[index]);
  }
  EXPECT_EQ(SourceText(), GetParam().source);
  EXPECT_EQ(OutputText(), GetParam().source);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartupFiles,
    testing::Values(
        StartupCase{"NothingToLoad", L"tarvisk.exe", {}, false, "", {}},
        StartupCase{
            "ArgumentOnly", L"tarvisk.exe arg.txt", {{L"arg.txt", "from arg"}}, false, "from arg", {}},
        StartupCase{"QuotedArgumentWithBlanks",
                    L"\"C:\\some where\\tarvisk.exe\" \"my file.txt\" other.txt",
                    {{L"my file.txt", "quoted"}, {L"other.txt", "second"}},
                    false,
                    "quoted",
                    {}},
        StartupCase{"ScrollyOverridesTheArgument",
                    L"tarvisk.exe arg.txt",
                    {{L"arg.txt", "from arg"}, {L"scrolly.txt", "from scrolly"}},
                    false,
                    "from scrolly",
                    {}},
        StartupCase{"EmptyScrollyIsIgnored",
                    L"tarvisk.exe arg.txt",
                    {{L"arg.txt", "from arg"}, {L"scrolly.txt", ""}},
                    false,
                    "from arg",
                    {}},
        StartupCase{
            "ScrollyAlone", L"tarvisk.exe", {{L"scrolly.txt", "from scrolly"}}, false, "from scrolly", {}},
        StartupCase{"ScrollyFolderIsIgnored", L"tarvisk.exe", {}, true, "", {}},
        StartupCase{"MissingArgumentThenScrolly",
                    L"tarvisk.exe missing.txt",
                    {{L"scrolly.txt", "from scrolly"}},
                    false,
                    "from scrolly",
                    {L"Error reading\nmissing.txt"}}),
    [](const testing::TestParamInfo<StartupCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tarvisk::test
