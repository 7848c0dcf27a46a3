// Decoding a source text through the table, and cutting the result into lines of fixed width.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "table/substitution_table.h"

namespace tarvisk {

// Every byte of `source` replaced by its entry, no byte treated specially.
std::string Decode(std::string_view source, const SubstitutionTable& table);

// `width` 0 (or below) returns `decoded` unchanged; otherwise every `width` bytes, and the last shorter
// piece, are followed by CR LF. CR and LF inside `decoded` are ordinary bytes of the count. "" stays "".
std::string Wrap(std::string_view decoded, int width);

// Decode then Wrap, in one pass with the result sized once.
std::string DecodeAndWrap(std::string_view source, const SubstitutionTable& table, int width);

// Streaming form of DecodeAndWrap for inputs of any size: feed chunks, then Finish. Holds a compiled
// copy of the table (a byte lookup when every entry is one byte), so the table may change afterwards.
class StreamDecoder {
 public:
  StreamDecoder(const SubstitutionTable& table, int width);
  // Appends the decoded, wrapped form of `chunk` to `out`.
  void Feed(std::string_view chunk, std::string& out);
  // Ends the last piece with CR LF when wrapping left it open.
  void Finish(std::string& out);

 private:
  static constexpr std::size_t kSlotSize = 8;

  std::string flat_;                       // all entries back to back
  std::array<std::size_t, kTableSize + 1> offsets_{};  // entry i is flat_[offsets_[i], offsets_[i+1])
  bool allOneByte_ = false;                // entries 1..255 are one byte each
  bool allShort_ = false;                  // every entry fits a slot
  std::array<std::array<char, kSlotSize>, kTableSize> slots_{};  // entry i, zero-padded
  int width_;
  std::size_t column_ = 0;                 // bytes in the open piece
};

}  // namespace tarvisk
