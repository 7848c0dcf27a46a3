#include "cli/convert.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "cli/positional_read.h"
#include "cli/slice_queue.h"
#include "strings/cp1251.h"
#include "table/decode.h"
#include "text/capitalize.h"
#include "text/line_split.h"

namespace tarvisk::cli {
namespace {

// A slice is read at once; the output is handed on in blocks of about this size, once a block has
// it. No piece of the input converted at once makes more than half of it, so that a block never
// grows past one and a half times the size.
constexpr std::size_t kSliceBytes = 1 << 19;
constexpr std::size_t kBlockBytes = 1 << 19;
// Blocks of one slice waiting for the writer: a thread ahead of the writer waits once it has these.
constexpr std::size_t kBlocksPerSlice = 2;

// A CR LF after every piece of `length` bytes at most doubles the bytes, or triples them for 1.
std::size_t LineBreakGrowth(std::int64_t length) { return length == 1 ? 3 : 2; }

std::size_t LongestEntry(const SubstitutionTable& table) {
  std::size_t longest = 1;
  for (const std::string& entry : table.entries) longest = std::max(longest, entry.size());
  return longest;
}

// Windows-1251 to UTF-8 as a table: every byte its character's UTF-8 form.
SubstitutionTable Utf8Table() {
  SubstitutionTable table;
  for (int code = 0; code < kTableSize; ++code) {
    table.entries[code] = Cp1251ToUtf8(std::string(1, static_cast<char>(code)));
  }
  return table;
}

// Decoding followed by UTF-8 is one table whose entries are already in UTF-8.
SubstitutionTable WithUtf8Entries(const SubstitutionTable& table) {
  SubstitutionTable result;
  for (int code = 0; code < kTableSize; ++code) result.entries[code] = Cp1251ToUtf8(table.entries[code]);
  return result;
}

class DecodeStage final : public StreamStage {
 public:
  DecodeStage(const SubstitutionTable& table, int width) : decoder_(table, width), width_(width) {}
  void Feed(std::string_view piece, std::string& out) override { decoder_.Feed(piece, out); }
  void Finish(std::string& out) override { decoder_.Finish(out); }
  bool Stateless() const override { return width_ <= 0; }
  bool Resumable() const override { return true; }
  std::uint64_t StateAfter(std::string_view piece, std::uint64_t before) const override {
    if (width_ <= 0) return 0;
    return (before + decoder_.DecodedSize(piece)) % static_cast<std::uint64_t>(width_);
  }
  void Resume(std::uint64_t state) override { decoder_.SetColumn(static_cast<std::size_t>(state)); }

 private:
  StreamDecoder decoder_;
  int width_;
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
  bool Resumable() const override { return true; }
  // 0, the state at the start, is "capitalise the next letter".
  std::uint64_t StateAfter(std::string_view piece, std::uint64_t before) const override {
    return Capitalizer::StateAfter(piece, before == 0) ? 0 : 1;
  }
  void Resume(std::uint64_t state) override { capitalizer_.SetState(state == 0); }

 private:
  Capitalizer capitalizer_;
};

std::unique_ptr<StreamStage> MakeCapitalizeStage(CapitalizeRule rule) {
  if (rule == CapitalizeRule::AfterPeriod) return std::make_unique<CapitalizeStage<PeriodCapitalizer>>();
  return std::make_unique<CapitalizeStage<SpaceCapitalizer>>();
}

// Puts the byte-order mark the input began with back before the UTF-8 result, once the plan's first
// UTF-8 reading has seen whether there was one.
class ByteOrderMarkStage final : public StreamStage {
 public:
  explicit ByteOrderMarkStage(const StreamStage& reading) : reading_(reading) {}
  void Feed(std::string_view piece, std::string& out) override {
    WriteMark(out);
    out.append(piece);
  }
  void Finish(std::string& out) override { WriteMark(out); }

 private:
  void WriteMark(std::string& out) {
    const std::optional<bool> mark = reading_.LeadingByteOrderMark();
    if (written_ || !mark) return;
    if (*mark) out.append("\xEF\xBB\xBF");
    written_ = true;
  }
  const StreamStage& reading_;
  bool written_ = false;
};

// Windows-1251 to UTF-8 is a byte-by-byte mapping, so pieces convert on their own.
class Utf8Stage final : public StreamStage {
 public:
  Utf8Stage() : decoder_(Utf8Table(), 0) {}
  void Feed(std::string_view piece, std::string& out) override { decoder_.Feed(piece, out); }
  void Finish(std::string&) override {}
  bool Stateless() const override { return true; }

