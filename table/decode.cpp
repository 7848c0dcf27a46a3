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

// `count` bytes looked up in `map`, eight at a time. The map is the caller's local copy, so the
// compiler knows the stores cannot change it and keeps the loads in flight.
void LookUpRun(const unsigned char* src, std::size_t count, const unsigned char* map, char* dst) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    unsigned char block[8];
    for (std::size_t k = 0; k < 8; ++k) block[k] = map[src[i + k]];
    std::memcpy(dst + i, block, 8);
  }
  for (; i < count; ++i) dst[i] = static_cast<char>(map[src[i]]);
}

}  // namespace

StreamDecoder::StreamDecoder(const SubstitutionTable& table, int width) : width_(width) {
  std::size_t total = 0;
  for (const std::string& entry : table.entries) total += entry.size();
  flat_.reserve(total);
  // Entry 0 does not count: a byte 0 is rare (the window's texts never hold one), so a chunk without
  // it still takes the byte lookup, whatever the marker in entry 0.
  allOneByte_ = true;
  for (std::size_t code = 0; code < kTableSize; ++code) {
    offsets_[code] = flat_.size();
    flat_ += table.entries[code];
    allOneByte_ = allOneByte_ && (code == 0 || table.entries[code].size() == 1);
  }
  offsets_[kTableSize] = flat_.size();
  allShort_ = true;
  for (std::size_t code = 0; code < kTableSize; ++code) {
    const std::string& entry = table.entries[code];
    allShort_ = allShort_ && entry.size() <= kSlotSize;
    if (entry.size() <= kSlotSize) std::copy(entry.begin(), entry.end(), slots_[code].begin());
  }
}

void StreamDecoder::Feed(std::string_view chunk, std::string& out) {
  if (chunk.empty()) return;  // an empty view may have no data pointer at all
  const std::size_t width = WidthOf(width_);
  // Locals throughout: writes through a char pointer could alias any member, which would make the
  // compiler reload members on every byte.
  const char* const flat = flat_.data();
  const std::size_t* const offsets = offsets_.data();
  const bool byteLookup =
      allOneByte_ && std::memchr(chunk.data(), 0, chunk.size()) == nullptr;
  std::size_t decodedLength = chunk.size();
  // Short entries' lengths in a local table of bytes: one small load per input byte.
  unsigned char shortLength[kTableSize] = {};
  if (!byteLookup && allShort_) {
    for (std::size_t code = 0; code < kTableSize; ++code) {
      shortLength[code] = static_cast<unsigned char>(offsets[code + 1] - offsets[code]);
    }
    // Four sums side by side, so that each addition need not wait for the one before.
    const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
    std::size_t sums[4] = {};
    std::size_t i = 0;
    for (; i + 4 <= chunk.size(); i += 4) {
      for (std::size_t k = 0; k < 4; ++k) sums[k] += shortLength[bytes[i + k]];
    }
    for (; i < chunk.size(); ++i) sums[0] += shortLength[bytes[i]];
    decodedLength = sums[0] + sums[1] + sums[2] + sums[3];
  } else if (!byteLookup) {
    decodedLength = 0;
    for (char c : chunk) {
      const auto b = static_cast<unsigned char>(c);
      decodedLength += offsets[b + 1] - offsets[b];
    }
  }
  std::size_t column = column_;
  const std::size_t start = out.size();
  const std::size_t added = WrappedSize(decodedLength, width, column);
  out.reserve(start + added + 2);  // room for Finish's line end, so a one-shot call sizes once
  out.resize(start + added);
  char* dst = out.data() + start;
  const auto* src = reinterpret_cast<const unsigned char*>(chunk.data());
  const unsigned char* const srcEnd = src + chunk.size();
  if (byteLookup) {
    // Entry b (b > 0) is the single byte lookup[b - 1]: a plain lookup, in runs up to the next line
    // end.
    unsigned char map[kTableSize] = {};
    std::memcpy(map + 1, flat + offsets[1], kTableSize - 1);
    while (src != srcEnd) {
      const auto left = static_cast<std::size_t>(srcEnd - src);
      const std::size_t count = width == 0 ? left : std::min(width - column, left);
      LookUpRun(src, count, map, dst);
      dst += count;
      src += count;
      if (width == 0) break;
      column += count;
      if (column == width) {
        std::memcpy(dst, kLineEnd, 2);
        dst += 2;
        column = 0;
      }
    }
  } else if (allShort_ && width == 0) {
    // With one slot of spare room at the end, every slot is copied whole, with no check per byte.
    out.resize(start + added + kSlotSize);
    dst = out.data() + start;
    const auto* const slots = slots_.data();
    for (; src != srcEnd; ++src) {
      std::memcpy(dst, slots[*src].data(), kSlotSize);
      dst += shortLength[*src];
    }
    out.resize(start + added);
  } else if (allShort_) {
    // Every entry is copied as one whole slot while the output has room for it, then advanced by its
    // real length: no loop or call per entry.
    char* const dstEnd = out.data() + out.size();
    const auto* const slots = slots_.data();
    for (; src != srcEnd; ++src) {
      const std::size_t length = offsets[*src + 1] - offsets[*src];
      if (width != 0 && column + length >= width) {
        dst = CopyWrapped(std::string_view(slots[*src].data(), length), width, column, dst);
        continue;
      }
      if (static_cast<std::size_t>(dstEnd - dst) >= kSlotSize) {
        std::memcpy(dst, slots[*src].data(), kSlotSize);
      } else if (length != 0) {
        std::memcpy(dst, slots[*src].data(), length);
      }
      dst += length;
      column += width == 0 ? 0 : length;
    }
  } else {
    for (; src != srcEnd; ++src) {
      const std::string_view entry(flat + offsets[*src], offsets[*src + 1] - offsets[*src]);
      dst = width == 0 ? std::copy(entry.begin(), entry.end(), dst)
                       : CopyWrapped(entry, width, column, dst);
    }
  }
  column_ = column;
}

void StreamDecoder::Finish(std::string& out) {
  if (column_ > 0) out += kLineEnd;
  column_ = 0;
}

std::string Decode(std::string_view source, const SubstitutionTable& table) {
  return DecodeAndWrap(source, table, 0);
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

std::string DecodeAndWrap(std::string_view source, const SubstitutionTable& table, int width) {
  StreamDecoder decoder(table, width);
  std::string result;
  decoder.Feed(source, result);
  decoder.Finish(result);
  return result;
}

}  // namespace tarvisk
