// The conversion of one input stream into one output stream, in slices, so that memory stays the
// same whatever the input's size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "strings/cp1251.h"
#include "table/substitution_table.h"

namespace tarvisk::cli {

// One step of the work on a stream: Feed takes the next piece, Finish the end of the input.
class StreamStage {
 public:
  virtual ~StreamStage() = default;
  virtual void Feed(std::string_view piece, std::string& out) = 0;
  virtual void Finish(std::string& out) = 0;
};

// What happens to every input, in this order: UTF-8 in, split, decode or capitalise, wrap, UTF-8 out.
struct ConversionPlan {
  bool readUtf8 = false;  // the input is decoded from UTF-8 into Windows-1251 first
  SubstitutionTable table;
  int width = 0;
  std::optional<std::int32_t> splitLength;
  CapitalizeRule capitalize = CapitalizeRule::None;
  bool utf8 = false;
};

ConversionPlan MakePlan(const Settings& settings, SubstitutionTable table);

// What reading UTF-8 lost, as a message: "3 characters that Windows-1251 has no code for became
// '?' (U+4E2D, ...)", "2 bytes that are not UTF-8 were kept as they are"; empty when nothing.
std::string ReadingLossesText(const Utf8ReadingLosses& losses);

// Why a conversion stopped.
enum class StreamError { None, Read, Write };

// Reads `in` to its end and writes the converted bytes to `out`. The output of one input slice stays
// near a megabyte however long the table's entries are, and buffers are reused between slices. On
// failure errno holds the system's reason.
class StreamConverter {
 public:
  explicit StreamConverter(const ConversionPlan& plan);
  StreamError Run(std::FILE* in, std::FILE* out);
  // What reading the input as UTF-8 could not carry into Windows-1251 (nothing without readUtf8).
  const Utf8ReadingLosses& ReadingLosses() const;

 private:
  // Passes `piece` through every stage; the last stage's output goes to `result`.
  void Convert(std::string_view piece, bool finishing, std::string& result);

  const ConversionPlan& plan_;
  std::size_t sliceSize_;
  std::vector<std::unique_ptr<StreamStage>> stages_;
  std::vector<std::string> buffers_;  // buffers_[i] holds what stage i produced from the last piece
  const Utf8ReadingLosses* readingLosses_ = nullptr;  // kept by the UTF-8 reading stage
};

}  // namespace tarvisk::cli
