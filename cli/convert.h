// The conversion of one input stream into one output stream, in slices, so that memory stays the
// same whatever the input's size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "repair/stages.h"
#include "strings/cp1251.h"
#include "table/substitution_table.h"

namespace tarvisk::cli {

using tarvisk::StreamStage;

// What happens to every input, in this order: the repair plan (UTF-8 in), split, decode or capitalise,
// wrap, UTF-8 out.
struct ConversionPlan {
  LoadedPlan repair;  // takes the input into Windows-1251: --plan, or --from
  std::vector<LinePart> parts;  // else each stretch of lines by its own plan, when not empty
  SubstitutionTable table;
  int width = 0;
  std::optional<std::int32_t> splitLength;
  CapitalizeRule capitalize = CapitalizeRule::None;
  bool utf8 = false;
  unsigned jobs = 1;           // threads that may convert slices side by side
  std::size_t sliceBytes = 0;  // input bytes per slice; 0: the converter's own size (tests set it small)
};

// `repairTables` holds the table of each table step of the settings' repair plan.
ConversionPlan MakePlan(const Settings& settings, SubstitutionTable table,
                        std::vector<SubstitutionTable> repairTables = {});

// What reading UTF-8 lost, as a message: "3 characters that Windows-1251 has no code for became
// '?' (U+4E2D, ...)", "2 bytes that are not UTF-8 were kept as they are"; empty when nothing.
std::string ReadingLossesText(const Utf8ReadingLosses& losses);

// Converting threads when --jobs is not given: one per processor.
unsigned DefaultJobs();

// Why a conversion stopped. Shortened: a regular file ended before the size it had at the start
// (it shrank while read); the output is then the part read, whole and in order.
enum class StreamError { None, Read, Write, Shortened };

// A regular file read while it changed size. It is read as it was at the start: a file that grew
// gives the bytes it had then (`read` == `expected`), one that shrank the part still there.
struct InputChange {
  std::uint64_t sizeAtStart = 0;
  std::uint64_t sizeAtEnd = 0;
  std::uint64_t expected = 0;  // the bytes from the position it was read from to its end, at the start
  std::uint64_t read = 0;
};

// Reads `in` to its end and writes the converted bytes to `out`, in order. The input is read in
// slices and their results written in blocks of about half a megabyte, however long the table's
// entries are; buffers are reused, so memory stays within a few megabytes per thread. On failure
// errno holds the system's reason.
class StreamConverter {
 public:
  explicit StreamConverter(const ConversionPlan& plan);
  ~StreamConverter();
  // `head` is the input's start, read ahead elsewhere: converted first, then the rest from `in`.
  // `unreadFile`: nothing has been read through `in` yet (and `head` is empty), so a regular file
  // may be read in pieces by offset, from the stream's position on, which the run moves to what
  // it read. A regular file is read up to the size it had when the run began. `onThisThread`:
  // the calling thread does all the work, starting none (for many small files side by side).
  StreamError Run(std::FILE* in, std::FILE* out, std::string_view head = {}, bool unreadFile = false,
                  bool onThisThread = false);
  // What reading the input as UTF-8 could not carry into Windows-1251, over every decoding.
  Utf8ReadingLosses ReadingLosses() const;
  // Set when the last run's input was a regular file that changed size while it was read.
  const std::optional<InputChange>& Change() const { return change_; }
  // How many bytes the last run read from its stream (the head handed over not counted).
  std::uint64_t BytesRead() const { return bytesRead_; }

 private:
  struct Chain;
  struct Job;
  struct SliceResult;
  class Pipeline;

  // A new copy of the stages; `growth` is how many times its input their output may be at most.
  std::unique_ptr<Chain> MakeChain(std::size_t& growth) const;

  const ConversionPlan& plan_;
  std::size_t sliceBytes_;  // input bytes read at once
  std::size_t pieceBytes_;  // input bytes converted at once, so one piece's output stays bounded
  bool sideBySide_;         // whether slices may be converted on several threads
  std::unique_ptr<Chain> chain_;  // the stages of the first thread (the only one when in order)
  std::vector<Utf8ReadingLosses> readingLosses_;  // one per UTF-8 reading stage, gathered in input order
  std::optional<InputChange> change_;
  std::uint64_t bytesRead_ = 0;
};

}  // namespace tarvisk::cli
