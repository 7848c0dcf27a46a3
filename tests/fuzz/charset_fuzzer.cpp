// Feeds arbitrary bytes to the charset reader, the number parse and the UTF-8 conversion, and checks
// the properties that hold for every input.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "strings/byte_string.h"
#include "strings/cp1251.h"
#include "table/charset_file.h"
#include "table/decode.h"
#include "table/presets.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The same bytes decoded through the table they loaded: in one piece, byte by byte as the rule
// says, and in chunks of a size taken from the input, all alike.
void CheckDecoder(std::string_view bytes, const tarvisk::SubstitutionTable& table) {
  const int width = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 12;
  std::string naive;
  for (char c : bytes) naive += table.entries[static_cast<unsigned char>(c)];
  const std::string whole = tarvisk::DecodeAndWrap(bytes, table, width);
  Check(whole == tarvisk::Wrap(naive, width));
  const std::size_t chunk = bytes.size() < 2 ? 1 : static_cast<unsigned char>(bytes[1]) % 17 + 1;
  tarvisk::StreamDecoder decoder(table, width);
  std::string streamed;
  for (std::size_t at = 0; at < bytes.size(); at += chunk) decoder.Feed(bytes.substr(at, chunk), streamed);
  decoder.Finish(streamed);
  Check(streamed == whole);
}

void CheckCharsetReader(std::string_view bytes) {
  tarvisk::ReadCharsetFile(bytes, [&](int code, const std::string& value) {
    Check(code >= 0 && code < tarvisk::kTableSize);
    Check(value.size() <= bytes.size());
  });

  // Whatever a file loads, saving it and loading the save gives the same table back: the reader
  // never produces an entry that the writer cannot keep.
  // Loading is the lines applied one by one, with each named cell shown once, with its final entry.
  tarvisk::SubstitutionTable lineByLine;
  tarvisk::FillPreset(tarvisk::PresetKind::Plain, lineByLine, nullptr);
  std::array<bool, tarvisk::kTableSize> named{};
  tarvisk::ReadCharsetFile(bytes, [&](int code, std::string value) {
    lineByLine.entries[static_cast<std::size_t>(code)] = std::move(value);
    named[static_cast<std::size_t>(code)] = true;
  });
  tarvisk::SubstitutionTable loaded;
  tarvisk::FillPreset(tarvisk::PresetKind::Plain, loaded, nullptr);
  std::array<int, tarvisk::kTableSize> cellWrites{};
  tarvisk::LoadCharsetFile(bytes, loaded, [&](int code, std::string_view text) {
    Check(text == loaded.entries[static_cast<std::size_t>(code)]);
    ++cellWrites[static_cast<std::size_t>(code)];
  });
  Check(loaded.entries == lineByLine.entries);
  for (std::size_t code = 0; code < named.size(); ++code) Check(cellWrites[code] == (named[code] ? 1 : 0));
  tarvisk::SubstitutionTable reloaded;
  tarvisk::LoadCharsetFile(tarvisk::WriteCharsetFile(loaded), reloaded, nullptr);
  Check(reloaded.entries == loaded.entries);
  CheckDecoder(bytes, loaded);
}

void CheckNumberParse(std::string_view bytes) {
  const std::int32_t value = tarvisk::ParseNumber(bytes);
  Check(tarvisk::ParseNumber(" \t" + std::string(bytes)) == value);
  const bool startsWithNumber =
      !bytes.empty() && (bytes[0] == '$' || bytes[0] == '%' || (bytes[0] >= '0' && bytes[0] <= '9'));
  if (startsWithNumber) {
    const auto negated = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value));
    Check(tarvisk::ParseNumber("-" + std::string(bytes)) == negated);
    Check(tarvisk::ParseNumber("+" + std::string(bytes)) == value);
  }
  int code = 0;
  std::string entry;
  if (tarvisk::ParseCharsetLine(bytes, code, entry)) Check(code >= 0 && code < tarvisk::kTableSize);
}

void CheckUtf8(std::string_view bytes) {
  // Strict decoding accepts only the shortest form, so a successful conversion re-encodes exactly.
  if (const auto cp1251 = tarvisk::Utf8ToCp1251(bytes)) Check(tarvisk::Cp1251ToUtf8(*cp1251) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckCharsetReader(bytes);
  CheckNumberParse(bytes);
  CheckUtf8(bytes);
  return 0;
}
