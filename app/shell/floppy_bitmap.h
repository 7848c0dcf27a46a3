// The floppy-disk picture of the "save set" menu item, as the bytes of a Windows bitmap file, built at
// compile time from its pixel rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarvisk::app {

inline constexpr int kFloppySide = 15;
inline constexpr std::size_t kFloppyRowBytes = 48;  // 15 pixels of 3 bytes, padded to a multiple of 4
inline constexpr std::size_t kFloppyPixelOffset = 54;
inline constexpr std::size_t kFloppyFileSize = kFloppyPixelOffset + kFloppyRowBytes * kFloppySide;
static_assert(kFloppyFileSize == 774);

// Top row first. K black, O olive, W white, G light grey.
inline constexpr std::array<const char*, kFloppySide> kFloppyRows = {
    "KKKKKKKKKKKKKKK", "KOKWWWWWWWWKGKG", "KOKWWWWWWWWKKKG", "KOKWWWWWWWWKOKG", "KOKWWWWWWWWKOKG",
    "KOKWWWWWWWWKOKG", "KOKWWWWWWWWKOKG", "KOOKKKKKKKKOOKG", "KOOOOOOOOOOOOKG", "KOOKKKKKKKKKOKG",
    "KOOKKKKKKGGKOKG", "KOOKKKKKKGGKOKG", "KOOKKKKKKGGKOKG", "GKKKKKKKKKKKKKG", "GGGGGGGGGGGGGGG",
};

namespace floppy_detail {

struct Rgb {
  std::uint8_t red, green, blue;
};

constexpr Rgb ColourOf(char letter) {
  switch (letter) {
    case 'O': return {128, 128, 0};
    case 'W': return {255, 255, 255};
    case 'G': return {192, 192, 192};
    default: return {0, 0, 0};
  }
}

constexpr void PutLittleEndian(std::array<std::uint8_t, kFloppyFileSize>& bytes, std::size_t at,
                               std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

constexpr std::array<std::uint8_t, kFloppyFileSize> MakeFloppyBitmapFile() {
  std::array<std::uint8_t, kFloppyFileSize> bytes{};
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLittleEndian(bytes, 2, kFloppyFileSize, 4);
  PutLittleEndian(bytes, 10, kFloppyPixelOffset, 4);
  PutLittleEndian(bytes, 14, 40, 4);           // BITMAPINFOHEADER
  PutLittleEndian(bytes, 18, kFloppySide, 4);  // width
  PutLittleEndian(bytes, 22, kFloppySide, 4);  // positive height: rows stored bottom-up
  PutLittleEndian(bytes, 26, 1, 2);            // planes
  PutLittleEndian(bytes, 28, 24, 2);           // bits per pixel; compression stays BI_RGB (0)
  PutLittleEndian(bytes, 34, kFloppyRowBytes * kFloppySide, 4);
  for (int stored = 0; stored < kFloppySide; ++stored) {
    const char* row = kFloppyRows[static_cast<std::size_t>(kFloppySide - 1 - stored)];
    const std::size_t rowStart = kFloppyPixelOffset + kFloppyRowBytes * static_cast<std::size_t>(stored);
    for (int x = 0; x < kFloppySide; ++x) {
      const Rgb colour = ColourOf(row[x]);
      const std::size_t at = rowStart + 3 * static_cast<std::size_t>(x);
      bytes[at] = colour.blue;
      bytes[at + 1] = colour.green;
      bytes[at + 2] = colour.red;
    }
  }
  return bytes;
}

}  // namespace floppy_detail

inline constexpr std::array<std::uint8_t, kFloppyFileSize> kFloppyBitmapFile = floppy_detail::MakeFloppyBitmapFile();

}  // namespace tarvisk::app
