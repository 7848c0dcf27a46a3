#include "cli/convert.h"

#include <algorithm>

#include "strings/cp1251.h"
#include "table/decode.h"
#include "text/capitalize.h"
#include "text/line_split.h"

namespace tarvisk::cli {
namespace {

constexpr std::size_t kSliceOutputBytes = 1 << 20;

// A CR LF after every piece of `length` bytes at most doubles the bytes, or triples them for 1.
std::size_t LineBreakGrowth(std::int64_t length) { return length == 1 ? 3 : 2; }

std::size_t LongestEntry(const SubstitutionTable& table) {
  std::size_t longest = 1;
  for (const std::string& entry : table.entries) longest = std::max(longest, entry.size());
  return longest;
}

class DecodeStage final : public StreamStage {
 public:
  DecodeStage(const SubstitutionTable& table, int width) : decoder_(table, width) {}
  void Feed(std::string_view piece, std::string& out) override { decoder_.Feed(piece, out); }
  void Finish(std::string& out) override { decoder_.Finish(out); }

 private:
  StreamDecoder decoder_;
};

class SplitStage final : public StreamStage {
 public:
  explicit SplitStage(std::int32_t length) : splitter_(length) {}
  void Feed(std::string_view piece, std::string& out) override { splitter_.Feed(piece, out); }
  void Finish(std::string& out) override { splitter_.Finish(out); }

 private:
  LineSplitter splitter_;
};

template <typename Capitalizer>
class CapitalizeStage final : public StreamStage {
 public:
  void Feed(std::string_view piece, std::string& out) override { capitalizer_.Feed(piece, out); }
  void Finish(std::string&) override {}

 private:
  Capitalizer capitalizer_;
};

std::unique_ptr<StreamStage> MakeCapitalizeStage(CapitalizeRule rule) {
  if (rule == CapitalizeRule::AfterPeriod) return std::make_unique<CapitalizeStage<PeriodCapitalizer>>();
  return std::make_unique<CapitalizeStage<SpaceCapitalizer>>();
}

// Windows-1251 to UTF-8 is a byte-by-byte mapping, so pieces convert on their own.
class Utf8Stage final : public StreamStage {
 public:
  void Feed(std::string_view piece, std::string& out) override { out += Cp1251ToUtf8(piece); }
  void Finish(std::string&) override {}
};

}  // namespace

ConversionPlan MakePlan(const Settings& settings, SubstitutionTable table) {
  ConversionPlan plan;
  plan.table = std::move(table);
  plan.width = settings.width.value_or(0);
  plan.splitLength = settings.splitLength;
  plan.capitalize = settings.capitalize;
  plan.utf8 = settings.utf8;
  return plan;
}

StreamConverter::StreamConverter(const ConversionPlan& plan) : plan_(plan) {
  std::size_t growth = 1;
  if (plan.splitLength) {
    stages_.push_back(std::make_unique<SplitStage>(*plan.splitLength));
    growth *= LineBreakGrowth(*plan.splitLength);
  }
  if (plan.capitalize != CapitalizeRule::None) {
    stages_.push_back(MakeCapitalizeStage(plan.capitalize));
  } else {
    stages_.push_back(std::make_unique<DecodeStage>(plan.table, plan.width));
    growth *= LongestEntry(plan.table);
    if (plan.width > 0) growth *= LineBreakGrowth(plan.width);
  }
  if (plan.utf8) {
    stages_.push_back(std::make_unique<Utf8Stage>());
    growth *= 3;  // the longest UTF-8 form of a Windows-1251 character
  }
  sliceSize_ = std::max<std::size_t>(1, kSliceOutputBytes / growth);
  buffers_.resize(stages_.size());
  input_.resize(sliceSize_);
}

bool StreamConverter::Pass(std::string_view piece, bool finishing, std::FILE* out) {
  for (std::size_t i = 0; i < stages_.size(); ++i) {
    buffers_[i].clear();
    stages_[i]->Feed(piece, buffers_[i]);
    if (finishing) stages_[i]->Finish(buffers_[i]);
    piece = buffers_[i];
  }
  return std::fwrite(piece.data(), 1, piece.size(), out) == piece.size();
}

StreamError StreamConverter::Run(std::FILE* in, std::FILE* out) {
  for (;;) {
    const std::size_t count = std::fread(input_.data(), 1, sliceSize_, in);
    if (count == 0) break;
    if (!Pass(std::string_view(input_.data(), count), false, out)) return StreamError::Write;
  }
  if (std::ferror(in)) return StreamError::Read;
  if (!Pass({}, true, out)) return StreamError::Write;
  return std::fflush(out) == 0 ? StreamError::None : StreamError::Write;
}

}  // namespace tarvisk::cli
