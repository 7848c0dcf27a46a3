// Reading inputs and writing results so that a failure never passes off a partial file as done.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace tarvisk::cli {

// The whole file into `bytes`; on failure the system's reason.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// A result file written under a temporary name in the target's own folder and renamed over the
// target by Commit. Until then the target is untouched; destroying an uncommitted file removes the
// temporary one.
class AtomicOutputFile {
 public:
  explicit AtomicOutputFile(std::filesystem::path target);
  ~AtomicOutputFile();
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  // Creates the temporary file; the system's reason on failure.
  std::optional<std::string> Open();
  std::FILE* Stream() const { return file_; }
  // Flushes, closes and renames into place; the system's reason on failure (the target is then
  // unchanged and the temporary file gone).
  std::optional<std::string> Commit();

 private:
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
};

}  // namespace tarvisk::cli
