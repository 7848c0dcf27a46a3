/*
 * Cuts text by counting the bytes since the last CR LF; the count outlives a Feed call, so a piece
 * may begin in one chunk and end in a later one, and Finish closes what is left open.
 */
#include "text/line_split.h"

#include <algorithm>

#include "strings/byte_string.h"

namespace tarvisk {

std::optional<std::int32_t> ParseLineLength(std::string_view answer) noexcept {
  if (answer.empty()) return std::nullopt;
  const std::int32_t n = ParseNumber(answer);
  if (n < 1) return std::nullopt;
  return n;
}

LineSplitter::LineSplitter(std::int32_t n) : n_(n > 0 ? static_cast<std::size_t>(n) : 0) {}

void LineSplitter::Feed(std::string_view chunk, std::string& out) {
  if (n_ == 0) {
    out.append(chunk);
    return;
  }
  // Positions are counted in size_t, so a piece length near the 32-bit limit cannot overflow.
  out.reserve(out.size() + chunk.size() + 2 * ((column_ + chunk.size()) / n_) + 2);
  // With n_ 4 and column_ 3, "abcdef" appends "a", CR LF, "bcde", CR LF, "f" and leaves column_ at
  // 1.
  while (!chunk.empty()) {
    const std::size_t count = std::min(n_ - column_, chunk.size());
    out.append(chunk.substr(0, count));
    chunk.remove_prefix(count);
    column_ += count;
    if (column_ == n_) {
      out += "\r\n";
      column_ = 0;
    }
  }
}

void LineSplitter::Finish(std::string& out) {
  // A piece that came out full was already ended in Feed.
  if (column_ > 0) out += "\r\n";
  column_ = 0;
}

std::string SplitIntoLines(std::string_view text, std::int32_t n) {
  LineSplitter splitter(n);
  std::string result;
  splitter.Feed(text, result);
  splitter.Finish(result);
  return result;
}

}  // namespace tarvisk
