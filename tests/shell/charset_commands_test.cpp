// Saving and opening .charset files through the real common dialogs, answered by the test.
#include "tests/shell/files_support.h"

#include <aclapi.h>

#include <cstdio>

#include "app/table/table_commands.h"

namespace tarvisk::test {
namespace {

constexpr int kSaveCommand = 0;
constexpr int kOpenCommand = 1;
constexpr char kSaveTitle[] = "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC \xF4\xE0\xE9\xEB \xEA\xE0\xEA";
constexpr char kOpenTitle[] = "\xCE\xF2\xEA\xF0\xFB\xF2\xFC \xF4\xE0\xE9\xEB";
constexpr char kErrorCaption[] = "\xCE\xF8\xE8\xE1\xEA\xE0";
constexpr char kCreateError[] =
    "\xCE\xF8\xE8\xE1\xEA\xE0 \xF1\xEE\xE7\xE4\xE0\xED\xE8\xFF \xF4\xE0\xE9\xEB\xE0\n";
constexpr char kReadError[] = "\xCE\xF8\xE8\xE1\xEA\xE0 \xF7\xF2\xE5\xED\xE8\xFF\n";

std::string PlainValue(int code) {
  if (code == 0) return "{0}";
  if (code == 10) return "[10]";
  if (code == 13) return "[13]";
  return std::string(1, static_cast<char>(code));
}

// The file the Plain table must give, written out line by line.
std::string PlainPresetFile() {
  std::string file;
  for (int code = 0; code < kTableSize; ++code) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d=", code);
    file += number + PlainValue(code) + "\r\n";
  }
  return file;
}

std::string PlainEntry(int code) {
  if (code == 0) return "{0}";
  return std::string(1, static_cast<char>(code));
}

bool SameFolder(const std::wstring& a, const std::filesystem::path& b) {
  auto trimmed = [](std::wstring path) {
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
  };
  return lstrcmpiW(trimmed(a).c_str(), trimmed(b.wstring()).c_str()) == 0;
}

// Gives everyone the right to do anything in `folder`, or, with `denyNewFiles`, everything but adding
// or removing its files. Returns false when the access list could not be set.
bool SetFolderAccess(const std::filesystem::path& folder, bool denyNewFiles) {
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone)) return false;
  EXPLICIT_ACCESS_W entries[2] = {};
  for (EXPLICIT_ACCESS_W& entry : entries) {
    entry.grfInheritance = NO_INHERITANCE;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    entry.Trustee.ptstrName = static_cast<LPWSTR>(everyone);
  }
  entries[0].grfAccessMode = GRANT_ACCESS;
  entries[0].grfAccessPermissions = FILE_ALL_ACCESS;
  entries[1].grfAccessMode = DENY_ACCESS;
  entries[1].grfAccessPermissions = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD;
  PACL list = nullptr;
  bool set = SetEntriesInAclW(denyNewFiles ? 2 : 1, entries, nullptr, &list) == ERROR_SUCCESS;
  if (set) {
    set = SetNamedSecurityInfoW(const_cast<LPWSTR>(folder.c_str()), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                nullptr, list, nullptr) == ERROR_SUCCESS;
    LocalFree(list);
  }
  FreeSid(everyone);
  return set;
}

bool CanAddFileTo(const std::filesystem::path& folder) {
  const std::filesystem::path probe = folder / L"probe";
  HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  DeleteFileW(probe.c_str());
  return true;
}

bool IsLink(const std::filesystem::path& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The system's reason for an error in Russian, as a save failure shows it under its first lines;
// empty where this system has no Russian text for it.
std::wstring RussianReason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT),
                                      reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::wstring reason(text ? text : L"", length);
  if (text) LocalFree(text);
  while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' '))
    reason.pop_back();
  return reason;
}

// A failed save's message: the error text and the full name, then a line of why. Where the system
// has the reason in Russian, that is the line.
void ExpectCreateErrorSaying(const SeenDialog& seen, const std::filesystem::path& name, DWORD error) {
  EXPECT_EQ(seen.caption, Shown(kErrorCaption));
  const std::wstring head = Shown(kCreateError) + name.wstring() + L"\n";
  ASSERT_EQ(seen.text.substr(0, head.size()), head);
  const std::wstring reason = seen.text.substr(head.size());
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(reason.find(L'\n'), std::wstring::npos);
  if (!RussianReason(error).empty()) {
    EXPECT_EQ(reason, RussianReason(error));
  }
}

