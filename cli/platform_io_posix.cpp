// The converter on POSIX systems: arguments and file names are plain bytes.
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <clocale>
#include <cstring>

#include "cli/platform_io.h"
#include "cli/temporary_files.h"
#include "strings/cp1251.h"
#include "strings/encoding_names.h"

namespace tarvisk::cli {

const bool kCommandLineIsUnicode = false;

namespace {

// The locale's character set, as nl_langinfo names it ("UTF-8", "ANSI_X3.4-1968", "KOI8-R").
const std::string& LocaleCharacterSet() {
  static const std::string name = [] {
    std::setlocale(LC_CTYPE, "");
    return std::string(nl_langinfo(CODESET));
  }();
  return name;
}

// Through iconv, character by character, so that one the set lacks becomes '?' and the rest stay.
std::string ConvertedByIconv(std::string_view cp1251, const std::string& characterSet) {
  const iconv_t converter = iconv_open(characterSet.c_str(), "CP1251");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(cp1251);
  std::string text;
  for (const char c : cp1251) {
    char in = c;
    char out[16];
    char* inAt = &in;
    char* outAt = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
      text += '?';
    } else {
      text.append(out, static_cast<std::size_t>(outAt - out));
    }
  }
  iconv_close(converter);
  return text;
}

}  // namespace

std::string TerminalText(std::string_view cp1251) {
  const std::string& characterSet = LocaleCharacterSet();
  const std::optional<Encoding> encoding = EncodingByName(characterSet);
  if (encoding == Encoding::Utf8) return Cp1251ToUtf8(cp1251);
  if (encoding == Encoding::Cp1251) return std::string(cp1251);
  return ConvertedByIconv(cp1251, characterSet);
}

// A terminal here takes the bytes of its own character set.
void ShowStandardOutputOnConsole(bool) {}
void StopShowingOnConsole() {}

std::FILE* BinaryStandardInput() { return stdin; }

std::FILE* BinaryStandardOutput() { return stdout; }

std::FILE* OpenForReading(const std::filesystem::path& path) {
  return std::fopen(path.c_str(), "rb");
}

std::FILE* CreateNewFile(const std::filesystem::path& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return nullptr;
  std::FILE* file = ::fdopen(descriptor, "wb");
  if (file == nullptr) ::close(descriptor);
  return file;
}

std::FILE* OpenExistingForWriting(const std::filesystem::path& path, bool empty) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (empty ? O_TRUNC : 0));
  if (descriptor < 0) return nullptr;
  std::FILE* file = ::fdopen(descriptor, "wb");
  if (file == nullptr) ::close(descriptor);
  return file;
}

bool MayWrite(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

// The owner first: changing it clears set-user-ID bits, which the mode then restores. A user who may
// not give the file away keeps it, with the old group where that is allowed.
void CopyOwnerAndPermissions(std::FILE* file, const std::filesystem::path& original) {
  struct stat old {};
  if (::stat(original.c_str(), &old) != 0) return;
  const int descriptor = ::fileno(file);
  // Best effort: a file that cannot keep its owner is still written, as the user's own.
  const bool owned = ::fchown(descriptor, old.st_uid, old.st_gid) == 0 ||
                     ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) == 0;
  const bool moded = ::fchmod(descriptor, old.st_mode & 07777) == 0;
  static_cast<void>(owned && moded);
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

std::optional<FileIdentity> IdentityOfStandardInput() {
  struct stat status {};
  if (::fstat(STDIN_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

bool FlushToDisk(std::FILE* file) {
  return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

#ifdef __linux__
const bool kFlushesWholeFileSystems = true;

bool FlushFileSystemToDisk(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool flushed = ::syncfs(descriptor) == 0;
  const int reason = errno;
  ::close(descriptor);
  errno = reason;
  return flushed;
}
#else
const bool kFlushesWholeFileSystems = false;

bool FlushFileSystemToDisk(const std::filesystem::path&) {
  errno = ENOTSUP;
  return false;
}
#endif

namespace {

void RemoveName(const char* name) { ::unlink(name); }

// Only async-signal-safe calls: unlink, then the signal's own default action (the exit status says
// that the run was interrupted).
void RemoveTemporaryFilesAndStop(int signal) {
  ForEachTemporaryFile(RemoveName);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

void RemoveTemporaryFilesOnInterrupt() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryFilesAndStop;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

std::string MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return {};
  return std::strerror(errno);
}

std::filesystem::path ExecutableDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(".") : program.parent_path();
}

std::string DisplayName(const std::filesystem::path& path) { return path.string(); }

void WriteErrorLine(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace tarvisk::cli
