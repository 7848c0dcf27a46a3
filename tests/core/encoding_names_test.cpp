// Character set names as people type them, against the set each stands for.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "strings/encoding_names.h"

namespace tarvisk {
namespace {

TEST(EncodingNames, EveryCommonSpellingNamesItsSet) {
  struct Case {
    std::string_view name;
    std::optional<Encoding> encoding;
  };
  const Case cases[] = {
      {"utf8", Encoding::Utf8},          {"UTF-8", Encoding::Utf8},          {"utf_8", Encoding::Utf8},
      {"65001", Encoding::Utf8},         {"cp1251", Encoding::Cp1251},       {"CP1251", Encoding::Cp1251},
      {"windows-1251", Encoding::Cp1251}, {"Windows 1251", Encoding::Cp1251}, {"1251", Encoding::Cp1251},
      {"KOI8-R", Encoding::Koi8R},       {"koi8r", Encoding::Koi8R},         {"koi8", Encoding::Koi8R},
      {"koi8-u", Encoding::Koi8U},       {"IBM866", Encoding::Cp866},        {"cp866", Encoding::Cp866},
      {"866", Encoding::Cp866},          {"ISO-8859-5", Encoding::Iso8859_5}, {"x-mac-cyrillic", Encoding::MacCyrillic},
      {"latin1", Encoding::Iso8859_1},   {"Windows-1252", Encoding::Cp1252},
      {"", std::nullopt},                {"-", std::nullopt},                {"utf", std::nullopt},
      {"1250", std::nullopt},            {"utf-16", std::nullopt},           {"koi8-ru", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodingByName(c.name), c.encoding) << c.name;
}

// The name the program writes for each set reads back as that set, and no alias names two sets.
TEST(EncodingNames, WrittenNamesAndAliasesReadBack) {
  for (const EncodingNames& names : KnownEncodings()) {
    EXPECT_EQ(EncodingByName(names.name), names.encoding) << names.name;
    EXPECT_EQ(EncodingByName(names.planName), names.encoding) << names.planName;
    if (names.page) {
      EXPECT_EQ(&NamesOf(*names.page), &names);
    }
    EXPECT_EQ(&NamesOf(names.encoding), &names);
    for (const std::string_view alias : names.aliases) EXPECT_EQ(EncodingByName(alias), names.encoding) << alias;
  }
}

// Every code page a repair plan turns characters back into has its names here.
TEST(EncodingNames, EveryCodePageHasItsNames) {
  for (const CodePage page : AllCodePages()) EXPECT_EQ(NamesOf(page).page, page) << NamesOf(page).name;
}

}  // namespace
}  // namespace tarvisk
