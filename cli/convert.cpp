#include "cli/convert.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <atomic>
#include <cerrno>
#include <thread>

#include "cli/slice_queue.h"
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

// A character cut by the end of a piece is completed by the next one.
class Utf8ReadStage final : public StreamStage {
 public:
  void Feed(std::string_view piece, std::string& out) override { reader_.Feed(piece, out); }
  void Finish(std::string& out) override { reader_.Finish(out); }
  const Utf8ReadingLosses& Losses() const { return reader_.Losses(); }

 private:
  Utf8ToCp1251Reader reader_;
};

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
  plan.readUtf8 = settings.from == TextEncoding::Utf8;
  return plan;
}

std::string ReadingLossesText(const Utf8ReadingLosses& losses) {
  std::string text;
  if (losses.unmappable != 0) {
    text = std::to_string(losses.unmappable) +
           (losses.unmappable == 1 ? " character that Windows-1251 has no code for became '?' ("
                                   : " characters that Windows-1251 has no code for became '?' (");
    for (std::size_t i = 0; i < losses.unmappableExamples.size(); ++i) {
      std::array<char, 16> code{};
      std::snprintf(code.data(), code.size(), "U+%04X", static_cast<unsigned>(losses.unmappableExamples[i]));
      text += (i == 0 ? "" : ", ") + std::string(code.data());
    }
    text += losses.unmappableExamples.size() == Utf8ReadingLosses::kLossExamples ? ", ...)" : ")";
  }
  if (losses.invalid != 0) {
    if (!text.empty()) text += "; ";
    text += std::to_string(losses.invalid) +
            (losses.invalid == 1 ? " byte that is not UTF-8 was kept as it is" : " bytes that are not UTF-8 were kept as they are");
  }
  return text;
}

StreamConverter::StreamConverter(const ConversionPlan& plan) : plan_(plan) {
  std::size_t growth = 1;  // reading UTF-8 never makes more bytes than it reads
  if (plan.readUtf8) {
    auto stage = std::make_unique<Utf8ReadStage>();
    readingLosses_ = &stage->Losses();
    stages_.push_back(std::move(stage));
  }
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
}

const Utf8ReadingLosses& StreamConverter::ReadingLosses() const {
  static const Utf8ReadingLosses kNone;
  return readingLosses_ != nullptr ? *readingLosses_ : kNone;
}

void StreamConverter::Convert(std::string_view piece, bool finishing, std::string& result) {
  for (std::size_t i = 0; i < stages_.size(); ++i) {
    std::string& target = i + 1 == stages_.size() ? result : buffers_[i];
    target.clear();
    stages_[i]->Feed(piece, target);
    if (finishing) stages_[i]->Finish(target);
    piece = target;
  }
}

// Reading, converting and writing run side by side on three threads, so that the copies to and from
// the system overlap the conversion. At most a few slices are in flight, whatever the input's size.
StreamError StreamConverter::Run(std::FILE* in, std::FILE* out) {
  SliceQueue readSlices(2);
  SliceQueue writeSlices(2);
  BufferPool inputBuffers;
  BufferPool outputBuffers;
  int readError = 0;  // errno of a failed read; set by the reader, read after it has ended
  int writeError = 0;
  std::atomic<bool> writeFailed = false;

  std::thread reader([&] {
    for (;;) {
      std::string slice = inputBuffers.Take();
      slice.resize(sliceSize_);
      const std::size_t count = std::fread(slice.data(), 1, sliceSize_, in);
      if (count == 0) break;
      slice.resize(count);
      if (!readSlices.Push(slice)) break;
    }
    if (std::ferror(in)) readError = errno != 0 ? errno : EIO;
    readSlices.Close();
  });
  std::thread writer([&] {
    while (std::optional<std::string> slice = writeSlices.Pop()) {
      if (!writeFailed && std::fwrite(slice->data(), 1, slice->size(), out) != slice->size()) {
        writeError = errno != 0 ? errno : EIO;
        writeFailed = true;
        readSlices.Close();  // stops the reader; the rest of the input is not needed
      }
      outputBuffers.Give(std::move(*slice));
    }
  });

  while (std::optional<std::string> slice = readSlices.Pop()) {
    if (writeFailed) break;
    std::string result = outputBuffers.Take();
    Convert(*slice, false, result);
    writeSlices.Push(result);
    inputBuffers.Give(std::move(*slice));
  }
  readSlices.Close();
  reader.join();
  if (readError == 0 && !writeFailed) {
    std::string result = outputBuffers.Take();
    Convert({}, true, result);
    writeSlices.Push(result);
  }
  writeSlices.Close();
  writer.join();

  if (readError != 0) {
    errno = readError;
    return StreamError::Read;
  }
  if (writeFailed) {
    errno = writeError;
    return StreamError::Write;
  }
  return std::fflush(out) == 0 ? StreamError::None : StreamError::Write;
}

}  // namespace tarvisk::cli
