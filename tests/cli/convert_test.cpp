// The converter's stream against the plain rules it must keep, for every table kind, output form
// and number of threads, with slices small enough that their edges cut entries, lines and UTF-8
// characters everywhere.
#include "cli/convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "strings/cp1251.h"
#include "table/decode.h"
#include "tests/core/table_variety.h"
#include "text/capitalize.h"
#include "text/line_split.h"

namespace tarvisk::cli {
namespace {

// A temporary file of the test's own, removed when it closes.
struct TemporaryFile {
  std::FILE* file = std::tmpfile();
  ~TemporaryFile() {
    if (file != nullptr) std::fclose(file);
  }
};

// How the converter gets its input: a stream read in order, a file it may read by offset, or a
// stream whose start was read ahead elsewhere and is handed over first.
enum class Input { Stream, ByOffset, WithHead };

std::string Converted(const ConversionPlan& plan, const std::string& input, Input how) {
  TemporaryFile in;
  TemporaryFile out;
  EXPECT_TRUE(in.file != nullptr && out.file != nullptr);
  const std::size_t headSize = how == Input::WithHead ? std::min<std::size_t>(input.size(), 1234) : 0;
  std::fwrite(input.data() + headSize, 1, input.size() - headSize, in.file);
  std::fflush(in.file);
  std::rewind(in.file);
  StreamConverter converter(plan);
  EXPECT_EQ(converter.Run(in.file, out.file, std::string_view(input).substr(0, headSize), how == Input::ByOffset),
            StreamError::None);
  std::string result(static_cast<std::size_t>(std::ftell(out.file)), '\0');
  std::rewind(out.file);
  EXPECT_EQ(std::fread(result.data(), 1, result.size(), out.file), result.size());
  return result;
}

// What the plan must make of `input`, step by step on the whole text.
std::string Expected(const ConversionPlan& plan, std::string text) {
  if (plan.splitLength) text = SplitIntoLines(text, *plan.splitLength);
  if (plan.capitalize == CapitalizeRule::AfterPeriod) {
    text = CapitalizeAfterPeriod(text);
  } else if (plan.capitalize == CapitalizeRule::AfterSpace) {
    text = CapitalizeAfterSpace(text);
  } else {
    std::string decoded;
    for (char c : text) decoded += plan.table.entries[static_cast<unsigned char>(c)];
    text = Wrap(decoded, plan.width);
  }
  return plan.utf8 ? Cp1251ToUtf8(text) : text;
}

void ExpectEveryWayGives(ConversionPlan plan, const std::string& input, const std::string& what) {
  const std::string expected = Expected(plan, input);
  for (const unsigned jobs : {1u, 2u, 5u}) {
    for (const std::size_t slice : {std::size_t{777}, std::size_t{20000}}) {
      for (const Input how : {Input::Stream, Input::ByOffset, Input::WithHead}) {
        plan.jobs = jobs;
        plan.sliceBytes = slice;
        ASSERT_EQ(Converted(plan, input, how), expected)
            << what << ", " << jobs << " threads, slices of " << slice
            << (how == Input::ByOffset ? ", read by offset" : how == Input::WithHead ? ", start read ahead" : "");
      }
    }
  }
}

TEST(StreamConverter, EveryTableWidthAndOutputForm) {
  const std::string input = testing::TextOfEveryByte(45000, 5);
  for (const testing::NamedTable& named : testing::TableVariety()) {
    for (const int width : {0, 72}) {
      for (const bool utf8 : {false, true}) {
        ConversionPlan plan;
        plan.table = named.table;
        plan.width = width;
        plan.utf8 = utf8;
        ExpectEveryWayGives(plan, input, named.name + ", width " + std::to_string(width) + (utf8 ? ", UTF-8" : ""));
      }
    }
  }
}

TEST(StreamConverter, CapitalizingSplittingAndEmptyInput) {
  const std::string input = testing::TextOfEveryByte(45000, 9);
  for (const CapitalizeRule rule : {CapitalizeRule::AfterPeriod, CapitalizeRule::AfterSpace}) {
    for (const bool utf8 : {false, true}) {
      ConversionPlan plan;
      plan.capitalize = rule;
      plan.utf8 = utf8;
      ExpectEveryWayGives(plan, input, std::string("capitalize ") + (rule == CapitalizeRule::AfterPeriod ? "after period" : "after space"));
    }
  }
  ConversionPlan split;
  split.table = testing::TableVariety().front().table;
  split.splitLength = 33;
  split.width = 10;
  ExpectEveryWayGives(split, input, "split then wrap");
  ConversionPlan empty;
  empty.width = 5;
  ExpectEveryWayGives(empty, "", "empty input");
}

}  // namespace
}  // namespace tarvisk::cli
