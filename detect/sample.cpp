/*
 * Bounds how much of an input is scored. SampleRanges does the arithmetic for input of known size
 * and SampleOf cuts by it. StreamSampler has no size to go by, so Feed fills one block at a time
 * and EndBlock keeps or drops it, thinning the kept ones as they pile up. Sample and HeadLength
 * both read the result through Chosen, so they agree on the blocks as long as no Feed comes
 * between them.
 */
#include "detect/sample.h"

#include <algorithm>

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
    // Quotient and remainder are scaled apart so that a huge offset times i cannot overflow. Input
    // 101, budget 30, 3 pieces: pieceLength 10, lastStart 91, offsets 0, 45 and 91.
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

// Both values are at least 1: with a block length of 0, Feed would never get through its chunk.
StreamSampler::StreamSampler(std::size_t budget, std::size_t pieces)
    : blockLength_(pieces == 0 || budget / pieces == 0 ? 1 : budget / pieces), pieces_(pieces == 0 ? 1 : pieces) {}

void StreamSampler::Feed(std::string_view chunk) {
  while (!chunk.empty()) {
    // Stops at the block's end, so block borders depend on the position in the input, not on the
    // chunks. Dropped blocks are counted in filled_ too.
    const std::size_t count = std::min(blockLength_ - filled_, chunk.size());
    if (Keeps(index_)) current_.append(chunk.data(), count);
    filled_ += count;
    chunk.remove_prefix(count);
    if (filled_ == blockLength_) EndBlock();
  }
}

void StreamSampler::EndBlock() {
  if (Keeps(index_)) kept_.push_back(Block{index_, std::move(current_)});
  current_.clear();
  filled_ = 0;
  ++index_;
  // Thinning happens only between blocks, so current_ never straddles two strides. With 2 pieces,
  // kept blocks 0 to 4 are one too many; stride 2 leaves 0, 2 and 4.
  if (kept_.size() > 2 * pieces_) {
    stride_ *= 2;
    std::erase_if(kept_, [this](const Block& block) { return !Keeps(block.index); });
  }
}

// All kept blocks when there are few enough, otherwise `pieces_` of them evenly spread; then the block
// still being read, when there is room for it. `open` holds that one.
std::vector<const StreamSampler::Block*> StreamSampler::Chosen(Block& open) const {
  std::vector<const Block*> chosen;
  if (kept_.size() <= pieces_) {
    for (const Block& block : kept_) chosen.push_back(&block);
  } else {
    const std::size_t gaps = pieces_ > 1 ? pieces_ - 1 : 1;
    for (std::size_t i = 0; i < pieces_; ++i) chosen.push_back(&kept_[i * (kept_.size() - 1) / gaps]);
  }
  // The returned pointers lead into kept_ and `open`, so the caller owns `open` and must keep it
  // while using them.
  open = Block{index_, current_};
  if (!current_.empty() && chosen.size() < pieces_) chosen.push_back(&open);
  return chosen;
}

std::string StreamSampler::Sample() const {
  Block open{};
  const std::vector<const Block*> blocks = Chosen(open);
  std::string sample;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (i > 0 && blocks[i]->index != blocks[i - 1]->index + 1) sample += '\n';
    sample += blocks[i]->bytes;
  }
  return sample;
}

std::size_t StreamSampler::HeadLength() const {
  Block open{};
  const std::vector<const Block*> blocks = Chosen(open);
  std::size_t length = 0;
  // Stops at the first gap: blocks 0, 1 and 3 count only the first two.
  for (std::size_t i = 0; i < blocks.size() && blocks[i]->index == i; ++i) length += blocks[i]->bytes.size();
  return length;
}

}  // namespace tarvisk
