#include "detect/sample.h"

namespace tarvisk {

std::vector<ByteRange> SampleRanges(std::uint64_t inputSize, std::size_t budget, std::size_t pieces) {
  if (inputSize <= budget || pieces <= 1) {
    const std::uint64_t length = inputSize < budget ? inputSize : budget;
    return {ByteRange{0, static_cast<std::size_t>(length)}};
  }
  const std::size_t pieceLength = budget / pieces;
  const std::uint64_t lastStart = inputSize - pieceLength;
  std::vector<ByteRange> ranges;
  ranges.reserve(pieces);
  for (std::size_t i = 0; i < pieces; ++i) {
    ranges.push_back(ByteRange{lastStart / (pieces - 1) * i + lastStart % (pieces - 1) * i / (pieces - 1),
                               pieceLength});
  }
  return ranges;
}

std::string SampleOf(std::string_view input, std::size_t budget, std::size_t pieces) {
  std::string sample;
  for (const ByteRange& range : SampleRanges(input.size(), budget, pieces)) {
    if (!sample.empty()) sample += '\n';
    sample += input.substr(static_cast<std::size_t>(range.offset), range.length);
  }
  return sample;
}

}  // namespace tarvisk
