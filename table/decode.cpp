#include "table/decode.h"

#include <algorithm>
#include <cstring>

namespace tarvisk {
namespace {

constexpr char kLineEnd[] = "\r\n";

// Number of bytes that `length` more decoded bytes take once wrapped, when `column` bytes of the open
// piece are already written.
std::size_t WrappedSize(std::size_t length, std::size_t width, std::size_t column) {
  if (width == 0) return length;
  return length + 2 * ((column + length) / width);
}

// Copies `piece` to `dst`, ending the open line with CR LF whenever it reaches `width` bytes.
char* CopyWrapped(std::string_view piece, std::size_t width, std::size_t& column, char* dst) {
  while (!piece.empty()) {
    const std::size_t count = std::min(width - column, piece.size());
    std::memcpy(dst, piece.data(), count);
    dst += count;
    piece.remove_prefix(count);
    column += count;
    if (column == width) {
      std::memcpy(dst, kLineEnd, 2);
      dst += 2;
      column = 0;
    }
  }
  return dst;
}

std::size_t WidthOf(int width) { return width > 0 ? static_cast<std::size_t>(width) : 0; }

std::array<unsigned char, kTableSize> OneByteMap(const SubstitutionTable& table) {
  std::array<unsigned char, kTableSize> map{};
  for (std::size_t code = 0; code < kTableSize; ++code) {
    const std::string& entry = table.entries[code];
    map[code] = entry.size() == 1 ? static_cast<unsigned char>(entry[0]) : 0;
  }
  return map;
}

// Entry 0 may be empty or longer (byte 0 is rare: the window's texts never hold one); a lookup of
// the other bytes then stops before each byte 0, which is decoded on its own.
int StopByte(const SubstitutionTable& table) { return table.entries[0].size() == 1 ? -1 : 0; }

}  // namespace

StreamDecoder::StreamDecoder(const SubstitutionTable& table, int width, ByteLookup::Form lookupForm)
    : lookup_(OneByteMap(table), StopByte(table), lookupForm), width_(WidthOf(width)) {
  std::size_t total = 0;
  for (const std::string& entry : table.entries) total += entry.size();
  flat_.reserve(total);
  oneByte_ = true;
  for (std::size_t code = 0; code < kTableSize; ++code) {
    const std::string& entry = table.entries[code];
    offsets_[code] = flat_.size();
    flat_ += entry;
    lengths_[code] = static_cast<std::uint32_t>(entry.size());
    oneByte_ = oneByte_ && (code == 0 || entry.size() == 1);
    if (entry.size() <= kSlotSize) longestShort_ = std::max(longestShort_, entry.size());
    if (entry.size() > kSlotSize) longCodes_.push_back(static_cast<unsigned char>(code));
  }
  offsets_[kTableSize] = flat_.size();
  // The smallest slot that holds every short entry: fewer bytes stored per input byte.
  slotSize_ = longestShort_ <= 4 ? 4 : longestShort_ <= 8 ? 8 : kSlotSize;
  for (std::size_t code = 0; code < kTableSize; ++code) {
    const std::string& entry = table.entries[code];
    if (entry.size() <= slotSize_) std::copy(entry.begin(), entry.end(), slots_.begin() + code * slotSize_);
  }
}

std::uint64_t StreamDecoder::DecodedSize(std::string_view chunk) const {
  if (oneByte_) {
    if (lengths_[0] == 1) return chunk.size();
    std::uint64_t zeros = 0;  // rare: found a run at a time
    for (const char* at = chunk.data(), *end = at + chunk.size();; ++at, ++zeros) {
      at = static_cast<const char*>(std::memchr(at, 0, static_cast<std::size_t>(end - at)));
      if (at == nullptr) break;
    }
    return chunk.size() - zeros + zeros * lengths_[0];
  }
  // Four sums side by side, so that each addition need not wait for the one before; the input read
  // eight bytes at a time (which also keeps the compiler from a slow vector gather).
  const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
  const std::uint32_t* const lengths = lengths_.data();
  std::uint64_t sums[4] = {};
  std::size_t i = 0;
  for (; i + 8 <= chunk.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    for (int k = 0; k < 8; ++k) {
      sums[k & 3] += lengths[word & 0xFF];
      word >>= 8;
    }
  }
  for (; i < chunk.size(); ++i) sums[0] += lengths[bytes[i]];
  return sums[0] + sums[1] + sums[2] + sums[3];
}

void StreamDecoder::Feed(std::string_view chunk, std::string& out) {
  if (width_ == 0) {
    DecodeUnwrapped(chunk, out);
    return;
  }
  // Decoded a block at a time beside the output, then copied in lines: each line one copy.
  for (std::size_t at = 0; at < chunk.size(); at += kCachedBlockBytes) {
    unwrapped_.clear();
    DecodeUnwrapped(chunk.substr(at, kCachedBlockBytes), unwrapped_);
    const std::size_t start = out.size();
    out.resize(start + WrappedSize(unwrapped_.size(), width_, column_));
    CopyWrapped(unwrapped_, width_, column_, out.data() + start);
  }
}

void StreamDecoder::DecodeUnwrapped(std::string_view chunk, std::string& out) {
  if (chunk.empty()) return;  // an empty view may have no data pointer at all
  const auto* src = reinterpret_cast<const unsigned char*>(chunk.data());
  if (oneByte_) {
    // Sized for every byte when none decodes longer than itself, cut to what was written; a block
    // at a time, so that the filling of the new room and the lookup over it meet in the cache.
    // Room for Finish's line end, so that a one-shot call sizes once.
    out.reserve(out.size() + (lengths_[0] <= 1 ? chunk.size() : DecodedSize(chunk)) + 2);
    for (std::size_t at = 0; at < chunk.size(); at += kCachedBlockBytes) {
      const std::string_view block = chunk.substr(at, kCachedBlockBytes);
      const std::size_t start = out.size();
      out.resize(start + (lengths_[0] <= 1 ? block.size() : DecodedSize(block)));
      const char* const end = LookUpAll(src + at, block.size(), out.data() + start);
      out.resize(static_cast<std::size_t>(end - out.data()));
    }
    return;
  }
  // Blocks sized for their longest short entry, so the output grows in steps near its real size;
  // a long entry makes room for itself.
  for (std::size_t at = 0; at < chunk.size(); at += kBlockBytes) {
    const std::size_t count = std::min(kBlockBytes, chunk.size() - at);
    const std::size_t used = out.size();
    out.resize(used + count * longestShort_ + kSlotSize);
    const std::size_t end = slotSize_ == 4   ? FeedBlock<4>(src + at, count, out, used)
                            : slotSize_ == 8 ? FeedBlock<8>(src + at, count, out, used)
                                             : FeedBlock<16>(src + at, count, out, used);
    out.resize(end);
  }
}

char* StreamDecoder::LookUpAll(const unsigned char* src, std::size_t count, char* dst) const {
  const std::string_view zero(flat_.data(), lengths_[0]);  // entry 0 comes first in flat_
  while (count != 0) {
    const std::size_t done = lookup_.Run(src, count, dst);
    src += done;
    dst += done;
    count -= done;
    if (count != 0) {  // stopped before a byte 0
      dst = std::copy(zero.begin(), zero.end(), dst);
      ++src;
      --count;
    }
  }
  return dst;
}

// With no long entry, or only a few codes that have one, the loop per byte need not ask whether
// an entry is long: the bytes with long entries are found first (a fast search each) and the runs
// between them go without the question.
template <std::size_t Slot>
std::size_t StreamDecoder::FeedBlock(const unsigned char* src, std::size_t count, std::string& out,
                                     std::size_t at) const {
  if (longCodes_.empty()) return FeedSlots<Slot, false>(src, count, out, at);
  if (longCodes_.size() > kFewLongCodes) return FeedSlots<Slot, true>(src, count, out, at);
  std::size_t i = 0;
  for (;;) {
    std::size_t next = count;  // the next byte with a long entry
    for (const unsigned char code : longCodes_) {
      const void* found = std::memchr(src + i, code, next - i);
      if (found != nullptr) next = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - src);
    }
    at = FeedSlots<Slot, false>(src + i, next - i, out, at);
    if (next == count) return at;
    at = static_cast<std::size_t>(CopyLong(src[next], count - next, out, out.data() + at) - out.data());
    i = next + 1;
  }
}

