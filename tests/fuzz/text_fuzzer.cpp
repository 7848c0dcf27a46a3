// Feeds arbitrary bytes to the line split and the capitalisers: fed in chunks of any size they give
// exactly what they give on the whole text, and the split keeps every byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/capitalize.h"
#include "text/line_split.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The first byte chooses a chunk size and a line length; the rest is the text.
template <typename Streamer>
std::string InChunks(Streamer& streamer, std::string_view text, std::size_t chunk) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); at += chunk) streamer.Feed(text.substr(at, chunk), out);
  return out;
}

void CheckSplit(std::string_view text, std::size_t chunk, std::int32_t length) {
  const std::string whole = tarvisk::SplitIntoLines(text, length);
  tarvisk::LineSplitter splitter(length);
  std::string streamed = InChunks(splitter, text, chunk);
  splitter.Finish(streamed);
  Check(streamed == whole);
  // Every byte kept in order, each piece of `length` (the last one shorter) ended with CR LF.
  std::string expected;
  for (std::size_t at = 0; at < text.size(); at += static_cast<std::size_t>(length)) {
    expected.append(text.substr(at, static_cast<std::size_t>(length))).append("\r\n");
  }
  Check(whole == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = data[0] % 13 + 1;
  const auto length = static_cast<std::int32_t>(data[0] % 7 + 1);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  CheckSplit(text, chunk, length);
  tarvisk::PeriodCapitalizer period;
  Check(InChunks(period, text, chunk) == tarvisk::CapitalizeAfterPeriod(text));
  tarvisk::SpaceCapitalizer space;
  Check(InChunks(space, text, chunk) == tarvisk::CapitalizeAfterSpace(text));
  return 0;
}
