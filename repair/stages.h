// The conversion as a row of stages that a stream passes through piece by piece, and the one function
// that builds the stages of a repair plan: the converter and the window both repair through it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "repair/plan.h"
#include "strings/cp1251.h"
#include "table/substitution_table.h"

namespace tarvisk {

// One step of the work on a stream: Feed takes the next piece, Finish the end of the input.
class StreamStage {
 public:
  virtual ~StreamStage() = default;
  virtual void Feed(std::string_view piece, std::string& out) = 0;
  virtual void Finish(std::string& out) = 0;

  // Slices of one input are converted on several threads when every stage can start anywhere:
  // the first stage by being put into the state the input before that point leaves (StateAfter
  // works it out cheaply from a piece and the state at its start), every later one by keeping no
  // state at all. State 0 is the state at the input's start. A stage that says neither makes the
  // conversion run on one thread, in order.
  virtual bool Stateless() const { return false; }
  virtual bool Resumable() const { return Stateless(); }
  virtual std::uint64_t StateAfter(std::string_view /*piece*/, std::uint64_t before) const { return before; }
  virtual void Resume(std::uint64_t /*state*/) {}
  // What the stage could not carry over (a UTF-8 reading's), when it is one that can lose any.
  virtual const Utf8ReadingLosses* Losses() const { return nullptr; }
  // The same since the last call, handed over, so that pieces converted on several threads can be
  // counted in the input's order; nothing for a stage that loses nothing.
  virtual std::optional<Utf8ReadingLosses> TakeLosses() { return std::nullopt; }
  // For the first UTF-8 reading, once its first bytes are seen: whether they were a byte-order mark.
  virtual std::optional<bool> LeadingByteOrderMark() const { return std::nullopt; }
};

using Stages = std::vector<std::unique_ptr<StreamStage>>;

// The stages of `plan`, whose output is Windows-1251 bytes. `tables` holds the table of each of its
// table and words steps, in order. A UTF-8 reading and the code page step after it are one stage; the first
// UTF-8 reading takes a byte-order mark at the input's start as what it is, not as a character.
Stages PlanStages(const RepairPlan& plan, std::span<const SubstitutionTable> tables);

// The whole text through the plan at once; what its readings lost is added to `losses`.
std::string ApplyPlan(const RepairPlan& plan, std::span<const SubstitutionTable> tables, std::string_view bytes,
                      Utf8ReadingLosses* losses = nullptr);

// The plan with every table in `tables`, for plans whose tables are already loaded.
struct LoadedPlan {
  RepairPlan plan;
  std::vector<SubstitutionTable> tables;  // one per table step, in order
};

// A stretch of lines of a text broken in parts, and the plan that repairs it.
struct LinePart {
  std::size_t lines = 0;  // how many lines ('\n' ends one) the part holds; 0: to the end of the input
  LoadedPlan plan;
};

// One stage that repairs each stretch of lines by its own plan, in order, bytes neither lost nor
// reordered; the last part takes whatever follows. Its output is Windows-1251, as PlanStages' is.
std::unique_ptr<StreamStage> PartsStage(std::vector<LinePart> parts);

}  // namespace tarvisk
