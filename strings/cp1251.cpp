#include "strings/cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "strings/utf8_russian_blocks.h"

namespace tarvisk {
namespace {

// Code points of the bytes 0x80..0xFF; the bytes below 0x80 are ASCII.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

struct ReverseEntry {
  char16_t codePoint;
  unsigned char byte;
};

constexpr std::array<ReverseEntry, 128> MakeReverse() {
  std::array<ReverseEntry, 128> reverse{};
  for (std::size_t i = 0; i < reverse.size(); ++i) {
    reverse[i] = {kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
  }
  std::sort(reverse.begin(), reverse.end(),
            [](const ReverseEntry& a, const ReverseEntry& b) { return a.codePoint < b.codePoint; });
  return reverse;
}

constexpr std::array<ReverseEntry, 128> kReverse = MakeReverse();

void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Every character of the code page lies in the Basic Multilingual Plane.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at utf8[i], advancing i; nothing for a malformed, overlong or
// surrogate sequence.
std::optional<char32_t> NextCodePoint(std::string_view utf8, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(utf8[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int extra = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
  } else {
    return std::nullopt;
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  const char32_t smallest = kSmallest[extra];
  char32_t cp = lead & (0x7Fu >> extra);
  if (utf8.size() - i <= static_cast<std::size_t>(extra)) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// How many bytes a sequence with this lead byte has, or 0 when it cannot lead one.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// True when the bytes could still become a valid sequence once more bytes arrive.
bool IsSequencePrefix(std::string_view bytes) {
  for (std::size_t k = 1; k < bytes.size(); ++k) {
    if ((static_cast<unsigned char>(bytes[k]) & 0xC0) != 0x80) return false;
  }
  return bytes.size() < SequenceLength(static_cast<unsigned char>(bytes[0]));
}

// What the block reader may write past its output.
constexpr std::size_t kBlockRoom = 16;

// The Windows-1251 byte of every code point below 0x800 (what two-byte sequences hold), 0 where the
// code page has none: no character at or above 0x80 becomes byte 0.
using TwoByteMap = std::array<unsigned char, 0x800>;

const TwoByteMap& TwoByteSequences(CodePage page) {
  static const auto maps = [] {
    std::array<TwoByteMap, 8> all{};
    for (CodePage each : AllCodePages()) {
      TwoByteMap& m = all[static_cast<std::size_t>(each)];
      for (unsigned byte = 0x80; byte < 0x100; ++byte) {
        const char32_t cp = CodePointIn(each, static_cast<unsigned char>(byte));
        if (cp >= 0x80 && cp < 0x800) m[cp] = static_cast<unsigned char>(byte);
      }
    }
    return all;
  }();
  return maps[static_cast<std::size_t>(page)];
}

}  // namespace

char32_t Cp1251ToCodePoint(unsigned char byte) noexcept {
  return byte < 0x80 ? char32_t{byte} : char32_t{kHighHalf[byte - 0x80]};
}

std::optional<unsigned char> CodePointToCp1251(char32_t codePoint) noexcept {
  if (codePoint < 0x80) return static_cast<unsigned char>(codePoint);
  const auto found = std::lower_bound(
      kReverse.begin(), kReverse.end(), codePoint,
      [](const ReverseEntry& entry, char32_t cp) { return char32_t{entry.codePoint} < cp; });
  if (found == kReverse.end() || char32_t{found->codePoint} != codePoint) return std::nullopt;
  return found->byte;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) AppendUtf8(Cp1251ToCodePoint(static_cast<unsigned char>(c)), out);
  return out;
}

std::optional<std::string> Utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> cp = NextCodePoint(utf8, i);
    if (!cp) return std::nullopt;
    const std::optional<unsigned char> byte = CodePointToCp1251(*cp);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

void Utf8ToCodePageReader::Feed(std::string_view chunk, std::string& out) {
  if (!pending_.empty()) {
    // Complete the cut sequence with the first bytes of this chunk; a sequence is at most 4 bytes.
    const std::size_t held = pending_.size();
    std::string joined = pending_ + std::string(chunk.substr(0, 3));
    const std::size_t used = DecodeSome(joined, out, false);
    pending_.clear();
    if (used < held) {
      pending_ = joined.substr(used);  // the chunk was too short to complete it
      return;
    }
    chunk.remove_prefix(std::min(chunk.size(), used - held));
  }
  const std::size_t used = DecodeSome(chunk, out, false);
  pending_.assign(chunk.substr(used));
}

Utf8ReadingLosses Utf8ToCodePageReader::TakeLosses() { return std::exchange(losses_, Utf8ReadingLosses{}); }

// A sequence cut short starts at a lead byte followed by continuation bytes alone, and a lead byte
// is never read as part of the sequence before it: so the bytes from the last one that is not a
// continuation are held back when they are a prefix, and nothing is otherwise.
std::string Utf8ToCodePageReader::PendingAfter(std::string_view before, std::string_view chunk) {
  constexpr std::size_t kLongestPending = 3;
  std::string tail;
  if (chunk.size() < kLongestPending) tail.assign(before);
  tail.append(chunk.substr(chunk.size() - std::min(chunk.size(), kLongestPending)));
  if (tail.size() > kLongestPending) tail.erase(0, tail.size() - kLongestPending);
  for (std::size_t at = tail.size(); at-- > 0;) {
    if ((static_cast<unsigned char>(tail[at]) & 0xC0) == 0x80) continue;
    return IsSequencePrefix(std::string_view(tail).substr(at)) ? tail.substr(at) : std::string();
  }
  return {};
}

void Utf8ToCodePageReader::Finish(std::string& out) {
  DecodeSome(pending_, out, true);
  pending_.clear();
}

void Utf8ToCodePageReader::CountUnmappable(char32_t codePoint) {
  ++losses_.unmappable;
  auto& examples = losses_.unmappableExamples;
  if (examples.size() < Utf8ReadingLosses::kLossExamples &&
      std::find(examples.begin(), examples.end(), codePoint) == examples.end()) {
    examples.push_back(codePoint);
  }
}

// Decodes whole sequences; returns how many bytes were used, stopping before a sequence cut short by
// the end unless `atEnd`. No sequence writes more than one byte, so the output is sized once. ASCII
// goes eight bytes at a time and two-byte sequences (all of Cyrillic) through one table; the rest
// takes the general way.
std::size_t Utf8ToCodePageReader::DecodeSome(std::string_view utf8, std::string& out, bool atEnd) {
  const std::size_t start = out.size();
  out.resize(start + utf8.size() + kBlockRoom);
  char* dst = out.data() + start;
  const auto* const bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  const TwoByteMap& twoByte = TwoByteSequences(page_);
  std::size_t i = 0;
  // The block reader knows Windows-1251 only.
  std::size_t blocksFrom = page_ == CodePage::Cp1251 ? 0 : size;  // where the block reader may be tried again
  while (i < size) {
    if (i >= blocksFrom) {
      i += ReadRussianUtf8Blocks(bytes + i, size - i, dst);
      blocksFrom = i + kBlockRoom;  // it stopped at something else: go on here for a while
      if (i == size) break;
    }
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      *dst++ = static_cast<char>(lead);
      ++i;
      // More ASCII is likely after ASCII: eight bytes at a time while it lasts.
      for (std::uint64_t word; size - i >= 8; i += 8, dst += 8) {
        std::memcpy(&word, bytes + i, 8);
        if ((word & 0x8080808080808080u) != 0) break;
        std::memcpy(dst, &word, 8);
      }
      continue;
    }
    // Words of Cyrillic are runs of two-byte sequences: one tight loop while they last. One the
    // code page lacks, or a broken one, is left to the general way below.
    const std::size_t runStart = i;
    while (size - i >= 2 && static_cast<unsigned char>(bytes[i] - 0xC2) <= 0xDF - 0xC2 &&
           (bytes[i + 1] & 0xC0) == 0x80) {
      const unsigned char byte = twoByte[((bytes[i] & 0x1Fu) << 6) | (bytes[i + 1] & 0x3Fu)];
      if (byte == 0) break;
      *dst++ = static_cast<char>(byte);
      i += 2;
    }
    if (i != runStart) continue;
    const std::size_t length = SequenceLength(lead);
    if (!atEnd && length > size - i && IsSequencePrefix(utf8.substr(i))) break;
    std::size_t next = i;
    const std::optional<char32_t> cp = NextCodePoint(utf8, next);
    if (!cp) {
      *dst++ = static_cast<char>(lead);
      ++losses_.invalid;
      ++i;
      continue;
    }
    i = next;
    if (const std::optional<unsigned char> byte = ByteIn(page_, *cp)) {
      *dst++ = static_cast<char>(*byte);
    } else {
      *dst++ = '?';
      CountUnmappable(*cp);
    }
  }
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return i;
}

void AddLosses(Utf8ReadingLosses& into, const Utf8ReadingLosses& more) {
  into.unmappable += more.unmappable;
  into.invalid += more.invalid;
  auto& examples = into.unmappableExamples;
  for (char32_t example : more.unmappableExamples) {
    const bool known = std::find(examples.begin(), examples.end(), example) != examples.end();
    if (!known && examples.size() < Utf8ReadingLosses::kLossExamples) examples.push_back(example);
  }
}

std::string Utf8ToCp1251Lossy(std::string_view utf8, Utf8ReadingLosses* losses) {
  return Utf8ToCodePageLossy(utf8, CodePage::Cp1251, losses);
}

std::string Utf8ToCodePageLossy(std::string_view utf8, CodePage page, Utf8ReadingLosses* losses) {
  Utf8ToCodePageReader reader(page);
  std::string out;
  reader.Feed(utf8, out);
  reader.Finish(out);
  if (losses) *losses = reader.Losses();
  return out;
}

bool IsUtf8WithNonAscii(std::string_view bytes, bool mayBeCut) {
  bool nonAscii = false;
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t next = i;
    if (!NextCodePoint(bytes, next)) return mayBeCut && IsSequencePrefix(bytes.substr(i)) && nonAscii;
    nonAscii = true;
    i = next;
  }
  return nonAscii;
}

std::u16string Utf8ToUtf16Keeping(std::string_view utf8, Utf8ReadingLosses* losses) {
  std::u16string text;
  text.reserve(utf8.size());
  Utf8ReadingLosses lost;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t next = i;
    const std::optional<char32_t> cp = NextCodePoint(utf8, next);
    if (!cp) {
      text += static_cast<char16_t>(Cp1251ToCodePoint(static_cast<unsigned char>(utf8[i++])));
      ++lost.invalid;
      continue;
    }
    i = next;
    if (!CodePointToCp1251(*cp)) {
      ++lost.unmappable;
      const bool known = std::find(lost.unmappableExamples.begin(), lost.unmappableExamples.end(), *cp) !=
                         lost.unmappableExamples.end();
      if (!known && lost.unmappableExamples.size() < Utf8ReadingLosses::kLossExamples) {
        lost.unmappableExamples.push_back(*cp);
      }
    }
    if (*cp < 0x10000) {
      text += static_cast<char16_t>(*cp);
    } else {
      text += static_cast<char16_t>(0xD800 + ((*cp - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((*cp - 0x10000) & 0x3FF));
    }
  }
  if (losses) *losses = lost;
  return text;
}

std::string_view WithoutUtf8ByteOrderMark(std::string_view utf8) noexcept {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark) utf8.remove_prefix(kByteOrderMark.size());
  return utf8;
}

std::string Utf8ToCp1251Repeatedly(std::string_view utf8, int times, Utf8ReadingLosses* losses) {
  std::string text(utf8);
  Utf8ReadingLosses all;
  for (int reading = 0; reading < times; ++reading) {
    Utf8ReadingLosses lost;
    text = Utf8ToCp1251Lossy(text, &lost);
    AddLosses(all, lost);
  }
  if (losses) *losses = all;
  return text;
}

}  // namespace tarvisk
