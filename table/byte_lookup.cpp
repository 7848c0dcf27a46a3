#include "table/byte_lookup.h"

#include <bit>
#include <cstring>

#include "strings/cpu_features.h"

#if defined(__x86_64__) || defined(_M_X64)
#define TARVISK_X86_64 1
#include <immintrin.h>
#if defined(_MSC_VER) && !defined(__clang__)
#define TARVISK_AVX2_FUNCTION
#else
#define TARVISK_AVX2_FUNCTION __attribute__((target("avx2")))
#endif
#endif

namespace tarvisk {

bool ByteLookup::VectorAvailable() {
#ifdef TARVISK_X86_64
  return ProcessorHasAvx2();
#else
  return false;
#endif
}

ByteLookup::ByteLookup(const std::array<unsigned char, 256>& map, int stop, Form form)
    : map_(map), stop_(stop), vector_(form == Form::Best && VectorAvailable()) {}

std::size_t ByteLookup::Run(const unsigned char* src, std::size_t count, char* dst) const {
  return vector_ ? RunVector(src, count, dst) : RunPlain(src, count, dst);
}

std::size_t ByteLookup::RunPlain(const unsigned char* src, std::size_t count, char* dst) const {
  // The map is copied to the stack, so the compiler knows the stores cannot change it and keeps
  // eight loads in flight.
  unsigned char map[256];
  std::memcpy(map, map_.data(), sizeof map);
  if (stop_ >= 0) {
    const void* stop = std::memchr(src, stop_, count);
    if (stop != nullptr) count = static_cast<std::size_t>(static_cast<const unsigned char*>(stop) - src);
  }
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    unsigned char block[8];
    for (std::size_t k = 0; k < 8; ++k) block[k] = map[src[i + k]];
    std::memcpy(dst + i, block, 8);
  }
  for (; i < count; ++i) dst[i] = static_cast<char>(map[src[i]]);
  return count;
}

#ifdef TARVISK_X86_64
namespace {

// 32 bytes at once: the low four bits of each byte pick from a 16-byte row of the map with a
// shuffle, the high four bits pick the row. Each row's 32 results are masked to the bytes of that
// row and merged.
struct VectorMap {
  __m256i rows[16];
};

TARVISK_AVX2_FUNCTION void LoadRows(const unsigned char* map, VectorMap& rows) {
  for (int row = 0; row < 16; ++row) {
    const __m128i half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + 16 * row));
    rows.rows[row] = _mm256_broadcastsi128_si256(half);
  }
}

TARVISK_AVX2_FUNCTION inline __m256i LookUp32(__m256i bytes, const VectorMap& rows) {
  const __m256i lowBits = _mm256_set1_epi8(0x0F);
  const __m256i low = _mm256_and_si256(bytes, lowBits);
  const __m256i high = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), lowBits);
  __m256i result = _mm256_setzero_si256();
  for (int row = 0; row < 16; ++row) {
    const __m256i inRow = _mm256_cmpeq_epi8(high, _mm256_set1_epi8(static_cast<char>(row)));
    const __m256i picked = _mm256_shuffle_epi8(rows.rows[row], low);
    result = _mm256_or_si256(result, _mm256_and_si256(picked, inRow));
  }
  return result;
}

TARVISK_AVX2_FUNCTION std::size_t RunAvx2(const unsigned char* src, std::size_t count,
                                          const unsigned char* map, int stop, char* dst) {
  VectorMap rows;
  LoadRows(map, rows);
  const __m256i stopBytes = _mm256_set1_epi8(static_cast<char>(stop));
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    if (stop >= 0) {
      const auto stops = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, stopBytes)));
      if (stops != 0) {
        const std::size_t before = i + static_cast<std::size_t>(std::countr_zero(stops));
        for (; i < before; ++i) dst[i] = static_cast<char>(map[src[i]]);
        return before;
      }
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), LookUp32(bytes, rows));
  }
  for (; i < count; ++i) {
    if (static_cast<int>(src[i]) == stop) return i;
    dst[i] = static_cast<char>(map[src[i]]);
  }
  return count;
}

}  // namespace
#endif

std::size_t ByteLookup::RunVector(const unsigned char* src, std::size_t count, char* dst) const {
#ifdef TARVISK_X86_64
  // Below a few blocks the rows cost more to load than the shuffles save.
  if (count < 128) return RunPlain(src, count, dst);
  return RunAvx2(src, count, map_.data(), stop_, dst);
#else
  return RunPlain(src, count, dst);
#endif
}

}  // namespace tarvisk
