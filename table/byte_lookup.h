// Replacing every byte of a run by its one-byte entry: the converter's hottest loop, with a vector
// form for processors that have one, chosen when the program runs.
#pragma once

#include <array>
#include <cstddef>

namespace tarvisk {

class ByteLookup {
 public:
  enum class Form { Best, Plain };
  // `map[b]` is what byte b becomes. `stop` (0..255, or -1 for none) is a byte the lookup stops
  // before, for a caller that treats it otherwise. `Plain` keeps to the portable loop (for tests).
  ByteLookup(const std::array<unsigned char, 256>& map, int stop, Form form = Form::Best);

  // dst[i] = map[src[i]] up to `count` bytes or the first stop byte; returns how many were done.
  // `dst` and `src` do not overlap.
  std::size_t Run(const unsigned char* src, std::size_t count, char* dst) const;

  // True where the processor running the program has the vector form.
  static bool VectorAvailable();

 private:
  std::size_t RunPlain(const unsigned char* src, std::size_t count, char* dst) const;
  std::size_t RunVector(const unsigned char* src, std::size_t count, char* dst) const;

  std::array<unsigned char, 256> map_;
  int stop_;
  bool vector_;
};

}  // namespace tarvisk