 private:
  StreamDecoder decoder_;
};

// The stages in their order, and how many times its input the output may grow at most.
std::vector<std::unique_ptr<StreamStage>> MakeStages(const ConversionPlan& plan, std::size_t& growth) {
  std::vector<std::unique_ptr<StreamStage>> stages = PlanStages(plan.repair.plan, plan.repair.tables);
  growth = 1;  // reading UTF-8 never makes more bytes than it reads
  for (const SubstitutionTable& table : plan.repair.tables) growth *= LongestEntry(table);
  if (plan.splitLength) {
    stages.push_back(std::make_unique<SplitStage>(*plan.splitLength));
    growth *= LineBreakGrowth(*plan.splitLength);
  }
  bool utf8Done = false;
  if (plan.capitalize != CapitalizeRule::None) {
    stages.push_back(MakeCapitalizeStage(plan.capitalize));
  } else if (plan.utf8 && plan.width <= 0) {
    const SubstitutionTable table = WithUtf8Entries(plan.table);
    stages.push_back(std::make_unique<DecodeStage>(table, 0));
    growth *= LongestEntry(table);
    utf8Done = true;
  } else {
    stages.push_back(std::make_unique<DecodeStage>(plan.table, plan.width));
    growth *= LongestEntry(plan.table);
    if (plan.width > 0) growth *= LineBreakGrowth(plan.width);
  }
  if (plan.utf8 && !utf8Done) {
    stages.push_back(std::make_unique<Utf8Stage>());
    growth *= 3;  // the longest UTF-8 form of a Windows-1251 character
  }
  if (plan.utf8 && ReadsUtf8First(plan.repair.plan)) {
    stages.push_back(std::make_unique<ByteOrderMarkStage>(*stages.front()));
  }
  return stages;
}

bool CanRunSideBySide(const std::vector<std::unique_ptr<StreamStage>>& stages) {
  if (stages.empty() || !stages.front()->Resumable()) return false;
  return std::all_of(stages.begin() + 1, stages.end(), [](const auto& stage) { return stage->Stateless(); });
}

}  // namespace

ConversionPlan MakePlan(const Settings& settings, SubstitutionTable table,
                        std::vector<SubstitutionTable> repairTables) {
  ConversionPlan plan;
  plan.repair.plan = RepairPlanOf(settings);
  plan.repair.tables = std::move(repairTables);
  plan.table = std::move(table);
  plan.width = settings.width.value_or(0);
  plan.splitLength = settings.splitLength;
  plan.capitalize = settings.capitalize;
  plan.utf8 = settings.utf8;
  plan.jobs = settings.jobs ? static_cast<unsigned>(*settings.jobs) : DefaultJobs();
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
    text += std::to_string(losses.invalid) + (losses.invalid == 1 ? " byte that is not UTF-8 was kept as it is"
                                                                  : " bytes that are not UTF-8 were kept as they are");
  }
  return text;
}

unsigned DefaultJobs() { return std::max(1u, std::thread::hardware_concurrency()); }

// One thread's own copy of the stages, with the buffers between them.
struct StreamConverter::Chain {
  std::vector<std::unique_ptr<StreamStage>> stages;
  std::vector<std::string> buffers;  // buffers[i] holds what stage i produced from the last piece

  // Passes `piece` through every stage; the last stage's output is appended to `result`.
  void Convert(std::string_view piece, bool finishing, std::string& result) {
    for (std::size_t i = 0; i < stages.size(); ++i) {
      const bool last = i + 1 == stages.size();
      std::string& target = last ? result : buffers[i];
      if (!last) target.clear();
      stages[i]->Feed(piece, target);
      if (finishing) stages[i]->Finish(target);
      piece = target;
    }
  }
};

std::unique_ptr<StreamConverter::Chain> StreamConverter::MakeChain(std::size_t& growth) const {
  auto chain = std::make_unique<Chain>();
  chain->stages = MakeStages(plan_, growth);
  chain->buffers.resize(chain->stages.size());
  return chain;
}

