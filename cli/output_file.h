// Where a result, a table or a message for standard output goes, written so that a failure never
// passes off a partial file as done and no kind of target is damaged by the way it is written:
//
//   "-"                          standard output
//   a device, FIFO, terminal     written straight into: there is nothing to keep by renaming, and
//                                replacing it would put a plain file in its place
//   a symbolic link              followed; its final target is written, the link stays
//   a new name, a plain file     a temporary file beside it, renamed over it when complete; an old
//                                file's permission bits and (where allowed) owner pass to the new one
//   a file with several names    the complete temporary file is copied into it in place, so that
//                                every name sees the new text; should that copy fail, the temporary
//                                file is kept and named in the message
//   a writable file in a folder  the result is made whole in the system's temporary folder, then
//   that forbids new files       copied into the file in place, as for several names
//   a read-only file, a folder   refused
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvisk::cli {

class OutputFile {
 public:
  explicit OutputFile(std::filesystem::path name);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Looks at the target and opens the way to it; the reason on failure.
  std::optional<std::string> Open();
  std::FILE* Stream() const { return file_; }
  // Flushes and closes everything and puts the result in place; the reason on failure, the old
  // file then being unchanged (but for the in-place case above). `diskLater`: where the system can
  // push a whole file system to the disk at once (FlushFileSystemToDisk), a result to be renamed
  // into place is only closed and waits; the caller flushes its file system (TemporaryFolder) and
  // then calls Place, so that many small results pay for one flush instead of one each.
  std::optional<std::string> Commit(bool diskLater = false);
  bool Waiting() const { return waiting_; }
  std::filesystem::path TemporaryFolder() const { return temporary_.parent_path(); }
  std::optional<std::string> Place();

 private:
  enum class Way { StandardOutput, Straight, Replace, InPlace };

  std::optional<std::string> OpenTemporary(bool keepAttributes);
  std::optional<std::string> OpenTemporary(bool keepAttributes, const std::filesystem::path& folder);
  std::optional<std::string> CopyInPlace();
  void Discard();

  std::filesystem::path name_;
  std::filesystem::path target_;  // the name with its symbolic links followed
  std::filesystem::path temporary_;
  Way way_ = Way::Replace;
  std::FILE* file_ = nullptr;
  bool waiting_ = false;  // closed, not yet renamed into place
};

// `bytes` as the whole of the output `name`; the reason on failure.
std::optional<std::string> WriteWholeOutput(const std::filesystem::path& name, std::string_view bytes);

// Standard output flushed and checked, for the end of a run that wrote to it.
std::optional<std::string> FinishStandardOutput();

}  // namespace tarvisk::cli
