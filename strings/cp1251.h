// Windows-1251 <-> Unicode, for the converter's UTF-8 mode and for tests. The window itself converts
// with the platform's own MultiByteToWideChar(1251); this table must agree with it byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "strings/code_pages.h"

namespace tarvisk {

// Unicode code point of a Windows-1251 byte. 0x98, undefined in the code page, maps to U+0098 as
// Windows does.
char32_t Cp1251ToCodePoint(unsigned char byte) noexcept;

// The Windows-1251 byte for a code point, or nothing when the code page has no such character.
std::optional<unsigned char> CodePointToCp1251(char32_t codePoint) noexcept;

std::string Cp1251ToUtf8(std::string_view bytes);

// Converts UTF-8 to Windows-1251; fails (nothing) on malformed UTF-8 or an unmappable character, so a
// caller can say so instead of silently writing '?'.
std::optional<std::string> Utf8ToCp1251(std::string_view utf8);

// What reading a UTF-8 text into Windows-1251 could not carry over, so the user can be told.
struct Utf8ReadingLosses {
  std::uint64_t unmappable = 0;  // characters Windows-1251 has no code for, each written as '?'
  std::uint64_t invalid = 0;     // bytes that start no valid UTF-8 sequence, kept as they are
  std::vector<char32_t> unmappableExamples;  // the first distinct ones, at most kLossExamples
  static constexpr std::size_t kLossExamples = 8;
  bool Any() const { return unmappable != 0 || invalid != 0; }
};

// Reads UTF-8 into a code page (Windows-1251 unless told) chunk by chunk, losing nothing in silence:
// a character the code page lacks becomes '?' and is counted; a byte that is not part of a valid
// sequence is kept as it is and counted. A sequence cut by the end of a chunk is completed by the next one.
class Utf8ToCodePageReader {
 public:
  explicit Utf8ToCodePageReader(CodePage page = CodePage::Cp1251) : page_(page) {}
  void Feed(std::string_view chunk, std::string& out);
  // Ends the input: a sequence still cut short is kept byte by byte and counted as invalid.
  void Finish(std::string& out);
  const Utf8ReadingLosses& Losses() const { return losses_; }
  // The losses so far, handed over; the count starts again from nothing.
  Utf8ReadingLosses TakeLosses();

  // The one state carried from chunk to chunk is the sequence cut short (at most 3 bytes). It follows
  // from the last bytes alone, so pieces of one text can be read side by side: PendingAfter says
  // what a reader holding `before` holds after `chunk`, and Resume puts a reader in that state.
  static std::string PendingAfter(std::string_view before, std::string_view chunk);
  const std::string& Pending() const { return pending_; }
  void Resume(std::string_view pending) { pending_.assign(pending); }

 private:
  std::size_t DecodeSome(std::string_view utf8, std::string& out, bool atEnd);
  void CountUnmappable(char32_t codePoint);
  CodePage page_;
  std::string pending_;
  Utf8ReadingLosses losses_;
};

using Utf8ToCp1251Reader = Utf8ToCodePageReader;

// UTF-8 into UTF-16 keeping every character, for a view that shows them all: a byte that starts no
// valid sequence becomes its Windows-1251 character (counted as invalid, as Utf8ToCp1251Reader keeps
// it), and a character Windows-1251 lacks is kept but counted as unmappable, since a table sees it
// as '?'.
std::u16string Utf8ToUtf16Keeping(std::string_view utf8, Utf8ReadingLosses* losses = nullptr);

// The text without the UTF-8 byte-order mark it may start with (an editor's "UTF-8 with BOM").
std::string_view WithoutUtf8ByteOrderMark(std::string_view utf8) noexcept;

// Adds what a further reading lost to what the ones before it lost.
void AddLosses(Utf8ReadingLosses& into, const Utf8ReadingLosses& more);

// The whole text at once, as Utf8ToCp1251Reader reads it.
std::string Utf8ToCp1251Lossy(std::string_view utf8, Utf8ReadingLosses* losses = nullptr);
std::string Utf8ToCodePageLossy(std::string_view utf8, CodePage page, Utf8ReadingLosses* losses = nullptr);

// Text saved as UTF-8 more than once: reads it `times` times over, the losses of every reading added.
std::string Utf8ToCp1251Repeatedly(std::string_view utf8, int times, Utf8ReadingLosses* losses = nullptr);

// True when the bytes are valid UTF-8 and hold at least one non-ASCII character, the sign that a
// text is UTF-8 rather than a single-byte code page. With `mayBeCut`, a sequence cut short by the end
// (a sample taken from the middle of a file) is allowed.
bool IsUtf8WithNonAscii(std::string_view bytes, bool mayBeCut = false);

}  // namespace tarvisk
