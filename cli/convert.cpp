#include "cli/convert.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <mutex>
#include <system_error>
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
// UTF-8 reading has seen whether there was one. Side by side, only the reading that was given the
// input's start says it saw a mark (the others say it saw none), so the mark is written once, before
// the first slice's output: the stage needs no state handed across.
class ByteOrderMarkStage final : public StreamStage {
 public:
  explicit ByteOrderMarkStage(const StreamStage& reading) : reading_(reading) {}
  bool Stateless() const override { return true; }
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
  std::vector<std::unique_ptr<StreamStage>> stages;
  growth = 1;  // reading UTF-8 never makes more bytes than it reads
  if (plan.parts.empty()) {
    stages = PlanStages(plan.repair.plan, plan.repair.tables);
    for (const SubstitutionTable& table : plan.repair.tables) growth *= LongestEntry(table);
  } else {
    stages.push_back(PartsStage(plan.parts));
    for (const LinePart& part : plan.parts) {
      std::size_t partGrowth = 1;
      for (const SubstitutionTable& table : part.plan.tables) partGrowth *= LongestEntry(table);
      growth = std::max(growth, partGrowth);
    }
  }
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
  const RepairPlan& first = plan.parts.empty() ? plan.repair.plan : plan.parts.front().plan.plan;
  if (plan.utf8 && ReadsUtf8First(first)) {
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
  plan.parts = settings.parts;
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

unsigned DefaultJobs() { return UsableProcessors(); }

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

  // What the UTF-8 reading stages lost since the last call, in their order.
  std::vector<Utf8ReadingLosses> TakeLosses() {
    std::vector<Utf8ReadingLosses> losses;
    for (const auto& stage : stages) {
      if (std::optional<Utf8ReadingLosses> lost = stage->TakeLosses()) losses.push_back(std::move(*lost));
    }
    return losses;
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
  for (const auto& stage : chain_->stages) {
    if (stage->Losses() != nullptr) readingLosses_.emplace_back();
  }
}

Utf8ReadingLosses StreamConverter::ReadingLosses() const {
  Utf8ReadingLosses all;
  for (const Utf8ReadingLosses& losses : readingLosses_) AddLosses(all, losses);
  return all;
}

StreamConverter::~StreamConverter() = default;

namespace {

// Where a slice starts, passed on by the thread that converts the slice before it: the first
// stage's state there, and whether the input ended before it (a slice before came back short or
// failed, so this one and all after it convert nothing). Set once, as soon as that thread has
// the slice's bytes, and waited for by the next.
class StateHandOff {
 public:
  struct At {
    std::uint64_t state = 0;
    bool ended = false;
  };
  void Set(At at) {
    std::lock_guard lock(mutex_);
    at_ = at;
    set_.notify_all();
  }
  At Wait() {
    std::unique_lock lock(mutex_);
    set_.wait(lock, [&] { return at_.has_value(); });
    return *at_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable set_;
  std::optional<At> at_;
};

// A regular file is read as it was when the run began: from the stream's position to the size it
// had then.
struct Extent {
  bool regular = false;
  std::uint64_t start = 0;
  std::uint64_t size = 0;
  std::uint64_t Expected() const { return size > start ? size - start : 0; }
};

// A file the system gives no size for (those of /proc say 0 whatever they hold) is read as a
// stream, to its end.
Extent ExtentOf(std::FILE* in) {
  Extent extent;
  if (!CanReadAt(in)) return extent;
  const std::optional<std::uint64_t> position = StreamPosition(in);
  const std::optional<std::uint64_t> size = FileSize(in);
  if (!position || !size || *size == 0) return extent;
  return Extent{true, *position, *size};
}

}  // namespace

// What converting a slice gave, which the writer takes in the slices' order: the output blocks and
// what reading UTF-8 lost in it.
struct StreamConverter::SliceResult {
  SliceQueue blocks{kBlocksPerSlice};
  std::vector<Utf8ReadingLosses> losses;  // set before `blocks` closes
};

// A slice of the input on its way. Converted side by side or read by offset, it also carries the
// hand-offs at its start and at its end.
struct StreamConverter::Job {
  std::string input;
  std::optional<std::uint64_t> offset;  // where the converting thread reads `input` itself...
  std::size_t length = 0;               // ...and how many bytes the file had there at the start
  bool finishing = false;  // the end of the input: no bytes, the stages finish
  std::shared_ptr<SliceResult> result;
  std::shared_ptr<StateHandOff> start;
  std::shared_ptr<StateHandOff> end;
};

// One thread reads slices, one or more convert them, one writes the results in order. At most a
// few slices per converting thread are in flight, whatever the input's size; extra converting
// threads start only once the input has that many slices. On this thread alone, one loop does
// all three in turn.
class StreamConverter::Pipeline {
 public:
  Pipeline(StreamConverter& converter, std::FILE* in, std::FILE* out, std::string_view head, bool unreadFile,
           bool onThisThread)
      : converter_(converter), in_(in), out_(out), head_(head), extent_(ExtentOf(in)),
        byOffset_(unreadFile && head.empty() && extent_.regular && (converter.sideBySide_ || onThisThread)),
        threads_(Threads(onThisThread)), work_(threads_), order_(threads_ + 1),
        onThisThread_(onThisThread), handOffs_(converter.sideBySide_ || byOffset_) {
    nextStart_->Set({});
  }

  StreamError Run() {
    EnlargePipeBuffer(in_);
    EnlargePipeBuffer(out_);
    if (std::fflush(out_) != 0) return StreamError::Write;  // what went before, ahead of the blocks
    if (onThisThread_ || !RunOnThreads()) RunHere();
    NoteChange();
    converter_.bytesRead_ = bytesRead_;
    if (byOffset_) SetStreamPosition(in_, extent_.start + bytesRead_);
    if (readError_ != 0) {
      errno = readError_.load();
      return StreamError::Read;
    }
    if (writeFailed_) {
      errno = writeError_;
      return StreamError::Write;
    }
    if (std::fflush(out_) != 0) return StreamError::Write;
    const bool shortened = converter_.change_ && bytesRead_ < extent_.Expected();
    return shortened ? StreamError::Shortened : StreamError::None;
  }

 private:
  // Converting threads: as many as asked for where the stages allow, but no more than there are
  // processors to run them (more only take turns on the same ones, and slow everyone) or slices
  // in the input.
  unsigned Threads(bool onThisThread) const {
    if (onThisThread || !converter_.sideBySide_) return 1;
    const unsigned asked = std::min(converter_.plan_.jobs, UsableProcessors());
    if (!byOffset_) return asked;
    const std::uint64_t slices = (extent_.Expected() + converter_.sliceBytes_ - 1) / converter_.sliceBytes_;
    return static_cast<unsigned>(std::clamp<std::uint64_t>(slices, 1, asked));
  }

  // A regular file whose size at the end is not what it was at the start. One that keeps its size
  // but gives fewer bytes is a file whose size is not its length (those of /sys say 4096): it has
  // given all it has.
  void NoteChange() {
    converter_.change_.reset();
    if (!extent_.regular) return;
    const std::uint64_t sizeNow = FileSize(in_).value_or(0);
    if (sizeNow == extent_.size) return;
    converter_.change_ = InputChange{extent_.size, sizeNow, extent_.Expected(), bytesRead_};
  }

  // --- where the slices come from --------------------------------------------------------------

  // The next slice, or false at the end of the input. By offset the converting thread reads it;
  // otherwise the head read ahead elsewhere comes first, then the stream, up to the size a regular
  // file had at the start.
  bool NextSlice(Job& job) {
    if (writeFailed_ || readError_ != 0) return false;
    const std::size_t slice = converter_.sliceBytes_;
    if (byOffset_) {
      const std::uint64_t at = sliceIndex_ * slice;
      if (atEnd_ || at >= extent_.Expected()) return false;
      ++sliceIndex_;
      job.offset = extent_.start + at;
      job.length = static_cast<std::size_t>(std::min<std::uint64_t>(slice, extent_.Expected() - at));
      return true;
    }
    if (headAt_ < head_.size()) {
      job.input = inputBuffers_.Take();
      job.input.assign(head_.substr(headAt_, slice));
      headAt_ += job.input.size();
      return true;
    }
    std::size_t wanted = slice;
    if (extent_.regular) wanted = static_cast<std::size_t>(std::min<std::uint64_t>(slice, extent_.Expected() - bytesRead_));
    if (wanted == 0) return false;
    job.input = inputBuffers_.Take();
    job.input.resize(wanted);
    const std::size_t count = std::fread(job.input.data(), 1, job.input.size(), in_);
    job.input.resize(count);
    bytesRead_ += count;
    if (count == 0 && std::ferror(in_)) readError_ = errno != 0 ? errno : EIO;
    return count != 0;
  }

  void Read() {
    Job job;
    for (std::size_t index = 0; NextSlice(job); ++index, job = Job{}) {
      if (!Hand(job)) break;
      if (index + 1 < threads_ && index == helpers_.size()) StartHelper();
    }
    if (readError_ == 0 && !writeFailed_) {
      Job end;
      end.finishing = true;
      Hand(end);
    }
    work_.Close();
    order_.Close();
  }

  void Chained(Job& job) {
    job.result = std::make_shared<SliceResult>();
    if (handOffs_) {
      job.start = nextStart_;
      job.end = std::make_shared<StateHandOff>();
      nextStart_ = job.end;
    }
  }

  bool Hand(Job& job) {
    Chained(job);
    std::shared_ptr<SliceResult> result = job.result;
    return order_.Push(result) && work_.Push(job);
  }

  // A helper the system cannot start (no memory or threads left) is done without: the threads
  // already running convert its share.
  void StartHelper() {
    try {
      helpers_.emplace_back([this] {
        std::size_t growth = 1;
        const std::unique_ptr<Chain> chain = converter_.MakeChain(growth);
        Convert(*chain);
      });
    } catch (const std::system_error&) {
    }
  }

  // Reads and writes on threads of their own while this one converts. The two wait at a gate
  // until both stand, so that when the system cannot start one, nothing has been read yet and the
  // caller does all three in turn on this thread instead.
  bool RunOnThreads() {
    std::promise<bool> gate;
    const std::shared_future<bool> open = gate.get_future().share();
    std::thread reader;
    std::thread writer;
    try {
      reader = std::thread([this, open] { if (open.get()) Read(); });
      writer = std::thread([this, open] { if (open.get()) Write(); });
    } catch (const std::system_error&) {
      gate.set_value(false);
      if (reader.joinable()) reader.join();
      return false;
    }
    gate.set_value(true);
    Convert(*converter_.chain_);
    reader.join();
    for (std::thread& helper : helpers_) helper.join();
    writer.join();
    return true;
  }

  // --- converting --------------------------------------------------------------------------------

  void Convert(Chain& chain) {
    std::string ownInput;
    while (std::optional<Job> job = work_.Pop()) {
      ConvertSlice(chain, *job, ownInput, [&](std::string& block) { job->result->blocks.Push(block); });
      job->result->blocks.Close();
    }
  }

  // Reads a slice handed out by offset into the thread's own buffer (which stays in this
  // processor's cache), then learns from the slice before whether the input ended before it. A
  // slice that comes back short or fails ends the input there: those after it give nothing, so the
  // output is always the input's start, whole and in order, whatever the file did meanwhile.
  template <typename Sink>
  void ConvertSlice(Chain& chain, Job& job, std::string& ownInput, const Sink& sink) {
    int readError = 0;
    if (job.offset) {
      ownInput.resize(job.length);
      std::size_t got = 0;
      if (!ReadAt(in_, *job.offset, ownInput.data(), ownInput.size(), got)) readError = errno != 0 ? errno : EIO;
      ownInput.resize(got);
      job.input.swap(ownInput);
    }
    StateHandOff::At at;
    if (job.start) at = job.start->Wait();
    if (job.offset) {
      if (at.ended) {
        job.input.clear();
      } else {
        bytesRead_ += job.input.size();
        if (readError != 0) {
          readError_ = readError;
          at.ended = true;
        } else if (job.input.size() < job.length) {
          atEnd_ = true;
          at.ended = true;
        }
      }
    }
    if (converter_.sideBySide_) {
      StreamStage& first = *chain.stages.front();
      if (job.end) job.end->Set({first.StateAfter(job.input, at.state), at.ended});
      first.Resume(at.state);
    } else if (job.end) {
      job.end->Set({0, at.ended});
    }
    std::string block = EmptyBlock();
    const std::string_view input = job.input;
    for (std::size_t piece = 0; piece < input.size() && !writeFailed_; piece += converter_.pieceBytes_) {
      chain.Convert(input.substr(piece, converter_.pieceBytes_), false, block);
      if (block.size() >= kBlockBytes) {
        sink(block);
        block = EmptyBlock();
      }
    }
    if (job.finishing) chain.Convert({}, true, block);
    sink(block);
    job.result->losses = chain.TakeLosses();
    if (job.offset) {
      ownInput.swap(job.input);
    } else {
      inputBuffers_.Give(std::move(job.input));
    }
  }

  std::string EmptyBlock() {
    std::string block = outputBuffers_.Take();
    block.clear();
    block.reserve(kBlockBytes + kBlockBytes / 2);  // the most a block holds: it never grows again
    return block;
  }

  // --- writing -----------------------------------------------------------------------------------

  void WriteBlock(std::string& block) {
    if (!writeFailed_ && !WriteAll(out_, block.data(), block.size())) {
      writeError_ = errno != 0 ? errno : EIO;
      writeFailed_ = true;  // stops the reader; the rest of the input is not needed
    }
    outputBuffers_.Give(std::move(block));
  }

  void AddSliceLosses(const SliceResult& result) {
    for (std::size_t i = 0; i < result.losses.size() && i < converter_.readingLosses_.size(); ++i) {
      AddLosses(converter_.readingLosses_[i], result.losses[i]);
    }
  }

  void Write() {
    while (std::optional<std::shared_ptr<SliceResult>> result = order_.Pop()) {
      while (std::optional<std::string> block = (*result)->blocks.Pop()) WriteBlock(*block);
      AddSliceLosses(**result);
    }
  }

  // Reading, converting and writing in turn, one slice at a time.
  void RunHere() {
    std::string ownInput;
    const auto write = [&](std::string& block) { WriteBlock(block); };
    for (Job job; NextSlice(job); job = Job{}) {
      Chained(job);
      ConvertSlice(*converter_.chain_, job, ownInput, write);
      AddSliceLosses(*job.result);
    }
    if (readError_ != 0 || writeFailed_) return;
    Job end;
    end.finishing = true;
    Chained(end);
    ConvertSlice(*converter_.chain_, end, ownInput, write);
    AddSliceLosses(*end.result);
  }

  StreamConverter& converter_;
  std::FILE* in_;
  std::FILE* out_;
  std::string_view head_;
  Extent extent_;
  bool byOffset_;
  unsigned threads_;
  BoundedQueue<Job> work_;
  BoundedQueue<std::shared_ptr<SliceResult>> order_;
  bool onThisThread_;
  bool handOffs_;  // each slice waits for the one before: its state, or whether the input ended
  BufferPool inputBuffers_;
  BufferPool outputBuffers_;
  std::vector<std::thread> helpers_;  // converting threads besides the calling one; the reader starts them
  std::shared_ptr<StateHandOff> nextStart_ = std::make_shared<StateHandOff>();  // the reader's
  std::uint64_t sliceIndex_ = 0;     // the reader's: the next slice handed out by offset
  std::size_t headAt_ = 0;           // the reader's: how much of the head has been handed out
  std::atomic<std::uint64_t> bytesRead_ = 0;
  std::atomic<bool> atEnd_ = false;  // a slice read by offset came back short
  std::atomic<int> readError_ = 0;   // errno of the first failed read
  int writeError_ = 0;
  std::atomic<bool> writeFailed_ = false;
};

StreamError StreamConverter::Run(std::FILE* in, std::FILE* out, std::string_view head, bool unreadFile,
                                 bool onThisThread) {
  return Pipeline(*this, in, out, head, unreadFile, onThisThread).Run();
}

}  // namespace tarvisk::cli
