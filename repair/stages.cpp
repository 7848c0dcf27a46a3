#include "repair/stages.h"

#include "detect/layout_words.h"
#include "table/decode.h"

namespace tarvisk {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// UTF-8 into a code page, and at the input's start a byte-order mark left out (when `markMayLead`).
// Pieces of one input can be read side by side: the state handed across is a few bytes held back,
// packed with their count into a number, with a mark once the input's start is past. Before that
// they are the first bytes while they may still be a mark; after it, the sequence cut short (at
// most 3 bytes).
class Utf8ReadStage final : public StreamStage {
 public:
  Utf8ReadStage(CodePage page, bool markMayLead) : reader_(page), markMayLead_(markMayLead), atStart_(markMayLead) {}
  bool Resumable() const override { return true; }
  std::uint64_t StateAfter(std::string_view piece, std::uint64_t before) const override {
    if (!markMayLead_ || (before & kPastStart) != 0) {
      return Packed(Utf8ToCodePageReader::PendingAfter(Unpacked(before), piece)) | kPastStart;
    }
    const std::string head = Unpacked(before);
    if (piece.size() > 2 * kByteOrderMark.size()) {
      // A mark at the start cannot reach the last bytes, which alone decide.
      return Packed(Utf8ToCodePageReader::PendingAfter({}, piece)) | kPastStart;
    }
    std::string read = head + std::string(piece);
    if (read.size() < kByteOrderMark.size() && kByteOrderMark.substr(0, read.size()) == read) return Packed(read);
    if (read.substr(0, kByteOrderMark.size()) == kByteOrderMark) read.erase(0, kByteOrderMark.size());
    return Packed(Utf8ToCodePageReader::PendingAfter({}, read)) | kPastStart;
  }
  // Only the thread that reads the input's start learns whether it began with a mark.
  void Resume(std::uint64_t state) override {
    marked_ = false;
    atStart_ = markMayLead_ && (state & kPastStart) == 0;
    head_ = atStart_ ? Unpacked(state) : std::string();
    reader_.Resume(atStart_ ? std::string() : Unpacked(state));
  }
  std::optional<Utf8ReadingLosses> TakeLosses() override { return reader_.TakeLosses(); }
  void Feed(std::string_view piece, std::string& out) override {
    if (atStart_) {
      // The mark may come cut over pieces: hold the bytes until it is clear whether they are one.
      head_ += piece;
      if (head_.size() < kByteOrderMark.size() && kByteOrderMark.substr(0, head_.size()) == head_) return;
      atStart_ = false;
      std::string_view held = head_;
      marked_ = held.substr(0, kByteOrderMark.size()) == kByteOrderMark;
      if (marked_) held.remove_prefix(kByteOrderMark.size());
      reader_.Feed(held, out);
      head_.clear();
      return;
    }
    reader_.Feed(piece, out);
  }
  void Finish(std::string& out) override {
    // An input that ends inside a mark's first bytes had none: they are kept, as bytes not UTF-8.
    if (atStart_) reader_.Feed(head_, out);
    atStart_ = false;
    head_.clear();
    reader_.Finish(out);
  }
  const Utf8ReadingLosses* Losses() const override { return &reader_.Losses(); }
  std::optional<bool> LeadingByteOrderMark() const override {
    if (!markMayLead_ || atStart_) return std::nullopt;
    return marked_;
  }

 private:
  static constexpr std::uint64_t kPastStart = std::uint64_t{1} << 32;
  static std::uint64_t Packed(std::string_view bytes) {
    std::uint64_t state = bytes.size();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      state |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * (i + 1));
    }
    return state;
  }
  static std::string Unpacked(std::uint64_t state) {
    std::string bytes(static_cast<std::size_t>(state & 0xFF), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((state >> (8 * (i + 1))) & 0xFF);
    return bytes;
  }

  Utf8ToCodePageReader reader_;
  bool markMayLead_;
  bool marked_ = false;
  bool atStart_;
  std::string head_;  // the first bytes, while they may still be a byte-order mark
};

class TableStage final : public StreamStage {
 public:
  explicit TableStage(const SubstitutionTable& table) : decoder_(table, 0) {}
  void Feed(std::string_view piece, std::string& out) override { decoder_.Feed(piece, out); }
  void Finish(std::string& out) override { decoder_.Finish(out); }
  bool Stateless() const override { return true; }

 private:
  StreamDecoder decoder_;
};

// The words typed with the wrong layout, line by line: a line is judged once it is whole, so the
// result does not depend on how the stream is cut.
constexpr std::size_t kLongestLine = 64 * 1024;

class WordsStage final : public StreamStage {
 public:
  explicit WordsStage(const SubstitutionTable& layout) : layout_(layout) {}
  void Feed(std::string_view piece, std::string& out) override {
    held_ += piece;
    std::size_t end = held_.rfind('\n');
    // A line without end is judged in stretches cut at a space, which no word spans.
    if (end == std::string::npos && held_.size() > kLongestLine) end = held_.find_last_of(" \t");
    if (end == std::string::npos) return;
    out += RepairLayoutWords(std::string_view(held_).substr(0, end + 1), layout_).text;
    held_.erase(0, end + 1);
  }
  void Finish(std::string& out) override {
    out += RepairLayoutWords(held_, layout_).text;
    held_.clear();
  }

 private:
  SubstitutionTable layout_;
  std::string held_;  // the line not yet whole
};

