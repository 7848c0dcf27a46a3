// Reading the files of the guess corpus (tests/data/guess/): whole files as bytes, and the cases of a
// form file, each followed by a line holding a form feed.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tarvisk::testing {

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The parts of `whole` each ended by `separator`.
inline std::vector<std::string> Split(std::string_view whole, std::string_view separator) {
  std::vector<std::string> parts;
  for (std::size_t end; (end = whole.find(separator)) != std::string_view::npos;) {
    parts.emplace_back(whole.substr(0, end));
    whole.remove_prefix(end + separator.size());
  }
  return parts;
}

}  // namespace tarvisk::testing