// Sets a file's last write time to `hours` ago.
void MakeOlder(const std::filesystem::path& name, int hours) {
  HANDLE file = CreateFileW(name.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER time{};
  time.LowPart = now.dwLowDateTime;
  time.HighPart = now.dwHighDateTime;
  time.QuadPart -= static_cast<ULONGLONG>(hours) * 3600 * 10000000;
  const FILETIME then{time.LowPart, time.HighPart};
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &then));
  CloseHandle(file);
}

class CharsetCommands : public FilesFixture {
 protected:
  void SaveAs(const std::filesystem::path& typed, std::vector<Answer> more = {}) {
    std::vector<Answer> script{Answer::ChooseFile(typed)};
    script.insert(script.end(), more.begin(), more.end());
    ModalAnswerer answerer(script);
    ChooseCommand(kSaveCommand);
    ASSERT_TRUE(answerer.AllAnswered()) << answerer.Describe();
    seen_ = answerer.seen();
  }

  void Open(const std::filesystem::path& typed, std::vector<Answer> more = {}) {
    std::vector<Answer> script{Answer::ChooseFile(typed)};
    script.insert(script.end(), more.begin(), more.end());
    ModalAnswerer answerer(script);
    ChooseCommand(kOpenCommand);
    ASSERT_TRUE(answerer.AllAnswered()) << answerer.Describe();
    seen_ = answerer.seen();
  }

  // A source text decoded into the output, so a test can see that opening leaves the output alone.
  void ShowDecodedSource() {
    SetSourceText("ABC\r\nxyz");
    app::RefreshOutput(app());
    ASSERT_EQ(OutputText(), "ABC\r\nxyz");
  }

  std::vector<SeenDialog> seen_;
};

TEST_F(CharsetCommands, SavingPlainPresetWritesEveryLineExactly) {
  SaveAs(workFolder() / L"plain");

  EXPECT_EQ(ReadBytes(workFolder() / L"plain.charset"), PlainPresetFile());
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].caption, Shown(kSaveTitle));
  EXPECT_EQ(seen_[0].filters, std::vector<std::wstring>{L"Charset (*.charset)"});
  EXPECT_TRUE(SameFolder(seen_[0].folder, workFolder()))
      << "dialog opened in " << std::string(seen_[0].folder.begin(), seen_[0].folder.end());
  EXPECT_EQ(seen_[0].field, L"");
  // The dialog leaves the current directory where it was, and nothing but the file is left behind.
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), workFolder()));
  EXPECT_EQ(NamesIn(workFolder()), std::vector<std::wstring>{L"plain.charset"});
}

TEST_F(CharsetCommands, SavingInAnotherFolderLeavesTheCurrentDirectoryForTheNextDialog) {
  const std::filesystem::path other = workFolder() / L"other";
  std::filesystem::create_directory(other);
  SaveAs(other / L"elsewhere");
  EXPECT_EQ(ReadBytes(other / L"elsewhere.charset"), PlainPresetFile());
  // Windows moves the current directory to the chosen folder unless the dialog is told not to; Wine
  // keeps it either way, so only Windows tells the two apart here.
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), workFolder()));

  ModalAnswerer answerer({Answer::Press(IDCANCEL)});
  ChooseCommand(kOpenCommand);
  ASSERT_TRUE(answerer.AllAnswered()) << answerer.Describe();
  EXPECT_TRUE(SameFolder(answerer.seen()[0].folder, workFolder()))
      << "dialog opened in " << std::string(answerer.seen()[0].folder.begin(), answerer.seen()[0].folder.end());
}

TEST_F(CharsetCommands, SavedTableComesBackWhole) {
  SaveAs(workFolder() / L"round.charset");
  for (int code = 0; code < kTableSize; ++code) app::SetTableEntry(app(), code, "x");

  Open(workFolder() / L"round.charset");

  for (int code = 0; code < kTableSize; ++code) {
    EXPECT_EQ(app().table.entries[static_cast<std::size_t>(code)], PlainEntry(code)) << "code " << code;
  }
  EXPECT_EQ(CellText(0), "{0}");
  EXPECT_EQ(CellText(65), "A");
}

struct ExtensionCase {
  const wchar_t* typed;
  const wchar_t* saved;  // the one name in the folder afterwards, as the file system spells it
};

void PrintTo(const ExtensionCase& c, std::ostream* out) {
  for (const wchar_t* at = c.typed; *at != L'\0'; ++at) *out << (*at < 0x80 ? static_cast<char>(*at) : '?');
}

class CharsetExtension : public CharsetCommands, public testing::WithParamInterface<ExtensionCase> {};

