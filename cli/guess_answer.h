// What --guess answers for an input, and the forms it is written in: the report for one input, a
// line per input, and tab-separated fields for scripts. Every form is made from one GuessAnswer, so
// what an answer says is decided in one place (AnswerOf).
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "detect/guess.h"
#include "detect/rank.h"

namespace tarvisk::cli {

// The tables to choose from, the shipped files in name order.
struct Candidates {
  std::vector<CandidateTable> tables;
  std::vector<std::filesystem::path> files;  // files[i] holds candidate i
  std::string folderOption;  // " --charsets DIR" when they came from --charsets: a plan's table needs it too
};

enum class GuessStatus { ReadsRight, Repair, Empty };

struct GuessAnswer {
  GuessStatus status = GuessStatus::Empty;
  std::string repair;       // for people: "koi8r-shown-as-cp1251.charset", "UTF-8 file, then ...", "as it is"
  std::string plan;         // for the converter: the plan's text form, as --plan takes it ("none": no step)
  bool utf8Reading = false;  // the input is read as UTF-8 first
  Confidence confidence = Confidence::Unsure;
  double gain = 0;
};

// The answer for the best candidate of `guess`.
GuessAnswer AnswerOf(const Guess& guess, std::span<const TextReading> readings, const Candidates& candidates);

// "Repair: NAME (how sure)", "Reads right as it is (how sure)", "The input is empty: nothing to repair".
std::string Verdict(const GuessAnswer& answer);

// Turns a preview (Windows-1251) into the bytes to show.
using PreviewText = std::function<std::string(std::string_view)>;

// For one input: the verdict, the plan that makes it ("Plan: --plan ..."), what the UTF-8 readings
// lost, then the best three: rank, name, gain, how sure, preview.
std::string GuessReport(const Guess& guess, std::span<const TextReading> readings, const Candidates& candidates,
                        const PreviewText& preview);

// "NAME: answer (how sure)" and a line end; `name` is the input as the user named it.
std::string AnswerLine(std::string_view name, const GuessAnswer& answer);

// The tab-separated line for scripts; without an answer, the line of an input that could not be read.
std::string AnswerFields(std::string_view name, const GuessAnswer* answer);

}  // namespace tarvisk::cli
