// tarvisk-cli.exe in a Windows console: started with a console of this test's own as its standard
// output, its Russian text must be in the console as characters whatever the console's code page,
// while a pipe still gets the bytes as they are; wildcards in its arguments are expanded.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// tarvisk-cli.exe of the same build: build/win/cli/, two folders above this program's.
std::wstring ConverterPath() {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  std::wstring folder = self.substr(0, self.find_last_of(L'\\'));
  for (int up = 0; up < 2; ++up) folder = folder.substr(0, folder.find_last_of(L'\\'));
  return folder + L"\\cli\\tarvisk-cli.exe";
}

std::wstring TemporaryFolder() {
  std::wstring base(MAX_PATH, L'\0');
  base.resize(GetTempPathW(static_cast<DWORD>(base.size()), base.data()));
  std::wstring folder = base + L"tarvisk-cli-console-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

void WriteBytes(const std::wstring& name, const std::string& bytes) {
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// Runs the converter in `folder` with `output` as its standard output and error; its exit code, or
// -1 when it did not end within 30 s. `flags` are CreateProcessW's (DETACHED_PROCESS: no console at all).
int RunConverter(const std::wstring& arguments, const std::wstring& folder, HANDLE output, DWORD flags = 0) {
  std::wstring line = L"\"" + ConverterPath() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr, folder.c_str(), &startup,
                      &process)) {
    return -2;
  }
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
  else TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

bool RunsUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The console's text from its top, its rows joined.
std::wstring ConsoleText(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(console, &info);
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwCursorPosition.Y + 1);
  std::wstring text(cells, L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(console, text.data(), cells, COORD{0, 0}, &read);
  text.resize(read);
  return text;
}

class ConverterConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = TemporaryFolder();
    // "Привет" in Windows-1251, and the same typed with the Latin layout on.
    WriteBytes(folder_ + L"\\cp1251.txt", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n");
    WriteBytes(folder_ + L"\\typed.txt", "Ghbdtn\r\n");
  }
  void TearDown() override {
    DeleteFileW((folder_ + L"\\cp1251.txt").c_str());
    DeleteFileW((folder_ + L"\\typed.txt").c_str());
    DeleteFileW((folder_ + L"\\out.txt").c_str());
    RemoveDirectoryW(folder_.c_str());
  }
  std::wstring folder_;
};

TEST_F(ConverterConsole, RussianTextIsShownAsCharactersInAnyCodePage) {
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inherit, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(console, INVALID_HANDLE_VALUE);
  for (const UINT codePage : {866u, 437u}) {
    SetConsoleOutputCP(codePage);
    DWORD written = 0;
    FillConsoleOutputCharacterW(console, L' ', 80 * 300, COORD{0, 0}, &written);
    SetConsoleCursorPosition(console, COORD{0, 0});
    EXPECT_EQ(RunConverter(L"cp1251.txt", folder_, console), 0);
    EXPECT_EQ(RunConverter(L"--to utf8 --table jcuken-typed-as-qwerty typed.txt", folder_, console), 0);
    EXPECT_EQ(RunConverter(L"--guess *.txt", folder_, console), 0);
    const std::wstring text = ConsoleText(console);
    const std::wstring word = L"\u041F\u0440\u0438\u0432\u0435\u0442";  // Привет
    int shown = 0;
    for (std::size_t at = 0; (at = text.find(word, at)) != std::wstring::npos; at += word.size()) ++shown;
    EXPECT_EQ(shown, 2) << "code page " << codePage;  // from Windows-1251 and from UTF-8
    EXPECT_NE(text.find(L"cp1251.txt: reads right"), std::wstring::npos) << codePage;
    EXPECT_NE(text.find(L"typed.txt: jcuken-typed-as-qwerty.charset"), std::wstring::npos) << codePage;
  }
  CloseHandle(console);
  FreeConsole();
}

// What the converter writes into a file given as its standard output (and error), and its exit code.
struct FileRun {
  int exitCode = -1;
  std::string bytes;
};

FileRun RunIntoFile(const std::wstring& arguments, const std::wstring& folder) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const std::wstring name = folder + L"\\out.txt";
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
  FileRun run;
  run.exitCode = RunConverter(arguments, folder, file, DETACHED_PROCESS);
  CloseHandle(file);
  const HANDLE in = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  char bytes[4096] = {};
  DWORD read = 0;
  ReadFile(in, bytes, sizeof bytes, &read, nullptr);
  CloseHandle(in);
  run.bytes.assign(bytes, read);
  return run;
}

TEST_F(ConverterConsole, AFileGetsTheBytesAsTheyAre) {
  const FileRun run = RunIntoFile(L"cp1251.txt", folder_);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.bytes, "\xCF\xF0\xE8\xE2\xE5\xF2\r\n");
}

// As Windows programs do: an unquoted pattern becomes the names it matches, a quoted one stays.
TEST_F(ConverterConsole, WildcardsAreExpandedUnlessQuoted) {
  const FileRun expanded = RunIntoFile(L"--guess *.txt", folder_);
  EXPECT_EQ(expanded.exitCode, 0) << expanded.bytes;
  EXPECT_NE(expanded.bytes.find("cp1251.txt: "), std::string::npos) << expanded.bytes;
  EXPECT_NE(expanded.bytes.find("typed.txt: "), std::string::npos) << expanded.bytes;
  // Wine's runtime (8.0) expands a quoted pattern too; Windows' leaves it as typed.
  if (!RunsUnderWine()) {
    const FileRun quoted = RunIntoFile(L"--guess \"t*.txt\"", folder_);
    EXPECT_EQ(quoted.exitCode, 1) << quoted.bytes;
    EXPECT_NE(quoted.bytes.find("cannot open 't*.txt'"), std::string::npos) << quoted.bytes;
  }
  const FileRun question = RunIntoFile(L"--guess typ?d.txt", folder_);
  EXPECT_EQ(question.exitCode, 0) << question.bytes;
  EXPECT_EQ(question.bytes.rfind("Repair: jcuken-typed-as-qwerty.charset", 0), 0u) << question.bytes;
}

}  // namespace