// The stages of one part's plan, with the buffers between them.
class PlanChain {
 public:
  explicit PlanChain(const LoadedPlan& plan) : stages_(PlanStages(plan.plan, plan.tables)), buffers_(stages_.size()) {}

  void Convert(std::string_view piece, bool finishing, std::string& out) {
    if (stages_.empty()) {
      out.append(piece);
      return;
    }
    for (std::size_t i = 0; i < stages_.size(); ++i) {
      const bool last = i + 1 == stages_.size();
      std::string& target = last ? out : buffers_[i];
      if (!last) target.clear();
      stages_[i]->Feed(piece, target);
      if (finishing) stages_[i]->Finish(target);
      piece = target;
    }
  }

  void TakeLosses(std::optional<Utf8ReadingLosses>& into) {
    for (const auto& stage : stages_) {
      if (std::optional<Utf8ReadingLosses> lost = stage->TakeLosses()) {
        if (!into) into.emplace();
        tarvisk::AddLosses(*into, *lost);
      }
    }
  }

  void AddLossesTo(Utf8ReadingLosses& into) const {
    for (const auto& stage : stages_) {
      if (const Utf8ReadingLosses* lost = stage->Losses()) tarvisk::AddLosses(into, *lost);
    }
  }

  std::optional<bool> LeadingByteOrderMark() const {
    return stages_.empty() ? std::nullopt : stages_.front()->LeadingByteOrderMark();
  }

 private:
  Stages stages_;
  std::vector<std::string> buffers_;
};

class PartsRepairStage final : public StreamStage {
 public:
  explicit PartsRepairStage(std::vector<LinePart> parts) : parts_(std::move(parts)) { Start(); }

  void Feed(std::string_view piece, std::string& out) override {
    while (!piece.empty()) {
      if (IsLast()) {
        chain_->Convert(piece, false, out);
        return;
      }
      std::size_t cut = 0;
      while (linesLeft_ > 0 && cut < piece.size()) {
        const std::size_t end = piece.find('\n', cut);
        if (end == std::string_view::npos) {
          cut = piece.size();
          break;
        }
        cut = end + 1;
        --linesLeft_;
      }
      chain_->Convert(piece.substr(0, cut), linesLeft_ == 0, out);
      piece.remove_prefix(cut);
      if (linesLeft_ == 0) Next();
    }
  }
  void Finish(std::string& out) override { chain_->Convert({}, true, out); }
  std::optional<Utf8ReadingLosses> TakeLosses() override {
    std::optional<Utf8ReadingLosses> lost = std::move(finished_);
    finished_.reset();
    chain_->TakeLosses(lost);
    return lost;
  }
  const Utf8ReadingLosses* Losses() const override {
    total_ = done_;
    chain_->AddLossesTo(total_);
    return &total_;
  }
  std::optional<bool> LeadingByteOrderMark() const override { return firstMark_ ? firstMark_ : chain_->LeadingByteOrderMark(); }

 private:
  bool IsLast() const { return index_ + 1 >= parts_.size() || parts_[index_].lines == 0; }
  void Start() {
    chain_ = std::make_unique<PlanChain>(parts_.empty() ? LoadedPlan{} : parts_[index_].plan);
    linesLeft_ = parts_.empty() ? 0 : parts_[index_].lines;
  }
  void Next() {
    chain_->TakeLosses(finished_);
    chain_->AddLossesTo(done_);
    if (index_ == 0) firstMark_ = chain_->LeadingByteOrderMark().value_or(false);
    ++index_;
    Start();
  }

  std::vector<LinePart> parts_;
  std::size_t index_ = 0;
  std::size_t linesLeft_ = 0;
  std::unique_ptr<PlanChain> chain_;
  std::optional<Utf8ReadingLosses> finished_;  // of the parts done, not yet taken
  std::optional<bool> firstMark_;
  Utf8ReadingLosses done_;  // of the parts done
  mutable Utf8ReadingLosses total_;
};

}  // namespace

std::unique_ptr<StreamStage> PartsStage(std::vector<LinePart> parts) {
  return std::make_unique<PartsRepairStage>(std::move(parts));
}

Stages PlanStages(const RepairPlan& plan, std::span<const SubstitutionTable> tables) {
  Stages stages;
  const std::vector<RepairStep>& steps = plan.steps;
  std::size_t table = 0;
  bool first = true;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].kind == StepKind::Table) {
      stages.push_back(std::make_unique<TableStage>(tables[table++]));
      continue;
    }
    if (steps[i].kind == StepKind::Words) {
      stages.push_back(std::make_unique<WordsStage>(tables[table++]));
      continue;
    }
    // A UTF-8 reading (a code page step always follows one): into the code page after it, or Windows-1251.
    const bool pageFollows = i + 1 < steps.size() && steps[i + 1].kind == StepKind::CodePage;
    const CodePage page = pageFollows ? steps[i + 1].page : CodePage::Cp1251;
    stages.push_back(std::make_unique<Utf8ReadStage>(page, first));
    first = false;
    if (pageFollows) ++i;
  }
  return stages;
}

std::string ApplyPlan(const RepairPlan& plan, std::span<const SubstitutionTable> tables, std::string_view bytes,
                      Utf8ReadingLosses* losses) {
  std::string text(bytes);
  for (const auto& stage : PlanStages(plan, tables)) {
    std::string out;
    stage->Feed(text, out);
    stage->Finish(out);
    text = std::move(out);
    if (losses && stage->Losses()) AddLosses(*losses, *stage->Losses());
  }
  return text;
}

}  // namespace tarvisk
