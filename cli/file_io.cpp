#include "cli/file_io.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include "cli/failure.h"
#include "cli/platform_io.h"

namespace tarvisk::cli {
namespace {

std::string ErrnoReason() { return std::strerror(errno); }

// A hidden name beside the target; the random part keeps two runs on one folder apart.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& target, unsigned attempt) {
  static std::mt19937 generator{std::random_device{}()};
  std::filesystem::path hidden(".");
  hidden += target.filename();
  hidden += Message(".", std::to_string(generator()), "-", std::to_string(attempt), ".tmp");
  return target.parent_path() / hidden;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  std::FILE* file = OpenForReading(path);
  if (file == nullptr) return ErrnoReason();
  bytes.clear();
  std::array<char, 64 * 1024> buffer;
  std::size_t count = 0;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) bytes.append(buffer.data(), count);
  const bool failed = std::ferror(file) != 0;
  const std::string reason = failed ? ErrnoReason() : std::string();
  std::fclose(file);
  if (failed) return reason;
  return std::nullopt;
}

AtomicOutputFile::AtomicOutputFile(std::filesystem::path target) : target_(std::move(target)) {}

AtomicOutputFile::~AtomicOutputFile() { Discard(); }

std::optional<std::string> AtomicOutputFile::Open() {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temporary_ = TemporaryNameFor(target_, attempt);
    file_ = CreateNewFile(temporary_);
    if (file_ != nullptr) return std::nullopt;
    if (errno != EEXIST) break;
  }
  temporary_.clear();
  return ErrnoReason();
}

std::optional<std::string> AtomicOutputFile::Commit() {
  const bool written = std::ferror(file_) == 0 && FlushToDisk(file_);
  std::string reason = written ? std::string() : ErrnoReason();
  if (std::fclose(file_) != 0 && reason.empty()) reason = ErrnoReason();
  file_ = nullptr;
  if (reason.empty()) reason = MoveIntoPlace(temporary_, target_);
  if (!reason.empty()) {
    Discard();
    return reason;
  }
  temporary_.clear();
  return std::nullopt;
}

void AtomicOutputFile::Discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
  }
  temporary_.clear();
}

}  // namespace tarvisk::cli