// Every short entry is copied as one whole slot of `Slot` bytes and the output advanced by its
// real length: no loop or call per entry. The input is read eight bytes at a time into a register,
// so that the stores (which may alias anything) do not make the compiler read it again.
template <std::size_t Slot, bool AnyLong>
std::size_t StreamDecoder::FeedSlots(const unsigned char* src, std::size_t count, std::string& out,
                                     std::size_t at) const {
  const char* const slots = slots_.data();
  const std::uint32_t* const lengths = lengths_.data();
  char* dst = out.data() + at;
  const auto copyEntry = [&](unsigned code, std::size_t left) {
    const std::uint32_t length = lengths[code];
    if (!AnyLong || length <= Slot) {
      std::memcpy(dst, slots + code * Slot, Slot);
      dst += length;
    } else {
      dst = CopyLong(code, left, out, dst);
    }
  };
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, src + i, 8);
    for (std::size_t k = 0; k < 8; ++k, word >>= 8) copyEntry(static_cast<unsigned>(word & 0xFF), count - i - k);
  }
  for (; i < count; ++i) copyEntry(src[i], count - i);
  return static_cast<std::size_t>(dst - out.data());
}

// An entry longer than a slot. The output was sized for `left` entries (this one included) of the
// longest short length: the long one first makes room for itself and the rest.
char* StreamDecoder::CopyLong(unsigned code, std::size_t left, std::string& out, char* dst) const {
  const std::size_t length = lengths_[code];
  const auto at = static_cast<std::size_t>(dst - out.data());
  const std::size_t need = length + (left - 1) * longestShort_ + kSlotSize;
  if (out.size() - at < need) out.resize(at + need);
  dst = out.data() + at;
  std::memcpy(dst, flat_.data() + offsets_[code], length);
  return dst + length;
}

