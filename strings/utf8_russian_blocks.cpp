#include "strings/utf8_russian_blocks.h"

#include <array>
#include <cstdint>

#include "strings/cpu_features.h"

#if defined(__x86_64__) || defined(_M_X64)
#define TARVISK_X86_64 1
#include <immintrin.h>
#if defined(_MSC_VER) && !defined(__clang__)
#define TARVISK_SSSE3_FUNCTION
#else
#define TARVISK_SSSE3_FUNCTION __attribute__((target("ssse3")))
#endif
#endif

namespace tarvisk {

bool RussianUtf8BlocksAvailable() {
#ifdef TARVISK_X86_64
  return ProcessorHasSsse3();
#else
  return false;
#endif
}

#ifdef TARVISK_X86_64
namespace {

// For each 8-bit mask of bytes to keep, the shuffle that packs those bytes to the front.
struct PackingShuffles {
  std::array<std::array<unsigned char, 16>, 256> order{};
  std::array<unsigned char, 256> kept{};  // how many bytes each mask keeps
  PackingShuffles() {
    for (unsigned mask = 0; mask < 256; ++mask) {
      unsigned at = 0;
      for (unsigned bit = 0; bit < 8; ++bit) {
        if ((mask & (1u << bit)) != 0) order[mask][at++] = static_cast<unsigned char>(bit);
      }
      kept[mask] = static_cast<unsigned char>(at);
      for (; at < 16; ++at) order[mask][at] = 0x80;  // zero
    }
  }
};

const PackingShuffles& Packing() {
  static const PackingShuffles packing;
  return packing;
}

// Bytes of `v` from `low` to `high` (unsigned), as all-ones.
TARVISK_SSSE3_FUNCTION inline __m128i InRange(__m128i v, unsigned char low, unsigned char high) {
  const __m128i atLeast = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(static_cast<char>(low))), v);
  const __m128i atMost = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(static_cast<char>(high))), v);
  return _mm_and_si128(atLeast, atMost);
}

TARVISK_SSSE3_FUNCTION std::size_t ReadBlocksSsse3(const unsigned char* src, std::size_t size, char*& dst) {
  const PackingShuffles& packing = Packing();
  char* out = dst;
  std::size_t used = 0;
  while (size - used >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + used));
    if (_mm_movemask_epi8(v) == 0) {  // all ASCII
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
      out += 16;
      used += 16;
      continue;
    }
    const __m128i leadD0 = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xD0)));
    const __m128i leadD1 = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xD1)));
    // A second byte in the range of its lead: А-п after D0, р-я after D1.
    const __m128i afterD0 = _mm_and_si128(_mm_slli_si128(leadD0, 1), InRange(v, 0x90, 0xBF));
    const __m128i afterD1 = _mm_and_si128(_mm_slli_si128(leadD1, 1), InRange(v, 0x80, 0x8F));
    const __m128i second = _mm_or_si128(afterD0, afterD1);
    const __m128i lead = _mm_or_si128(leadD0, leadD1);
    const __m128i leadWithSecond = _mm_and_si128(lead, _mm_srli_si128(second, 1));
    const __m128i ascii = _mm_cmpgt_epi8(v, _mm_set1_epi8(-1));
    const auto valid = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(ascii, second), leadWithSecond)));
    const auto leads = static_cast<unsigned>(_mm_movemask_epi8(lead));
    std::size_t taken = 16;
    if (valid != 0xFFFF) {
      // A lead in the last byte has its second byte in the next block: leave it to that block.
      if (valid != 0x7FFF || (leads & 0x8000) == 0) break;
      taken = 15;
    }
    // А-п are D0 90-BF and become C0-EF; р-я are D1 80-8F and become F0-FF.
    const __m128i shift = _mm_or_si128(_mm_and_si128(afterD0, _mm_set1_epi8(0x30)),
                                       _mm_and_si128(afterD1, _mm_set1_epi8(0x70)));
    const __m128i bytes = _mm_add_epi8(v, shift);
    const unsigned keep = ~leads & (taken == 16 ? 0xFFFFu : 0x7FFFu);
    const unsigned lowKeep = keep & 0xFF;
    const unsigned highKeep = keep >> 8;
    const __m128i low = _mm_shuffle_epi8(
        bytes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(packing.order[lowKeep].data())));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
    out += packing.kept[lowKeep];
    const __m128i high = _mm_shuffle_epi8(
        _mm_srli_si128(bytes, 8), _mm_loadu_si128(reinterpret_cast<const __m128i*>(packing.order[highKeep].data())));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), high);
    out += packing.kept[highKeep];
    used += taken;
  }
  dst = out;
  return used;
}

}  // namespace
#endif

std::size_t ReadRussianUtf8Blocks(const unsigned char* src, std::size_t size, char*& dst) {
#ifdef TARVISK_X86_64
  if (RussianUtf8BlocksAvailable()) return ReadBlocksSsse3(src, size, dst);
#endif
  (void)src;
  (void)size;
  (void)dst;
  return 0;
}

}  // namespace tarvisk