TEST_P(CharsetExtension, NameGetsTheExtensionUnlessItHasIt) {
  SaveAs(workFolder() / GetParam().typed);
  EXPECT_EQ(NamesIn(workFolder()), std::vector<std::wstring>{GetParam().saved});
  EXPECT_EQ(ReadBytes(workFolder() / GetParam().saved), PlainPresetFile());
}

INSTANTIATE_TEST_SUITE_P(Names, CharsetExtension,
                         testing::Values(ExtensionCase{L"noext", L"noext.charset"},
                                         ExtensionCase{L"UPPER.CHARSET", L"UPPER.CHARSET"},
                                         ExtensionCase{L"Mixed.ChArSeT", L"Mixed.ChArSeT"},
                                         ExtensionCase{L"table.txt", L"table.txt.charset"},
                                         ExtensionCase{L"short", L"short.charset"},
                                         ExtensionCase{
                                             L"\x0422\x0430\x0431\x043B\x0438\x0446\x0430 \x03A9",
                                             L"\x0422\x0430\x0431\x043B\x0438\x0446\x0430 \x03A9.charset"}));

TEST_F(CharsetCommands, SavingOverAFileReplacesItWithoutAQuestion) {
  WriteBytes(workFolder() / L"old.charset", std::string(5000, 'o'));
  SaveAs(workFolder() / L"old.charset");  // a second dialog would fail the answerer
  EXPECT_EQ(ReadBytes(workFolder() / L"old.charset"), PlainPresetFile());
  EXPECT_EQ(NamesIn(workFolder()), std::vector<std::wstring>{L"old.charset"});
}

TEST_F(CharsetCommands, FileThatCannotBeReplacedKeepsItsContentAndSaysSo) {
  const std::filesystem::path target = workFolder() / L"busy.charset";
  const std::string old = "065=old\r\n";
  WriteBytes(target, old);
  // Another program holds the file open and lets nobody write, rename or delete it.
  HANDLE holder =
      CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);

  SaveAs(target, {Answer::Press(IDOK)});
  CloseHandle(holder);

  ASSERT_EQ(seen_.size(), 2u);
  ExpectCreateErrorSaying(seen_[1], target, ERROR_SHARING_VIOLATION);
  EXPECT_EQ(ReadBytes(target), old);
  EXPECT_EQ(NamesIn(workFolder()), std::vector<std::wstring>{L"busy.charset"});
}

// Saving over a file changes that file, not only the name typed: a read-only one is kept and the
// failure said; every name of a file with several (hard links) sees the new table; the target of a
// symbolic link gets it, and the link stays a link.
TEST_F(CharsetCommands, SavingOverAFileKeepsWhatItIs) {
  const std::string old = "065=old\r\n";
  const std::filesystem::path locked = workFolder() / L"locked.charset";
  WriteBytes(locked, old);
  ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  SaveAs(locked, {Answer::Press(IDOK)});
  ASSERT_EQ(seen_.size(), 2u);
  ExpectCreateErrorSaying(seen_[1], locked, ERROR_ACCESS_DENIED);
  EXPECT_EQ(ReadBytes(locked), old);
  SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);

  const std::filesystem::path first = workFolder() / L"first.charset";
  const std::filesystem::path second = workFolder() / L"second.charset";
  WriteBytes(first, old);
  ASSERT_TRUE(CreateHardLinkW(second.c_str(), first.c_str(), nullptr));
  SaveAs(first);
  EXPECT_EQ(ReadBytes(first), PlainPresetFile());
  EXPECT_EQ(ReadBytes(second), PlainPresetFile());
  EXPECT_EQ(NamesIn(workFolder()).size(), 3u);  // nothing left beside them
}

TEST_F(CharsetCommands, SavingThroughASymbolicLinkReplacesItsTarget) {
  const std::string old = "065=old\r\n";
  const std::filesystem::path target = workFolder() / L"target.charset";
  const std::filesystem::path link = workFolder() / L"link.charset";
  WriteBytes(target, old);
  const bool linked = CreateSymbolicLinkW(link.c_str(), target.c_str(), 0) && IsLink(link);
  if (!linked) GTEST_SKIP() << "no symbolic links here (Wine 8 only pretends to make them)";
  SaveAs(link);
  EXPECT_EQ(ReadBytes(target), PlainPresetFile());
  EXPECT_TRUE(IsLink(link));
  EXPECT_EQ(NamesIn(workFolder()).size(), 2u);
}

