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
#include "table/substitution_table.h"

namespace tarvisk::cli {

// One step of the work on a stream: Feed takes the next piece, Finish the end of the input.
class StreamStage {
 public:
  virtual ~StreamStage() = default;
  virtual void Feed(std::string_view piece, std::string& out) = 0;
  virtual void Finish(std::string& out) = 0;
};

// What happens to every input, in this order: split, decode or capitalise, wrap, UTF-8.
struct ConversionPlan {
  SubstitutionTable table;
  int width = 0;
  std::optional<std::int32_t> splitLength;
  CapitalizeRule capitalize = CapitalizeRule::None;
  bool utf8 = false;
};

ConversionPlan MakePlan(const Settings& settings, SubstitutionTable table);

// Why a conversion stopped.
enum class StreamError { None, Read, Write };

// Reads `in` to its end, after `head` (its start, read ahead elsewhere), and writes the converted bytes
// to `out`. The output of one input slice stays
// near a megabyte however long the table's entries are, and buffers are reused between slices. On
// failure errno holds the system's reason.
class StreamConverter {
 public:
  explicit StreamConverter(const ConversionPlan& plan);
  StreamError Run(std::FILE* in, std::FILE* out, std::string_view head = {});

 private:
  // Passes `piece` through every stage; the last stage's output goes to `result`.
  void Convert(std::string_view piece, bool finishing, std::string& result);

  const ConversionPlan& plan_;
  std::size_t sliceSize_;
  std::vector<std::unique_ptr<StreamStage>> stages_;
  std::vector<std::string> buffers_;  // buffers_[i] holds what stage i produced from the last piece
};

}  // namespace tarvisk::cli
