/*
 * Resolves typed names and enum values to rows of one constant table by linear search, the first
 * match winning. Names are folded on both sides of each comparison, so the table can keep readable
 * spellings; the enum lookups compare values directly.
 */
#include "strings/encoding_names.h"

#include <array>
#include <string>

namespace tarvisk {
namespace {

// Taken from the names iconv, the IANA registry and Windows (code page numbers) use; compared folded.
constexpr std::array<std::string_view, 3> kUtf8 = {"utf-8", "cp65001", "65001"};
constexpr std::array<std::string_view, 5> kCp1251 = {"windows-1251", "win-1251", "1251", "x-cp1251", "cswindows1251"};
// A bare "koi8" means KOI8-R; the KOI8-U row does not list it.
constexpr std::array<std::string_view, 4> kKoi8R = {"koi8", "cp20866", "20866", "cskoi8r"};
constexpr std::array<std::string_view, 3> kKoi8U = {"cp21866", "21866", "cskoi8u"};
constexpr std::array<std::string_view, 4> kCp866 = {"ibm866", "866", "dos-866", "csibm866"};
constexpr std::array<std::string_view, 3> kIso8859_5 = {"cyrillic", "28595", "iso-ir-144"};
constexpr std::array<std::string_view, 4> kMacCyrillic = {"x-mac-cyrillic", "mac-cyrillic", "cp10007", "10007"};
constexpr std::array<std::string_view, 2> kCp1252 = {"windows-1252", "1252"};
constexpr std::array<std::string_view, 4> kIso8859_1 = {"l1", "28591", "iso-ir-100", "cp819"};

// The alias spans point into the arrays above, which must live as long as the rows. UTF-8 has to
// stay first: both NamesOf overloads return the front row when nothing matches.
const std::array<EncodingNames, 9> kEncodings = {{
    {Encoding::Utf8, "utf8", "UTF-8", kUtf8, std::nullopt, "utf8"},
    {Encoding::Cp1251, "cp1251", "Windows-1251", kCp1251, CodePage::Cp1251, "cp1251"},
    {Encoding::Koi8R, "koi8-r", "KOI8-R", kKoi8R, CodePage::Koi8R, "koi8r"},
    {Encoding::Koi8U, "koi8-u", "KOI8-U", kKoi8U, CodePage::Koi8U, "koi8u"},
    {Encoding::Cp866, "cp866", "DOS (CP866)", kCp866, CodePage::Cp866, "cp866"},
    {Encoding::Iso8859_5, "iso-8859-5", "ISO-8859-5", kIso8859_5, CodePage::Iso8859_5, "iso8859-5"},
    {Encoding::MacCyrillic, "maccyrillic", "MacCyrillic", kMacCyrillic, CodePage::MacCyrillic, "maccyrillic"},
    {Encoding::Cp1252, "cp1252", "Windows-1252", kCp1252, CodePage::Cp1252, "cp1252"},
    {Encoding::Iso8859_1, "iso-8859-1", "ISO-8859-1", kIso8859_1, CodePage::Latin1, "latin1"},
}};

// Changes ASCII letters only, whatever the locale; other bytes pass as they are. "KOI8_R" and
// "koi8-r" both give "koi8r".
std::string Folded(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    if (c == '-' || c == '_' || c == ' ') continue;
    folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return folded;
}

}  // namespace

std::span<const EncodingNames> KnownEncodings() { return kEncodings; }

std::optional<Encoding> EncodingByName(std::string_view name) {
  const std::string folded = Folded(name);
  // Input of separators alone, such as "- _", also folds to nothing.
  if (folded.empty()) return std::nullopt;
  for (const EncodingNames& names : kEncodings) {
    // planName counts too: "latin1" is found through it, being no alias. Titles are not compared.
    if (folded == Folded(names.name) || folded == Folded(names.planName)) return names.encoding;
    for (const std::string_view alias : names.aliases) {
      if (folded == Folded(alias)) return names.encoding;
    }
  }
  return std::nullopt;
}

const EncodingNames& NamesOf(Encoding encoding) {
  for (const EncodingNames& names : kEncodings) {
    if (names.encoding == encoding) return names;
  }
  return kEncodings.front();
}

const EncodingNames& NamesOf(CodePage page) {
  for (const EncodingNames& names : kEncodings) {
    // An empty optional equals no page, so the UTF-8 row never matches here and is reached only as
    // the fallback.
    if (names.page == page) return names;
  }
  return kEncodings.front();
}

}  // namespace tarvisk