// Where no new file may be made beside it, the file itself is written over once the table is ready.
TEST_F(CharsetCommands, FolderThatForbidsNewFilesStillTakesTheSave) {
  const std::filesystem::path folder = workFolder() / L"closed";
  std::filesystem::create_directory(folder);
  const std::filesystem::path target = folder / L"kept.charset";
  const std::string old = "065=old\r\n";
  WriteBytes(target, old);
  ASSERT_TRUE(SetFolderAccess(folder, true));
  if (CanAddFileTo(folder)) {
    SetFolderAccess(folder, false);
    // Wine keeps the access list but leaves the check to the Unix permissions, which root passes.
    GTEST_SKIP() << "this file system lets the test add files despite the folder's access list";
  }

  SaveAs(target);
  SetFolderAccess(folder, false);

  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(ReadBytes(target), PlainPresetFile());
  EXPECT_EQ(NamesIn(folder), std::vector<std::wstring>{L"kept.charset"});
}

TEST_F(CharsetCommands, NameTakenByAFolderSaysSo) {
  std::filesystem::create_directory(workFolder() / L"taken.charset");
  SaveAs(workFolder() / L"taken", {Answer::Press(IDOK)});
  ASSERT_EQ(seen_.size(), 2u);
  ExpectCreateErrorSaying(seen_[1], workFolder() / L"taken.charset", ERROR_ACCESS_DENIED);
  EXPECT_EQ(NamesIn(workFolder()), std::vector<std::wstring>{L"taken.charset"});
}

// A save that was killed half-way leaves its temporary file beside the target; the next save in that
// folder removes such files of the program's own once they are a day old, and nothing else.
TEST_F(CharsetCommands, SavingRemovesOwnLeftoversOlderThanADay) {
  const std::filesystem::path folder = workFolder() / L"saves";
  std::filesystem::create_directory(folder);
  struct Leftover {
    const wchar_t* name;
    int hoursOld;
    bool removed;
  };
  const Leftover leftovers[] = {
      {L"~tarvisk-4242-123456789.tmp", 30, true},   // a killed save of another day
      {L"~TARVISK-7-8.TMP", 48, true},              // names compare as Windows compares them
      {L"~tarvisk-4242-123456790.tmp", 2, false},   // perhaps a save still running
      {L"~tarvisk-notes.tmp", 30, false},           // another form: not the program's
      {L"~tarvisk-1-2.tmp.txt", 30, false},
      {L"~tarvisk--2.tmp", 30, false},
      {L"x~tarvisk-1-2.tmp", 30, false},
  };
  for (const Leftover& leftover : leftovers) {
    WriteBytes(folder / leftover.name, "half a save");
    MakeOlder(folder / leftover.name, leftover.hoursOld);
  }
  const std::filesystem::path oldFolder = folder / L"~tarvisk-1-3.tmp";  // a folder of that form stays
  std::filesystem::create_directory(oldFolder);
  MakeOlder(oldFolder, 30);

  SaveAs(folder / L"table.charset");

  EXPECT_EQ(ReadBytes(folder / L"table.charset"), PlainPresetFile());
  for (const Leftover& leftover : leftovers) {
    EXPECT_EQ(std::filesystem::exists(folder / leftover.name), !leftover.removed)
        << std::filesystem::path(leftover.name).string();
  }
  EXPECT_TRUE(std::filesystem::is_directory(oldFolder));
}

// A save that fails also cleans up: the leftovers are removed before the file is written.
TEST_F(CharsetCommands, FailedSaveSaysWhyAndStillRemovesOldLeftovers) {
  const std::filesystem::path locked = workFolder() / L"locked.charset";
  WriteBytes(locked, "065=old\r\n");
  ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::filesystem::path leftover = workFolder() / L"~tarvisk-99-100.tmp";
  WriteBytes(leftover, "half a save");
  MakeOlder(leftover, 25);

  SaveAs(locked, {Answer::Press(IDOK)});
  SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);

  ASSERT_EQ(seen_.size(), 2u);
  ExpectCreateErrorSaying(seen_[1], locked, ERROR_ACCESS_DENIED);
  EXPECT_EQ(ReadBytes(locked), "065=old\r\n");
  EXPECT_EQ(NamesIn(workFolder()), std::vector<std::wstring>{L"locked.charset"});
}

TEST_F(CharsetCommands, NameInAMissingFolderIsRefusedByTheDialog) {
  // The dialog's own box (its text is the system's), then the dialog again, cancelled.
  SaveAs(workFolder() / L"no such folder" / L"table", {Answer::Press(IDOK), Answer::Press(IDCANCEL)});
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[2].caption, Shown(kSaveTitle));
  EXPECT_TRUE(NamesIn(workFolder()).empty());
}