void StreamDecoder::Finish(std::string& out) {
  if (column_ > 0) out += kLineEnd;
  column_ = 0;
}

// Below this many bytes, compiling the table into a decoder costs more than looking each entry up.
constexpr std::size_t kShortSource = 1024;

std::string Decode(std::string_view source, const SubstitutionTable& table) {
  if (source.size() >= kShortSource) return DecodeAndWrap(source, table, 0);
  std::string result;
  result.reserve(source.size());
  for (char c : source) result += table.entries[static_cast<unsigned char>(c)];
  return result;
}

std::string Wrap(std::string_view decoded, int width) {
  const std::size_t lineWidth = WidthOf(width);
  if (lineWidth == 0) return std::string(decoded);
  std::size_t column = 0;
  const std::size_t size = WrappedSize(decoded.size(), lineWidth, 0);
  const bool openLast = decoded.size() % lineWidth != 0;
  std::string result(size + (openLast ? 2 : 0), '\0');
  char* dst = CopyWrapped(decoded, lineWidth, column, result.data());
  if (openLast) std::memcpy(dst, kLineEnd, 2);
  return result;
}

std::size_t DecodedAndWrappedSize(std::string_view source, const SubstitutionTable& table, int width) {
  std::array<std::size_t, kTableSize> counts{};
  for (const char byte : source) ++counts[static_cast<unsigned char>(byte)];
  std::size_t decoded = 0;
  for (std::size_t code = 0; code < kTableSize; ++code) decoded += counts[code] * table.entries[code].size();
  const std::size_t lineWidth = WidthOf(width);
  const bool openLast = lineWidth != 0 && decoded % lineWidth != 0;
  return WrappedSize(decoded, lineWidth, 0) + (openLast ? 2 : 0);
}

std::string DecodeAndWrap(std::string_view source, const SubstitutionTable& table, int width) {
  StreamDecoder decoder(table, width);
  std::string result;
  decoder.Feed(source, result);
  decoder.Finish(result);
  return result;
}

}  // namespace tarvisk
