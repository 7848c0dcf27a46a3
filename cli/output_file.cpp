#include "cli/output_file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include "cli/failure.h"
#include "cli/platform_io.h"
#include "cli/temporary_files.h"

namespace tarvisk::cli {
namespace {

namespace fs = std::filesystem;

std::string ErrnoReason() { return std::strerror(errno); }

// The longest file name (one path component) most file systems take, in the name's own units.
constexpr std::size_t kLongestFileName = 255;

// A hidden name beside the target; the random part keeps two runs on one folder apart. A target
// whose name is already near the limit gets a short name of fixed form instead.
fs::path TemporaryNameFor(const fs::path& folder, const fs::path& target, unsigned attempt) {
  thread_local std::mt19937 generator{std::random_device{}()};
  const std::string suffix = Message(".", std::to_string(generator()), "-", std::to_string(attempt), ".tmp");
  fs::path hidden(".");
  hidden += target.filename();
  hidden += suffix;
  if (hidden.native().size() > kLongestFileName) hidden = fs::path(Message(".tarvisk", suffix));
  return folder / hidden;
}

// The folder refuses new files, though the file in it may be written.
bool FolderRefusesNewFiles(int error) { return error == EACCES || error == EPERM; }

// Follows a chain of symbolic links to the name it ends at (which need not exist yet).
std::optional<std::string> FollowLinks(const fs::path& name, fs::path& target) {
  target = name;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(target, error))) return std::nullopt;
    const fs::path next = fs::read_symlink(target, error);
    if (error) return error.message();
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return std::strerror(ELOOP);
}

bool HasNoWriteBit(fs::perms permissions) {
  constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  return (permissions & kWrite) == fs::perms::none;
}

// Flushes and closes; the first reason on failure. `file` is closed in any case.
std::optional<std::string> Close(std::FILE* file, bool toDisk) {
  const bool written = std::ferror(file) == 0 && (toDisk ? FlushToDisk(file) : std::fflush(file) == 0);
  std::optional<std::string> reason;
  if (!written) reason = errno != 0 ? ErrnoReason() : std::strerror(EIO);
  if (std::fclose(file) != 0 && !reason) reason = ErrnoReason();
  return reason;
}

std::optional<std::string> CopyStream(std::FILE* from, std::FILE* to) {
  std::array<char, 64 * 1024> buffer;
  std::size_t count = 0;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), from)) > 0) {
    if (std::fwrite(buffer.data(), 1, count, to) != count) return ErrnoReason();
  }
  if (std::ferror(from) != 0) return ErrnoReason();
  return std::nullopt;
}

}  // namespace

OutputFile::OutputFile(fs::path name) : name_(std::move(name)) {}

OutputFile::~OutputFile() { Discard(); }

std::optional<std::string> OutputFile::Open() {
  if (name_ == "-") {
    way_ = Way::StandardOutput;
    file_ = BinaryStandardOutput();
    return std::nullopt;
  }
  if (auto reason = FollowLinks(name_, target_)) return reason;
  std::error_code error;
  const fs::file_status status = fs::status(target_, error);
  if (status.type() == fs::file_type::not_found) return OpenTemporary(false);
  if (error) return error.message();
  if (status.type() == fs::file_type::directory) return std::strerror(EISDIR);
  if (status.type() != fs::file_type::regular) {
    way_ = Way::Straight;
    file_ = OpenExistingForWriting(target_, false);
    if (file_ == nullptr) return ErrnoReason();
    return std::nullopt;
  }
  // Root may write anywhere, so a file nobody may write is refused by its bits as well.
  if (!MayWrite(target_)) return ErrnoReason();
  if (HasNoWriteBit(status.permissions())) return "the file is read-only";
  if (fs::hard_link_count(target_, error) > 1) way_ = Way::InPlace;
  std::optional<std::string> reason = OpenTemporary(way_ == Way::Replace);
  if (!reason || !FolderRefusesNewFiles(errno)) return reason;
  // No new file may be made beside it: the result is made whole in the system's temporary folder
  // and then copied into the file in place.
  const fs::path elsewhere = fs::temp_directory_path(error);
  if (error) return reason;
  way_ = Way::InPlace;
  if (OpenTemporary(false, elsewhere)) return reason;
  return std::nullopt;
}

