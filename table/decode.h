// Decoding a source text through the table, and cutting the result into lines of fixed width.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "table/byte_lookup.h"
#include "table/substitution_table.h"

namespace tarvisk {

// Every byte of `source` replaced by its entry, no byte treated specially.
std::string Decode(std::string_view source, const SubstitutionTable& table);

// `width` 0 (or below) returns `decoded` unchanged; otherwise every `width` bytes, and the last shorter
// piece, are followed by CR LF. CR and LF inside `decoded` are ordinary bytes of the count. "" stays "".
std::string Wrap(std::string_view decoded, int width);

// Decode then Wrap, as one StreamDecoder does them.
std::string DecodeAndWrap(std::string_view source, const SubstitutionTable& table, int width);
// The size of DecodeAndWrap's result, without making it.
std::size_t DecodedAndWrappedSize(std::string_view source, const SubstitutionTable& table, int width);

// Streaming form of DecodeAndWrap for inputs of any size: feed chunks, then Finish. Holds a compiled
// copy of the table, so the table may change afterwards. Three ways through, chosen once: a byte
// lookup when entries 1..255 are one byte each, whole fixed-size slots copied per byte when entries
// are short, and a plain copy for the rare long entry.
class StreamDecoder {
 public:
  StreamDecoder(const SubstitutionTable& table, int width,
                ByteLookup::Form lookupForm = ByteLookup::Form::Best);
  // Appends the decoded, wrapped form of `chunk` to `out`.
  void Feed(std::string_view chunk, std::string& out);
  // Ends the last piece with CR LF when wrapping left it open.
  void Finish(std::string& out);

  // For decoding pieces of one stream side by side: how many bytes `chunk` decodes to (before
  // wrapping), and the wrapping column to start from, which is what all earlier bytes leave.
  std::uint64_t DecodedSize(std::string_view chunk) const;
  std::size_t Column() const { return column_; }
  void SetColumn(std::size_t column) { column_ = column; }

 private:
  static constexpr std::size_t kSlotSize = 16;     // the longest entry copied as a whole slot
  static constexpr std::size_t kBlockBytes = 1 << 16;  // input decoded per sizing of the output

  static constexpr std::size_t kCachedBlockBytes = 1 << 14;  // input looked up, or wrapped, at once

  void DecodeUnwrapped(std::string_view chunk, std::string& out);
  // The one-byte lookup of `count` bytes, entry 0 copied in for each byte 0; returns where it ended.
  char* LookUpAll(const unsigned char* src, std::size_t count, char* dst) const;
  // Decodes `count` bytes into `out` from `at`, which has room for that many of the longest short
  // entry and one slot; returns where it ended. `AnyLong`: some entry is longer than a slot.
  template <std::size_t Slot>
  std::size_t FeedBlock(const unsigned char* src, std::size_t count, std::string& out, std::size_t at) const;
  template <std::size_t Slot, bool AnyLong>
  std::size_t FeedSlots(const unsigned char* src, std::size_t count, std::string& out, std::size_t at) const;
  char* CopyLong(unsigned code, std::size_t left, std::string& out, char* dst) const;

  std::string flat_;                       // all entries back to back
  std::array<std::size_t, kTableSize + 1> offsets_{};  // entry i is flat_[offsets_[i], offsets_[i+1])
  std::array<std::uint32_t, kTableSize> lengths_{};
  bool oneByte_ = false;                   // entries 1..255 are one byte each
  std::size_t longestShort_ = 1;           // the longest entry of at most kSlotSize bytes (1 at least)
  std::vector<unsigned char> longCodes_;   // the codes whose entries are longer than kSlotSize
  static constexpr std::size_t kFewLongCodes = 4;  // searched for one by one
  std::size_t slotSize_ = kSlotSize;       // 4, 8 or 16: entry i, zero-padded, at slots_[i * slotSize_]
  std::array<char, kTableSize * kSlotSize> slots_{};
  ByteLookup lookup_;                      // entries 1..255, when oneByte_; entry 0 too when it is one byte
  std::size_t width_;                      // 0: no wrapping
  std::size_t column_ = 0;                 // bytes in the open piece
  std::string unwrapped_;                  // a block decoded before wrapping
};

}  // namespace tarvisk
