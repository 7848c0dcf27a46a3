// Which parts of a large input to score, so that guessing its table takes the same short time for a
// line and for a hundred megabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvisk {

struct ByteRange {
  std::uint64_t offset;
  std::size_t length;
};

constexpr std::size_t kSampleBudget = 64 * 1024;
constexpr std::size_t kSamplePieces = 16;

// The whole input when it fits in `budget` bytes; otherwise `pieces` equal ranges spread evenly from
// its first byte to its last, so text that changes half-way is still seen.
std::vector<ByteRange> SampleRanges(std::uint64_t inputSize, std::size_t budget = kSampleBudget,
                                    std::size_t pieces = kSamplePieces);

// The ranges of SampleRanges cut from `input`, joined by line ends so no letter pair spans a cut.
std::string SampleOf(std::string_view input, std::size_t budget = kSampleBudget,
                     std::size_t pieces = kSamplePieces);

}  // namespace tarvisk
