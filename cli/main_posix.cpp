// The converter's entry point on POSIX systems: arguments are plain bytes, names among them too.
#include <filesystem>
#include <vector>

#include "cli/platform_io.h"
#include "cli/temporary_files.h"

int main(int argc, char** argv) {
  std::vector<tarvisk::cli::Argument> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back({argv[i], std::filesystem::path(argv[i])});
  tarvisk::cli::RemoveTemporaryFilesOnInterrupt();
  return tarvisk::cli::RunConverter(arguments);
}
