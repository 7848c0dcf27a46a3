// The names of the temporary files the converter has open, so that an interrupted run (Ctrl+C, a
// kill) removes them instead of leaving hidden, half-written files beside the results.
#pragma once

#include <cstddef>
#include <filesystem>

namespace tarvisk::cli {

// How many temporary files are remembered at once; more are made but not removed on an
// interruption. Many small results wait in theirs for one flush to the disk together.
constexpr std::size_t kTemporaryFilesKept = 1024;

// Adds a temporary file that exists from now on; a name too long to keep is not kept.
void RememberTemporaryFile(const std::filesystem::path& path);
// The file was renamed, removed, or must now survive an interruption.
void ForgetTemporaryFile(const std::filesystem::path& path);

// Calls `remove` on every remembered name. Safe inside a signal handler: no locks, no allocation.
void ForEachTemporaryFile(void (*remove)(const std::filesystem::path::value_type* name));

// Removes the remembered files when the run is interrupted (the platform's signals or console
// events); those the user had set to be ignored stay ignored.
void RemoveTemporaryFilesOnInterrupt();

}  // namespace tarvisk::cli