TEST_F(CharsetCommands, CancelledDialogsDoNothing) {
  ModalAnswerer answerer({Answer::Press(IDCANCEL), Answer::Press(IDCANCEL)});
  ChooseCommand(kSaveCommand);
  ChooseCommand(kOpenCommand);
  ASSERT_TRUE(answerer.AllAnswered()) << answerer.Describe();
  EXPECT_EQ(answerer.seen()[1].caption, Shown(kOpenTitle));
  EXPECT_TRUE(NamesIn(workFolder()).empty());
  EXPECT_EQ(app().table.entries[65], "A");
}

struct LenientCase {
  const char* name;
  std::string file;
  std::vector<std::pair<int, std::string>> changed;  // every other entry keeps its Plain value
};

void PrintTo(const LenientCase& c, std::ostream* out) { *out << c.name; }

class CharsetOpening : public CharsetCommands, public testing::WithParamInterface<LenientCase> {};

TEST_P(CharsetOpening, ChangesTheNamedCellsAndNotTheOutput) {
  ShowDecodedSource();
  const std::filesystem::path file = workFolder() / L"in.charset";
  WriteBytes(file, GetParam().file);

  Open(file);

  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].caption, Shown(kOpenTitle));
  std::array<std::string, kTableSize> expected;
  for (int code = 0; code < kTableSize; ++code) expected[static_cast<std::size_t>(code)] = PlainEntry(code);
  for (const auto& [code, text] : GetParam().changed) expected[static_cast<std::size_t>(code)] = text;
  for (int code = 0; code < kTableSize; ++code) {
    EXPECT_EQ(app().table.entries[static_cast<std::size_t>(code)], expected[static_cast<std::size_t>(code)])
        << "entry " << code;
    if (code != 10 && code != 13) {
      EXPECT_EQ(CellText(code), expected[static_cast<std::size_t>(code)]) << "cell " << code;
    }
  }
  EXPECT_EQ(OutputText(), "ABC\r\nxyz");
}

INSTANTIATE_TEST_SUITE_P(
    Files, CharsetOpening,
    testing::Values(
        LenientCase{"LfOnly", "065=x\n066=yy\n", {{65, "x"}, {66, "yy"}}},
        LenientCase{"CrOnly", "065=x\r066=yy\r", {{65, "x"}, {66, "yy"}}},
        LenientCase{"LastLineWithoutEnd", "065=x\r\n066=yy", {{65, "x"}, {66, "yy"}}},
        LenientCase{"CodesOutOfRangeSkipped", "300=z\r\n-5=q\r\n065=x\r\n", {{65, "x"}}},
        LenientCase{"EmptyLineEmptiesCodeZero", "065=x\r\n\r\n066=yy\r\n", {{0, ""}, {65, "x"}, {66, "yy"}}},
        LenientCase{"BlankBeforeTwoDigits", " 65=x\r\n", {{65, "x"}}},
        LenientCase{"FourCharacterLineEmpties", "65=q\r\n", {{65, ""}}},
        LenientCase{"EscapeOnlyAtItsOwnCode",
                    "010=[10]\r\n065=[10]\r\n013=[13]\r\n066=[13]\r\n",
                    {{10, "\n"}, {65, "[10]"}, {13, "\r"}, {66, "[13]"}}},
        LenientCase{"LastLineOfACodeWins", "065=x\r\n065=y\r\n", {{65, "y"}}},
        LenientCase{"CyrillicValue", "065=\xC0\xE1\r\n", {{65, "\xC0\xE1"}}}),
    [](const testing::TestParamInfo<LenientCase>& param) { return std::string(param.param.name); });

TEST_F(CharsetCommands, MissingFileSaysSoAndChangesNothing) {
  ShowDecodedSource();
  app::SetTableEntry(app(), 65, "kept");
  const std::filesystem::path missing = workFolder() / L"missing.charset";

  Open(missing, {Answer::Press(IDOK)});

  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[1].caption, Shown(kErrorCaption));
  EXPECT_EQ(seen_[1].text, Shown(kReadError) + missing.wstring());
  EXPECT_EQ(app().table.entries[65], "kept");
  EXPECT_EQ(CellText(65), "kept");
  EXPECT_EQ(OutputText(), "ABC\r\nxyz");
}

}  // namespace
}  // namespace tarvisk::test
