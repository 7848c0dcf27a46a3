// The converter on Windows: the command line and file names are taken wide, so that a name in any
// script opens, and a file is replaced with MoveFileExW in one step.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include "cli/platform_io.h"
#include "cli/temporary_files.h"
#include "strings/cp1251.h"

namespace tarvisk::cli {

const bool kCommandLineIsUnicode = true;

namespace {

std::string WideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::wstring Utf8ToWide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string SystemMessage(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                      FORMAT_MESSAGE_IGNORE_INSERTS;
  const DWORD length = FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer),
                                      0, nullptr);
  std::wstring text = length > 0 ? std::wstring(buffer, length) : std::wstring(L"error ").append(std::to_wstring(error));
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.'))
    text.pop_back();
  return WideToUtf8(text);
}

// Standard output turned into a pipe whose other end a thread reads and writes to the console as
// UTF-16, so that the text is readable whatever the console's code page.
class ConsoleWriter {
 public:
  ConsoleWriter(HANDLE console, bool utf8) : console_(console), utf8_(utf8) {}

  bool Start() {
    // Replacing standard output below closes its handle: the console is written through a copy.
    const HANDLE process = GetCurrentProcess();
    if (!DuplicateHandle(process, console_, process, &console_, 0, FALSE, DUPLICATE_SAME_ACCESS)) return false;
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, nullptr, 0)) return false;
    std::fflush(stdout);
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(write), _O_BINARY);
    if (descriptor < 0 || _dup2(descriptor, _fileno(stdout)) != 0) {
      CloseHandle(read);
      if (descriptor >= 0) _close(descriptor); else CloseHandle(write);
      return false;
    }
    _close(descriptor);  // stdout holds its own copy of the pipe's end
    read_ = read;
    thread_ = std::thread([this] { Copy(); });
    return true;
  }

  // Closes the pipe (the thread then reads its end) and waits until everything is shown.
  void Stop() {
    std::fflush(stdout);
    _close(_fileno(stdout));
    if (thread_.joinable()) thread_.join();
    CloseHandle(read_);
    CloseHandle(console_);
  }

 private:
  void Copy() {
    std::string pending;
    char buffer[64 * 1024];
    DWORD count = 0;
    while (ReadFile(read_, buffer, sizeof buffer, &count, nullptr) && count > 0) {
      pending.append(buffer, count);
      Show(pending, false);
    }
    Show(pending, true);
  }

  // Shows what is complete: a UTF-8 character cut by the end of a read waits for the rest.
  void Show(std::string& pending, bool atEnd) {
    std::size_t complete = pending.size();
    if (utf8_ && !atEnd) complete = CompleteUtf8Length(pending);
    const std::string_view text(pending.data(), complete);
    const std::wstring wide = utf8_ ? Utf8ToWide(text) : Cp1251ToWide(text);
    DWORD written = 0;
    if (!wide.empty()) WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    pending.erase(0, complete);
  }

  static std::size_t CompleteUtf8Length(std::string_view text) {
    std::size_t start = text.size();
    for (int back = 0; back < 4 && start > 0; ++back) {
      const auto byte = static_cast<unsigned char>(text[start - 1]);
      if ((byte & 0xC0) != 0x80) {
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return text.size() - (start - 1) >= length ? text.size() : start - 1;
      }
      --start;
    }
    return text.size();
  }

  static std::wstring Cp1251ToWide(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(1251, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(1251, 0, bytes.data(), size, wide.data(), length);
    return wide;
  }

  HANDLE console_;
  bool utf8_;
  HANDLE read_ = nullptr;
  std::thread thread_;
};

ConsoleWriter* consoleWriter = nullptr;

}  // namespace

// Text for people goes out as UTF-8: a console shows it through ShowStandardOutputOnConsole.
std::string TerminalText(std::string_view cp1251) { return Cp1251ToUtf8(cp1251); }

void ShowStandardOutputOnConsole(bool utf8) {
  if (consoleWriter != nullptr) return;  // the first call decides
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (output == INVALID_HANDLE_VALUE || !GetConsoleMode(output, &mode)) return;
  consoleWriter = new ConsoleWriter(output, utf8);
  if (!consoleWriter->Start()) {
    delete consoleWriter;
    consoleWriter = nullptr;
  }
}

