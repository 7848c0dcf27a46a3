// Files are opened and closed within one call; handles never outlive it.
#include "app/shell/file_io.h"

#include <windows.h>

#include <algorithm>
#include <new>

namespace tarvisk::app {
namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (valid()) CloseHandle(handle_);
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Closes now, so that the caller can tell whether the close itself succeeded.
  bool Close() {
    const bool closed = CloseHandle(handle_) != FALSE;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// Largest block handed to one ReadFile or WriteFile call (their counts are 32-bit).
constexpr DWORD kBlockBytes = 1u << 24;

ReadStatus ReadInto(HANDLE file, std::string& bytes) {
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, kBlockBytes));
    DWORD delivered = 0;
    if (!ReadFile(file, bytes.data() + filled, wanted, &delivered, nullptr)) return ReadStatus::ReadFailed;
    if (delivered == 0) break;  // the file became shorter after its size was taken
    filled += delivered;
  }
  bytes.resize(filled);
  return ReadStatus::Ok;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD block = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kBlockBytes));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), block, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// The save's temporary files: "~tarvisk-", the process number, "-", a tick count, ".tmp". Short and
// fixed in form, so it fits wherever the target's name fits, and the program knows its own.
constexpr std::wstring_view kTemporaryPrefix = L"~tarvisk-";
constexpr std::wstring_view kTemporaryExtension = L".tmp";

// A save killed half-way leaves its temporary file; one a day old belongs to no save still running.
constexpr ULONGLONG kLeftoverAgeTicks = 24ull * 60 * 60 * 10'000'000;  // FILETIME counts 100 ns

