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

// The same kind of sample from a stream whose length is not known in advance (standard input), in
// bounded memory: blocks of budget/pieces bytes at every stride-th place are kept, and the stride
// doubles whenever more than twice `pieces` blocks are kept. An input that fits in `budget` comes
// out whole, as from SampleOf; a larger one as `pieces` blocks spread over all of it, the first block
// among them, however the input was cut into chunks.
class StreamSampler {
 public:
  explicit StreamSampler(std::size_t budget = kSampleBudget, std::size_t pieces = kSamplePieces);
  void Feed(std::string_view chunk);
  // The kept blocks, joined by line ends where they are not neighbours in the input.
  std::string Sample() const;
  // How many bytes at the front of Sample() are the input's own start.
  std::size_t HeadLength() const;

 private:
  struct Block {
    std::uint64_t index;
    std::string bytes;
  };
  bool Keeps(std::uint64_t index) const { return index % stride_ == 0; }
  void EndBlock();
  std::vector<const Block*> Chosen(Block& open) const;

  std::size_t blockLength_;
  std::size_t pieces_;
  std::uint64_t stride_ = 1;
  std::uint64_t index_ = 0;  // of the block being read
  std::size_t filled_ = 0;   // bytes of it read so far
  std::string current_;      // those bytes, when the block is kept
  std::vector<Block> kept_;
};

}  // namespace tarvisk