StreamConverter::StreamConverter(const ConversionPlan& plan) : plan_(plan) {
  std::size_t growth = 1;
  chain_ = MakeChain(growth);
  sliceBytes_ = plan.sliceBytes != 0 ? plan.sliceBytes : kSliceBytes;
  pieceBytes_ = std::clamp<std::size_t>(kBlockBytes / 2 / growth, 1, sliceBytes_);
  sideBySide_ = plan.jobs > 1 && CanRunSideBySide(chain_->stages);
  // Reading UTF-8 keeps state, so it runs on the first thread's stages alone.
  for (const auto& stage : chain_->stages) {
    if (const Utf8ReadingLosses* losses = stage->Losses()) readingLosses_.push_back(losses);
  }
}

Utf8ReadingLosses StreamConverter::ReadingLosses() const {
  Utf8ReadingLosses all;
  for (const Utf8ReadingLosses* losses : readingLosses_) AddLosses(all, *losses);
  return all;
}

StreamConverter::~StreamConverter() = default;

namespace {

// The first stage's state where a slice starts, passed on by the thread that converts the slice
// before it: set once, as soon as that thread has the slice's bytes, and waited for by the next.
class StateHandOff {
 public:
  void Set(std::uint64_t state) {
    std::lock_guard lock(mutex_);
    state_ = state;
    set_.notify_all();
  }
  std::uint64_t Wait() {
    std::unique_lock lock(mutex_);
    set_.wait(lock, [&] { return state_.has_value(); });
    return *state_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable set_;
  std::optional<std::uint64_t> state_;
};

}  // namespace

// A slice of the input on its way, and the queue its output blocks go to, which the writer empties
// in the slices' order. Converted side by side, it also carries the hand-offs of the first stage's
// state at its start and at its end.
struct StreamConverter::Job {
  std::string input;
  std::optional<std::uint64_t> offset;  // where the converting thread reads `input` itself
  bool finishing = false;  // the end of the input: no bytes, the stages finish
  std::shared_ptr<SliceQueue> blocks;
  std::shared_ptr<StateHandOff> start;
  std::shared_ptr<StateHandOff> end;
};

// One thread reads slices, one or more convert them, one writes the results in order. At most a
// few slices per converting thread are in flight, whatever the input's size; extra converting
// threads start only once the input has that many slices.
class StreamConverter::Pipeline {
 public:
  Pipeline(StreamConverter& converter, std::FILE* in, std::FILE* out, std::string_view head, bool unreadFile)
      : converter_(converter), in_(in), out_(out), head_(head),
        threads_(converter.sideBySide_ ? converter.plan_.jobs : 1), work_(threads_), order_(threads_ + 1),
        byOffset_(converter.sideBySide_ && unreadFile && head.empty() && CanReadAt(in)) {
    nextStart_->Set(0);
  }

  StreamError Run() {
    std::thread reader([&] { Read(); });
    std::thread writer([&] { Write(); });
    Convert(*converter_.chain_);
    reader.join();
    for (std::thread& helper : helpers_) helper.join();
    writer.join();
    if (readError_ != 0) {
      errno = readError_.load();
      return StreamError::Read;
    }
    if (writeFailed_) {
      errno = writeError_;
      return StreamError::Write;
    }
    return std::fflush(out_) == 0 ? StreamError::None : StreamError::Write;
  }

 private:
  void Read() {
    if (byOffset_) {
      HandOffsets();
    } else {
      ReadSlices();
    }
    if (readError_ == 0 && !writeFailed_) {
      Job end;
      end.finishing = true;
      Hand(end);
    }
    work_.Close();
    order_.Close();
  }

  // A regular file: each converting thread reads its own slices, so that the copies from the
  // system run side by side too. Slices are handed out until one comes back
  // short; the few handed out beyond the end are empty.
  void HandOffsets() {
    for (std::size_t index = 0; !atEnd_ && !writeFailed_ && readError_ == 0; ++index) {
      Job job;
      job.offset = static_cast<std::uint64_t>(index) * converter_.sliceBytes_;
      if (!Hand(job)) break;
      if (index + 1 < threads_ && index == helpers_.size()) StartHelper();
    }
  }

  // The start read ahead elsewhere, then the rest from the stream.
  void ReadSlices() {
    std::size_t index = 0;
    for (std::size_t at = 0; at < head_.size() && !writeFailed_; at += converter_.sliceBytes_, ++index) {
      Job job;
      job.input = inputBuffers_.Take();
      job.input.assign(head_.substr(at, converter_.sliceBytes_));
      if (!Hand(job)) return;
      if (index + 1 < threads_ && index == helpers_.size()) StartHelper();
    }
    for (; !writeFailed_; ++index) {
      Job job;
      job.input = inputBuffers_.Take();
      job.input.resize(converter_.sliceBytes_);
      const std::size_t count = std::fread(job.input.data(), 1, job.input.size(), in_);
      if (count == 0) break;
      job.input.resize(count);
      if (!Hand(job)) break;
      if (index + 1 < threads_ && index == helpers_.size()) StartHelper();
    }
    if (std::ferror(in_)) readError_ = errno != 0 ? errno : EIO;
  }