bool IsDigits(std::wstring_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// Whether a name has the temporary files' form, letter case aside (as Windows compares names).
bool IsTemporaryName(std::wstring_view name) {
  const auto startsWith = [](std::wstring_view text, std::wstring_view start) {
    return text.size() >= start.size() &&
           CompareStringOrdinal(text.data(), static_cast<int>(start.size()), start.data(),
                                static_cast<int>(start.size()), TRUE) == CSTR_EQUAL;
  };
  if (!startsWith(name, kTemporaryPrefix)) return false;
  name.remove_prefix(kTemporaryPrefix.size());
  if (name.size() < kTemporaryExtension.size() ||
      !startsWith(name.substr(name.size() - kTemporaryExtension.size()), kTemporaryExtension))
    return false;
  name.remove_suffix(kTemporaryExtension.size());
  const std::size_t dash = name.find(L'-');
  return dash != std::wstring_view::npos && IsDigits(name.substr(0, dash)) && IsDigits(name.substr(dash + 1));
}

bool OlderThanADay(const FILETIME& time) {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return ticks(now) > ticks(time) && ticks(now) - ticks(time) > kLeftoverAgeTicks;
}

// Removes the temporary files of the program's own saves in `folder` that are over a day old: plain
// files only, never a folder, a link or a read-only file of that name. Failures are no concern here.
void RemoveOldLeftovers(const std::filesystem::path& folder) {
  const std::wstring pattern = (folder / (std::wstring(kTemporaryPrefix) + L"*" + std::wstring(kTemporaryExtension))).wstring();
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY;
  do {
    if ((found.dwFileAttributes & kNotPlain) == 0 && IsTemporaryName(found.cFileName) &&
        OlderThanADay(found.ftLastWriteTime))
      DeleteFileW((folder / found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// A fresh file beside `target`, created exclusively so nobody else's file is ever touched.
HANDLE CreateSiblingFile(const std::filesystem::path& target, std::filesystem::path& created) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::wstring name = std::wstring(kTemporaryPrefix) + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount64() + attempt) + std::wstring(kTemporaryExtension);
    created = target.parent_path() / name;
    HANDLE file =
        CreateFileW(created.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

FileContents ReadWholeFile(const std::filesystem::path& path) {
  FileContents contents;
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return contents;  // CannotOpen
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) {
    contents.status = ReadStatus::ReadFailed;
    return contents;
  }
  if (static_cast<std::uint64_t>(size.QuadPart) > kMaxFileBytes) {
    contents.status = ReadStatus::TooLarge;
    return contents;
  }
  try {
    contents.bytes.resize(static_cast<std::size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    contents.status = ReadStatus::OutOfMemory;
    return contents;
  }
  contents.status = ReadInto(file.get(), contents.bytes);
  if (contents.status != ReadStatus::Ok) contents.bytes.clear();
  return contents;
}

namespace {

// The file a name leads to once its links are followed; the name itself when it leads nowhere yet.
std::filesystem::path FinalName(const std::filesystem::path& name) {
  FileHandle file(CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) return name;
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(file.get(), final.data(), static_cast<DWORD>(final.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return name;
    if (length < final.size()) {
      final.resize(length);
      return final;
    }
    final.resize(length);
  }
}

// How many names (hard links) the existing file has; 0 for none.
DWORD NameCount(const std::filesystem::path& name) {
  FileHandle file(CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.valid() || !GetFileInformationByHandle(file.get(), &info)) return 0;
  return info.nNumberOfLinks;
}

// An existing file is replaced only where it could be written itself: not when it is read-only, nor
// while another program holds it without letting others write. ERROR_SUCCESS, or why not.
DWORD ReplaceRefusal(const std::filesystem::path& target) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return ERROR_ACCESS_DENIED;
  FileHandle file(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr));
  return file.valid() ? ERROR_SUCCESS : GetLastError();
}

// Over the existing file itself, once the whole text is ready: for a file whose other names must see
// the new text, or in a folder where no new file may be made. ERROR_SUCCESS, or why it failed.
DWORD WriteInPlace(const std::filesystem::path& target, std::string_view bytes) {
  FileHandle file(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file.valid()) return GetLastError();
  const bool written = WriteAll(file.get(), bytes) && SetEndOfFile(file.get()) && FlushFileBuffers(file.get());
  if (!written) return GetLastError();
  return file.Close() ? ERROR_SUCCESS : GetLastError();
}

WriteOutcome Outcome(DWORD error) { return WriteOutcome{error == ERROR_SUCCESS, error}; }

// The temporary file takes the old one's place. ReplaceFileW keeps the old file's attributes and
// security settings; a new name is a plain move.
bool PutInPlace(const std::filesystem::path& temporary, const std::filesystem::path& target, bool existing) {
  if (existing && ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                               nullptr, nullptr)) {
    return true;
  }
  return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

// A link is followed and its target replaced; the old file keeps its attributes and security
// settings; a file with several names, or one in a folder that forbids new files, is written in place
// once the whole text is ready.
WriteOutcome WriteFileReplacing(const std::filesystem::path& name, std::string_view bytes) {
  const std::filesystem::path target = FinalName(name);
  RemoveOldLeftovers(target.parent_path());
  const DWORD names = NameCount(target);
  if (names > 0) {
    if (const DWORD refusal = ReplaceRefusal(target)) return Outcome(refusal);
  }
  if (names > 1) return Outcome(WriteInPlace(target, bytes));
  std::filesystem::path temporary;
  FileHandle file(CreateSiblingFile(target, temporary));
  if (!file.valid()) {
    const DWORD error = GetLastError();
    return Outcome(names == 1 && error == ERROR_ACCESS_DENIED ? WriteInPlace(target, bytes) : error);
  }
  DWORD error = ERROR_SUCCESS;
  if (!WriteAll(file.get(), bytes) || !FlushFileBuffers(file.get()) || !file.Close()) {
    error = GetLastError();
  } else if (!PutInPlace(temporary, target, names == 1)) {
    error = GetLastError();
  }
  if (error == ERROR_SUCCESS) return Outcome(error);
  if (file.valid()) file.Close();
  DeleteFileW(temporary.c_str());
  return WriteOutcome{false, error};
}

std::optional<std::uint64_t> FileSizeByName(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace tarvisk::app
