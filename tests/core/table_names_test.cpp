// The index of the ready tables: what a line says, and that the shipped index names every table.
#include "table/table_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace tarvisk {

// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it
// must stand in the namespace of TableName and not in the unnamed one below.
void PrintTo(const TableName& name, std::ostream* out) { *out << name.file << "=" << name.title; }

namespace {

struct NamesCase {
  const char* label;
  std::string text;
  std::vector<TableName> expected;
};

TEST(TableNames, ReadsOneNamePerLineAndSkipsNotes) {
  // Some literals are split after a hex escape because the escape would swallow a following letter
  // such as "a" as one more hex digit. In the last case three UTF-8 bytes form one character and
  // so give a single "?".
  const NamesCase cases[] = {
      {"empty", "", {}},
      {"one line, no end", "a.charset=Name", {{"a.charset", "Name"}}},
      {"CR LF and LF ends, order kept", "b.charset=B\r\na.charset=A\n", {{"b.charset", "B"}, {"a.charset", "A"}}},
      {"notes, blank lines, a line of spaces", "# note\r\n\r\n  \r\na=A\r\n#b=B\r\n", {{"a", "A"}}},
      {"only the first '=' splits", "a.charset=x = y", {{"a.charset", "x = y"}}},
      {"no '=', empty file or empty title", "a.charset\nb.charset=\n=Title\n", {}},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "a=A",
       {{"a", "A"}}},
      // "Набрано" in UTF-8 becomes its Windows-1251 bytes.
      {"UTF-8 title",
       "k=\xD0\x9D\xD0\xB0\xD0\xB1\xD1\x80\xD0\xB0\xD0\xBD\xD0\xBE",
       {{"k", "\xCD\xE0\xE1\xF0\xE0\xED\xEE"}}},
      // A character Windows-1251 lacks (the Euro sign is there, Chinese is not).
      {"character outside Windows-1251",
       "k=\xE4\xB8\xAD"
       "A",
       {{"k", "?A"}}},
  };
  for (const NamesCase& c : cases) EXPECT_EQ(ReadTableNames(c.text), c.expected) << c.label;
}

TEST(TableNames, ShippedIndexNamesEveryShippedTableOnce) {
  const std::filesystem::path folder = TARVISK_CHARSETS_DIR;
  std::ifstream in(folder / std::string(kTableNamesFile), std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string index((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> named;
  // The index and the folder are compared in both directions: here each name must be new and lead
  // to a file, and the loop below requires a name for each .charset file. An index that could not
  // be opened reads as empty and fails there.
  for (const TableName& name : ReadTableNames(index)) {
    EXPECT_TRUE(named.insert(name.file).second) << name.file << " is named twice";
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / name.file)) << name.file << " is not shipped";
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".charset") {
      EXPECT_EQ(named.count(entry.path().filename().string()), 1u) << entry.path() << " has no name";
    }
  }
}

}  // namespace
}  // namespace tarvisk
