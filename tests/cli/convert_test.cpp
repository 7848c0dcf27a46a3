// The converter's stream against the plain rules it must keep, for every table kind, output form
// and number of threads, with slices small enough that their edges cut entries, lines and UTF-8
// characters everywhere.
#include "cli/convert.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "repair/plan.h"
#include "repair/stages.h"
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
std::string Expected(const ConversionPlan& plan, const std::string& input) {
  std::string text = input;
  if (!plan.repair.plan.steps.empty()) text = ApplyPlan(plan.repair.plan, plan.repair.tables, text);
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
  if (!plan.utf8) return text;
  // A UTF-8 result of a text read from UTF-8 starts with the mark the input started with.
  const bool marked = ReadsUtf8First(plan.repair.plan) && input.rfind("\xEF\xBB\xBF", 0) == 0;
  return (marked ? "\xEF\xBB\xBF" : "") + Cp1251ToUtf8(text);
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

// UTF-8 of every kind, cut everywhere by the slices: Russian, ASCII, characters the code page lacks
// (of 3 and 4 bytes), sequences cut short, stray continuation bytes, overlong forms, a byte-order
// mark at the start. Read on one thread or side by side, the text and the losses counted are the same.
TEST(StreamConverter, ReadingUtf8SideBySideIsReadingItInOrder) {
  const std::string pieces[] = {"Привет, мир! ", "plain ascii text ", "\xE4\xB8\xAD\xE6\x96\x87 ", "\xF0\x9F\x98\x80",
                                "\xD0", "\x80\x80", "\xE2\x82", "\xC0\xAF", "ё\r\n", "\xF4\x90\x80\x80", "\xED\xA0\x80"};
  std::mt19937 random(7);
  std::string input = "\xEF\xBB\xBF";
  while (input.size() < 60000) input += pieces[random() % std::size(pieces)];
  for (const char* planText : {"utf8", "utf8,cp866", "utf8,cp1251,utf8"}) {
    for (const bool utf8 : {false, true}) {
      ConversionPlan plan;
      plan.repair.plan = ParsePlan(planText).value();
      plan.table = testing::TableVariety().front().table;
      plan.utf8 = utf8;
      ExpectEveryWayGives(plan, input, std::string(planText) + (utf8 ? " to UTF-8" : ""));
      Utf8ReadingLosses expected;
      ApplyPlan(plan.repair.plan, plan.repair.tables, input, &expected);
      for (const unsigned jobs : {1u, 2u, 5u}) {
        plan.jobs = jobs;
        plan.sliceBytes = 1001;
        TemporaryFile in;
        TemporaryFile out;
        std::fwrite(input.data(), 1, input.size(), in.file);
        std::rewind(in.file);
        StreamConverter converter(plan);
        ASSERT_EQ(converter.Run(in.file, out.file, {}, true), StreamError::None);
        const Utf8ReadingLosses losses = converter.ReadingLosses();
        EXPECT_EQ(losses.unmappable, expected.unmappable) << planText << ", " << jobs;
        EXPECT_EQ(losses.invalid, expected.invalid) << planText << ", " << jobs;
        EXPECT_EQ(losses.unmappableExamples, expected.unmappableExamples) << planText << ", " << jobs;
      }
    }
  }
}

// Short inputs at the start, a byte-order mark whole, cut or not one, in slices of a byte or two.
TEST(StreamConverter, AByteOrderMarkInTinySlices) {
  ConversionPlan plan;
  plan.repair.plan = ParsePlan("utf8").value();
  for (const std::string input : {"\xEF", "\xEF\xBB", "\xEF\xBB\xBF", "\xEF\xBB\xBF" "A", "\xEF\xBB" "A", "\xEF\xBB\xBF\xD0",
                                  "A\xEF\xBB\xBF", "\xEF\xBB\xBF\xD0\x9F\xD1\x80"}) {
    for (const bool utf8 : {false, true}) {  // a UTF-8 result gets the mark back
      plan.utf8 = utf8;
      const std::string expected = Expected(plan, input);
      for (const unsigned jobs : {1u, 3u}) {
        for (const std::size_t slice : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
          for (const Input how : {Input::Stream, Input::ByOffset}) {
            plan.jobs = jobs;
            plan.sliceBytes = slice;
            EXPECT_EQ(Converted(plan, input, how), expected) << ::testing::PrintToString(input) << ", " << jobs
                                                             << " threads, slices of " << slice << (utf8 ? ", UTF-8" : "");
          }
        }
      }
    }
  }
}

// A named file, or standard input that is one, is read from where its stream stands, and left
// standing after what was read, as a program reading it to its end would leave it.
TEST(StreamConverter, AFileIsReadFromItsPositionAndLeftAtItsEnd) {
  const std::string input = testing::TextOfEveryByte(30000, 3);
  ConversionPlan plan;
  plan.table = testing::TableVariety().front().table;
  for (const unsigned jobs : {1u, 4u}) {
    plan.jobs = jobs;
    plan.sliceBytes = 1000;
    TemporaryFile in;
    TemporaryFile out;
    std::fwrite(input.data(), 1, input.size(), in.file);
    std::fseek(in.file, 4321, SEEK_SET);
    StreamConverter converter(plan);
    ASSERT_EQ(converter.Run(in.file, out.file, {}, true), StreamError::None);
    EXPECT_EQ(std::ftell(in.file), static_cast<long>(input.size()));
    std::string result(static_cast<std::size_t>(std::ftell(out.file)), '\0');
    std::rewind(out.file);
    ASSERT_EQ(std::fread(result.data(), 1, result.size(), out.file), result.size());
    EXPECT_EQ(result, Expected(plan, input.substr(4321))) << jobs;
  }
}

// Files of /proc and /sys are regular files whose size is not their length (0, or 4096): they are
// read to their end, as cat reads them, with no word of a change.
TEST(StreamConverter, FilesWhoseSizeIsNotTheirLengthAreReadToTheirEnd) {
  ConversionPlan plan;
  plan.table = testing::TableVariety().front().table;
  bool any = false;
  for (const char* name : {"/proc/version", "/proc/self/cmdline", "/sys/kernel/mm/transparent_hugepage/enabled",
                           "/sys/devices/system/cpu/online"}) {
    std::ifstream whole(name, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(whole), std::istreambuf_iterator<char>()};
    if (!whole.is_open() || content.empty()) continue;
    any = true;
    for (const unsigned jobs : {1u, 4u}) {
      plan.jobs = jobs;
      std::FILE* in = std::fopen(name, "rb");
      ASSERT_TRUE(in != nullptr) << name;
      TemporaryFile out;
      StreamConverter converter(plan);
      EXPECT_EQ(converter.Run(in, out.file, {}, true), StreamError::None) << name;
      std::fclose(in);
      EXPECT_FALSE(converter.Change().has_value()) << name;
      std::string result(static_cast<std::size_t>(std::ftell(out.file)), '\0');
      std::rewind(out.file);
      ASSERT_EQ(std::fread(result.data(), 1, result.size(), out.file), result.size());
      EXPECT_EQ(result, Expected(plan, content)) << name << ", " << jobs << " threads";
    }
  }
  if (!any) GTEST_SKIP() << "no /proc or /sys file here";
}

// A file that another program appends to, or cuts short, while it is converted: the output is the
// conversion of the file's start, whole and in order, never with a hole; a change of size is
// reported, and the run fails only when the output lacks part of what the file held at the start.
TEST(StreamConverter, AFileChangingWhileReadGivesAWholeStart) {
  const std::string original = testing::TextOfEveryByte(3 << 20, 11);
  const std::string more = testing::TextOfEveryByte(1 << 16, 12);
  const std::filesystem::path name = std::filesystem::temp_directory_path() /
                                     ("tarvisk-growing-" + std::to_string(::getpid()));
  ConversionPlan plan;
  plan.table = testing::TableVariety().front().table;
  plan.width = 70;
  for (const bool grows : {true, false}) {
    for (const unsigned jobs : {1u, 2u, 5u, 8u}) {
      SCOPED_TRACE(std::string(grows ? "growing" : "shrinking") + ", " + std::to_string(jobs) + " threads");
      plan.jobs = jobs;
      plan.sliceBytes = 4096;
      { std::ofstream(name, std::ios::binary) << original; }
      std::FILE* in = std::fopen(name.c_str(), "rb");
      TemporaryFile out;
      ASSERT_TRUE(in != nullptr && out.file != nullptr);
      std::atomic<bool> done = false;
      std::string content = original;  // what the file holds once the other writer has stopped
      std::thread other([&] {
        if (!grows) {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          std::filesystem::resize_file(name, original.size() / 2);
          content.resize(original.size() / 2);
          return;
        }
        std::ofstream append(name, std::ios::binary | std::ios::app);
        while (!done) {
          append.write(more.data(), static_cast<std::streamsize>(more.size()));
          append.flush();
          content += more;
        }
      });
      StreamConverter converter(plan);
      const StreamError error = converter.Run(in, out.file, {}, true);
      done = true;
      other.join();
      std::fclose(in);
      std::string result(static_cast<std::size_t>(std::ftell(out.file)), '\0');
      std::rewind(out.file);
      ASSERT_EQ(std::fread(result.data(), 1, result.size(), out.file), result.size());
      // The file's bytes only ever grow at its end or go: what was read is the start of either.
      const std::string& source = grows ? content : original;
      const std::size_t read = static_cast<std::size_t>(converter.BytesRead());
      ASSERT_LE(read, source.size());
      EXPECT_EQ(result, Expected(plan, source.substr(0, read)));
      const std::optional<InputChange>& change = converter.Change();
      if (change) {
        EXPECT_EQ(change->read, read);
        EXPECT_EQ(error, read < change->expected ? StreamError::Shortened : StreamError::None);
        EXPECT_NE(change->sizeAtStart, change->sizeAtEnd);
        if (grows) {
          EXPECT_EQ(read, change->sizeAtStart);  // what it held at the start, not what came after
          EXPECT_LE(change->sizeAtEnd, content.size());
        } else {
          EXPECT_EQ(change->sizeAtEnd, original.size() / 2);
        }
      } else {
        EXPECT_EQ(error, StreamError::None);
        EXPECT_GE(read, grows ? original.size() : original.size() / 2);
      }
    }
  }
  std::filesystem::remove(name);
}

}  // namespace
}  // namespace tarvisk::cli
