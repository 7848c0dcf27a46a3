// Cutting a text into lines of N characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvisk {

// The line length from the user's answer: nothing when the answer is empty or its number is below 1.
std::optional<std::int32_t> ParseLineLength(std::string_view answer) noexcept;

// `text` with CR LF after every n-th byte and at the end; "" stays "". An n below 1 cuts nothing and
// returns `text` unchanged (ParseLineLength never gives one).
std::string SplitIntoLines(std::string_view text, std::int32_t n);

// Streaming form of SplitIntoLines for inputs of any size: feed chunks in order, then Finish. The
// pieces count across chunks, so any chunking gives the one-shot result.
class LineSplitter {
 public:
  explicit LineSplitter(std::int32_t n);
  // Appends the split form of `chunk` to `out`.
  void Feed(std::string_view chunk, std::string& out);
  // Ends the last, shorter piece with CR LF.
  void Finish(std::string& out);

 private:
  std::size_t n_;           // 0: no cutting
  std::size_t column_ = 0;  // bytes in the open piece
};

}  // namespace tarvisk