  // The converting thread's own read of a slice handed out by offset.
  // The thread's own buffer, lent to the job: it stays in this processor's cache.
  void ReadAtOffset(Job& job, std::string& buffer) {
    buffer.resize(converter_.sliceBytes_);
    std::size_t got = 0;
    if (!ReadAt(in_, *job.offset, buffer.data(), buffer.size(), got)) {
      int expected = 0;
      readError_.compare_exchange_strong(expected, errno != 0 ? errno : EIO);
    }
    buffer.resize(got);
    if (got < converter_.sliceBytes_) atEnd_ = true;
    job.input.swap(buffer);
  }

  bool Hand(Job& job) {
    job.blocks = std::make_shared<SliceQueue>(kBlocksPerSlice);
    if (converter_.sideBySide_) {
      job.start = nextStart_;
      job.end = std::make_shared<StateHandOff>();
      nextStart_ = job.end;
    }
    std::shared_ptr<SliceQueue> blocks = job.blocks;
    return order_.Push(blocks) && work_.Push(job);
  }

  void StartHelper() {
    helpers_.emplace_back([this] {
      std::size_t growth = 1;
      const std::unique_ptr<Chain> chain = converter_.MakeChain(growth);
      Convert(*chain);
    });
  }

  void Convert(Chain& chain) {
    std::string ownInput;
    while (std::optional<Job> job = work_.Pop()) {
      if (job->offset) ReadAtOffset(*job, ownInput);
      if (converter_.sideBySide_) {
        StreamStage& first = *chain.stages.front();
        const std::uint64_t state = job->start->Wait();
        job->end->Set(first.StateAfter(job->input, state));
        first.Resume(state);
      }
      std::string block = EmptyBlock();
      const std::string_view input = job->input;
      for (std::size_t at = 0; at < input.size() && !writeFailed_; at += converter_.pieceBytes_) {
        chain.Convert(input.substr(at, converter_.pieceBytes_), false, block);
        if (block.size() >= kBlockBytes) {
          job->blocks->Push(block);
          block = EmptyBlock();
        }
      }
      if (job->finishing) chain.Convert({}, true, block);
      job->blocks->Push(block);
      job->blocks->Close();
      if (job->offset) {
        ownInput.swap(job->input);
      } else {
        inputBuffers_.Give(std::move(job->input));
      }
    }
  }

  std::string EmptyBlock() {
    std::string block = outputBuffers_.Take();
    block.clear();
    block.reserve(kBlockBytes + kBlockBytes / 2);  // the most a block holds: it never grows again
    return block;
  }

  void Write() {
    while (std::optional<std::shared_ptr<SliceQueue>> blocks = order_.Pop()) {
      while (std::optional<std::string> block = (*blocks)->Pop()) {
        if (!writeFailed_ && std::fwrite(block->data(), 1, block->size(), out_) != block->size()) {
          writeError_ = errno != 0 ? errno : EIO;
          writeFailed_ = true;  // stops the reader; the rest of the input is not needed
        }
        outputBuffers_.Give(std::move(*block));
      }
    }
  }

  StreamConverter& converter_;
  std::FILE* in_;
  std::FILE* out_;
  std::string_view head_;
  unsigned threads_;
  BoundedQueue<Job> work_;
  BoundedQueue<std::shared_ptr<SliceQueue>> order_;
  BufferPool inputBuffers_;
  BufferPool outputBuffers_;
  std::vector<std::thread> helpers_;  // converting threads besides the calling one; the reader starts them
  bool byOffset_;
  std::shared_ptr<StateHandOff> nextStart_ = std::make_shared<StateHandOff>();  // the reader's
  std::atomic<bool> atEnd_ = false;  // a slice read by offset came back short
  std::atomic<int> readError_ = 0;   // errno of the first failed read
  int writeError_ = 0;
  std::atomic<bool> writeFailed_ = false;
};

StreamError StreamConverter::Run(std::FILE* in, std::FILE* out, std::string_view head, bool unreadFile) {
  return Pipeline(*this, in, out, head, unreadFile).Run();
}

}  // namespace tarvisk::cli