std::optional<std::string> OutputFile::OpenTemporary(bool keepAttributes) {
  return OpenTemporary(keepAttributes, target_.parent_path());
}

std::optional<std::string> OutputFile::OpenTemporary(bool keepAttributes, const fs::path& folder) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temporary_ = TemporaryNameFor(folder, target_, attempt);
    file_ = CreateNewFile(temporary_);
    if (file_ != nullptr) {
      RememberTemporaryFile(temporary_);
      if (keepAttributes) CopyOwnerAndPermissions(file_, target_);
      return std::nullopt;
    }
    if (errno != EEXIST) break;
  }
  temporary_.clear();
  return ErrnoReason();
}

std::optional<std::string> OutputFile::Commit(bool diskLater) {
  std::FILE* file = file_;
  file_ = nullptr;
  switch (way_) {
    case Way::StandardOutput:
      return FinishStandardOutput();
    case Way::Straight:
      return Close(file, false);
    case Way::Replace:
    case Way::InPlace:
      break;
  }
  const bool waits = diskLater && way_ == Way::Replace && kFlushesWholeFileSystems;
  std::optional<std::string> reason = Close(file, !waits);
  if (!reason && way_ == Way::InPlace) return CopyInPlace();
  if (!reason && waits) {
    waiting_ = true;
    return std::nullopt;
  }
  if (!reason) {
    waiting_ = true;
    return Place();
  }
  Discard();
  return reason;
}

std::optional<std::string> OutputFile::Place() {
  if (!waiting_) return std::nullopt;
  waiting_ = false;
  const std::string moved = MoveIntoPlace(temporary_, target_);
  if (!moved.empty()) {
    Discard();
    return moved;
  }
  ForgetTemporaryFile(temporary_);
  temporary_.clear();
  return std::nullopt;
}

// From here on the temporary file may be the only whole copy of the result: it is no longer removed
// on an interruption, and a failure keeps it.
std::optional<std::string> OutputFile::CopyInPlace() {
  ForgetTemporaryFile(temporary_);
  std::optional<std::string> reason;
  std::FILE* from = OpenForReading(temporary_);
  std::FILE* to = from == nullptr ? nullptr : OpenExistingForWriting(target_, true);
  if (to == nullptr) reason = ErrnoReason();
  if (!reason) reason = CopyStream(from, to);
  if (to != nullptr) {
    const auto closed = Close(to, true);
    if (!reason) reason = closed;
  }
  if (from != nullptr) std::fclose(from);
  if (reason) {
    const std::string kept = Message(*reason, " (the whole result is kept in '", DisplayName(temporary_), "')");
    temporary_.clear();
    return kept;
  }
  Discard();
  return std::nullopt;
}

void OutputFile::Discard() {
  if (file_ != nullptr && way_ != Way::StandardOutput) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) {
    std::error_code ignored;
    fs::remove(temporary_, ignored);
    ForgetTemporaryFile(temporary_);
  }
  temporary_.clear();
}

std::optional<std::string> WriteWholeOutput(const fs::path& name, std::string_view bytes) {
  OutputFile file(name);
  if (auto reason = file.Open()) return reason;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size()) return ErrnoReason();
  return file.Commit();
}

std::optional<std::string> FinishStandardOutput() {
  std::FILE* out = BinaryStandardOutput();
  if (std::fflush(out) != 0) return ErrnoReason();
  if (std::ferror(out) != 0) return std::strerror(EIO);
  return std::nullopt;
}

}  // namespace tarvisk::cli
