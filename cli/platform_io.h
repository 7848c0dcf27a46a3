// What the converter needs from the operating system, and nothing more: the command line, file
// names that stay exact whatever their characters, binary standard streams, and replacing a file in
// one step. The POSIX and Windows forms live in platform_io_posix.cpp and platform_io_windows.cpp.
#pragma once

#include <compare>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvisk::cli {

struct Argument {
  std::string text;            // UTF-8 on Windows (from the wide command line); the bytes as given elsewhere
  std::filesystem::path path;  // the same argument as a file name, kept exactly
};

// True where the command line arrives as Unicode (Windows): text arguments are then always UTF-8.
extern const bool kCommandLineIsUnicode;

// The converter proper, portable; the platform's main() calls it with the arguments after the
// program name and returns its exit code.
int RunConverter(const std::vector<Argument>& arguments);

// Standard input and output switched to binary, so that no byte is translated on the way.
std::FILE* BinaryStandardInput();
std::FILE* BinaryStandardOutput();

// An existing file opened for binary reading; nullptr with errno set on failure.
std::FILE* OpenForReading(const std::filesystem::path& path);

// A new file created for binary writing, failing (nullptr, errno set) when the name already exists.
std::FILE* CreateNewFile(const std::filesystem::path& path);

// An existing file, device or pipe opened for binary writing, neither created nor replaced; `empty`
// truncates a file first. nullptr with errno set on failure.
std::FILE* OpenExistingForWriting(const std::filesystem::path& path, bool empty);

// False (errno set) when the system would refuse this user's writing to the existing `path`.
bool MayWrite(const std::filesystem::path& path);

// Gives an open new file the permission bits and, where the system allows, the owner of the existing
// `original`, so that replacing a file does not change who may read it.
void CopyOwnerAndPermissions(std::FILE* file, const std::filesystem::path& original);

// Which file a name leads to, so that two names of one file are recognised in one comparison.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t node = 0;
  auto operator<=>(const FileIdentity&) const = default;
};
// Nothing when the name leads to no file.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);
// The file standard input reads (shell redirection `< file`); nothing for a pipe, a terminal or none.
std::optional<FileIdentity> IdentityOfStandardInput();

// Pushes a written file's data to the disk before it is renamed into place. False on failure.
bool FlushToDisk(std::FILE* file);

// Where true, FlushFileSystemToDisk pushes every written file of the file system that holds
// `folder` to the disk in one call (Linux: syncfs); false (errno set) on failure.
extern const bool kFlushesWholeFileSystems;
bool FlushFileSystemToDisk(const std::filesystem::path& folder);

// Moves `from` over `to` in one step, replacing `to` if it exists. An empty string on success,
// otherwise the system's reason.
std::string MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to);

// The folder the running program was started from (where its charsets/ folder lies); the current
// folder when the system cannot say.
std::filesystem::path ExecutableDirectory();

// A file name as UTF-8 text, for messages.
std::string DisplayName(const std::filesystem::path& path);

// Windows-1251 text as the terminal shows it: in the locale's character set on POSIX (UTF-8 under a
// UTF-8 locale; a character the set lacks becomes '?'), and as UTF-8 on Windows, where a console is
// written in UTF-16 (ShowStandardOutputOnConsole) and a file or pipe gets UTF-8.
std::string TerminalText(std::string_view cp1251);

// On Windows, when standard output is a console, text written to it from now on is shown through
// the console's Unicode interface, read as UTF-8 or as Windows-1251, so that it is readable in any
// code page; a file or pipe still gets the bytes as they are. Nothing elsewhere. Call
// StopShowingOnConsole before the process ends.
void ShowStandardOutputOnConsole(bool utf8);
void StopShowingOnConsole();

// One line on standard error; `utf8` has no line end.
void WriteErrorLine(std::string_view utf8);

}  // namespace tarvisk::cli