void StopShowingOnConsole() {
  if (consoleWriter == nullptr) return;
  consoleWriter->Stop();
  delete consoleWriter;
  consoleWriter = nullptr;
}

std::FILE* BinaryStandardInput() {
  _setmode(_fileno(stdin), _O_BINARY);
  return stdin;
}

std::FILE* BinaryStandardOutput() {
  _setmode(_fileno(stdout), _O_BINARY);
  return stdout;
}

std::FILE* OpenForReading(const std::filesystem::path& path) {
  return _wfopen(path.c_str(), L"rb");
}

std::FILE* CreateNewFile(const std::filesystem::path& path) {
  const int descriptor = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                _S_IREAD | _S_IWRITE);
  if (descriptor < 0) return nullptr;
  std::FILE* file = _fdopen(descriptor, "wb");
  if (file == nullptr) _close(descriptor);
  return file;
}

std::FILE* OpenExistingForWriting(const std::filesystem::path& path, bool empty) {
  const int descriptor = _wopen(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT | (empty ? _O_TRUNC : 0));
  if (descriptor < 0) return nullptr;
  std::FILE* file = _fdopen(descriptor, "wb");
  if (file == nullptr) _close(descriptor);
  return file;
}

bool MayWrite(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0) return true;
  errno = EACCES;
  return false;
}

// Nothing to do here: MoveIntoPlace replaces an existing file with ReplaceFileW, which keeps the old
// file's attributes and security settings.
void CopyOwnerAndPermissions(std::FILE*, const std::filesystem::path&) {}

namespace {

std::optional<FileIdentity> IdentityOfHandle(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(file, &info) == 0) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
  const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileIdentity> identity = IdentityOfHandle(file);
  CloseHandle(file);
  return identity;
}

std::optional<FileIdentity> IdentityOfStandardInput() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == INVALID_HANDLE_VALUE || input == nullptr || GetFileType(input) != FILE_TYPE_DISK) return std::nullopt;
  return IdentityOfHandle(input);
}

// A console interrupt ends the process while its files are open, and Windows removes no open file;
// the temporary files are removed on every other way out.
void RemoveTemporaryFilesOnInterrupt() {}

bool FlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
}

// Flushing a whole volume needs an administrator: each file is flushed on its own instead.
const bool kFlushesWholeFileSystems = false;

bool FlushFileSystemToDisk(const std::filesystem::path&) {
  errno = ENOSYS;
  return false;
}

// ReplaceFileW keeps an existing file's attributes and security settings; a new name is a plain move.
std::string MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
    return {};
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return {};
  return SystemMessage(GetLastError());
}

std::filesystem::path ExecutableDirectory() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return std::filesystem::path(L".");
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name).parent_path();
    }
    name.resize(name.size() * 2);  // cut short: try again with room for a long path
  }
}

std::string DisplayName(const std::filesystem::path& path) { return WideToUtf8(path.native()); }

// A console shows the line in its own font whatever its code page; a redirected stderr gets UTF-8.
void WriteErrorLine(std::string_view utf8) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  const std::wstring line = Utf8ToWide(utf8) + L"\r\n";
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(error, &mode)) {
    WriteConsoleW(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    return;
  }
  const std::string bytes = std::string(utf8) + "\r\n";
  std::fflush(stderr);
  WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace tarvisk::cli

// The arguments as the C runtime splits the wide command line, with wildcards in unquoted words
// expanded to the names they match, as Windows programs do (the runtime's own expansion: mingw-w64
// with _dowildcard, MSVC with wsetargv.obj); a pattern that matches nothing stays as typed.
#ifdef __MINGW32__
extern "C" int _dowildcard;
int _dowildcard = -1;
#endif

int wmain(int count, wchar_t** wide) {
  std::vector<tarvisk::cli::Argument> arguments;
  for (int i = 1; i < count; ++i) {
    arguments.push_back({tarvisk::cli::WideToUtf8(wide[i]), std::filesystem::path(wide[i])});
  }
  return tarvisk::cli::RunConverter(arguments);
}
