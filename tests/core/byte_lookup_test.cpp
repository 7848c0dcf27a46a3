#include "table/byte_lookup.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tarvisk {
namespace {

// The vector form (where this processor has it) and the portable loop give the same bytes and stop
// at the same place, for runs of every length around the vector width and at every alignment.
TEST(ByteLookup, VectorAndPlainFormsAgree) {
  std::mt19937 random(11);
  std::array<unsigned char, 256> map{};
  for (unsigned char& b : map) b = static_cast<unsigned char>(random());
  std::vector<unsigned char> source(700);
  for (unsigned char& b : source) b = static_cast<unsigned char>(random());
  if (!ByteLookup::VectorAvailable()) GTEST_LOG_(INFO) << "no vector form here: the plain form is compared with itself";
  for (const int stop : {-1, 0, static_cast<int>(source[300])}) {
    const ByteLookup best(map, stop);
    const ByteLookup plain(map, stop, ByteLookup::Form::Plain);
    for (std::size_t offset = 0; offset < 33; ++offset) {
      for (std::size_t count = 0; offset + count <= source.size(); count += 1 + count / 8) {
        std::string fast(count, '\0');
        std::string slow(count, '\0');
        const std::size_t fastDone = best.Run(source.data() + offset, count, fast.data());
        const std::size_t slowDone = plain.Run(source.data() + offset, count, slow.data());
        ASSERT_EQ(fastDone, slowDone) << "stop " << stop << ", offset " << offset << ", count " << count;
        ASSERT_EQ(fast.substr(0, fastDone), slow.substr(0, slowDone)) << "stop " << stop << ", offset " << offset;
        std::size_t expectedDone = 0;
        while (expectedDone < count && static_cast<int>(source[offset + expectedDone]) != stop) {
          ASSERT_EQ(static_cast<unsigned char>(slow[expectedDone]), map[source[offset + expectedDone]]);
          ++expectedDone;
        }
        ASSERT_EQ(slowDone, expectedDone);
      }
    }
  }
}

}  // namespace
}  // namespace tarvisk
