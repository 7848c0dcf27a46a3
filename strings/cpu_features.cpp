/*
 * Ask probes the processor by one of two compile-time routes, raw CPUID queries or the compiler's
 * builtin. Known keeps the answer in a function-local static, so the probe runs at the first query
 * and later ones only read a field.
 */
#include "strings/cpu_features.h"

#if defined(_MSC_VER) && !defined(__clang__) && defined(_M_X64)
#include <intrin.h>
#define TARVISK_CPUID_MSVC 1
#endif

namespace tarvisk {
namespace {

struct Features {
  bool ssse3 = false;
  bool avx2 = false;
};

Features Ask() {
  Features features;
#if defined(TARVISK_CPUID_MSVC)
  int info[4];
  __cpuid(info, 0);
  const int highest = info[0];
  __cpuid(info, 1);
  features.ssse3 = (info[2] & (1 << 9)) != 0;
  // AVX2 also needs the system to save the vector registers (OSXSAVE, and YMM state in XCR0).
  const bool systemSavesYmm = (info[2] & (1 << 27)) != 0 && (info[2] & (1 << 28)) != 0 && (_xgetbv(0) & 6) == 6;
  // Leaf 7 holds the AVX2 bit; below it as highest leaf, the query could return unrelated data.
  if (highest >= 7) {
    __cpuidex(info, 7, 0);
    features.avx2 = systemSavesYmm && (info[1] & (1 << 5)) != 0;
  }
#elif defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  features.ssse3 = __builtin_cpu_supports("ssse3");
  features.avx2 = __builtin_cpu_supports("avx2");
#endif
  return features;
}

const Features& Known() {
  static const Features features = Ask();
  return features;
}

}  // namespace

bool ProcessorHasSsse3() { return Known().ssse3; }
bool ProcessorHasAvx2() { return Known().avx2; }

}  // namespace tarvisk
