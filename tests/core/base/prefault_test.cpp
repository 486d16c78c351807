#include "core/base/prefault.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <numeric>
#include <vector>

namespace lumenar {
namespace {

// Asking for the pages never changes what the buffer holds, whatever its
// size and however it lies across pages; tiny and empty buffers are fine.
TEST(PrefaultTest, BuffersKeepTheirBytes) {
  struct Case {
    std::size_t size;
    std::size_t offset;
  };
  const Case cases[] = {{0, 0}, {1, 0}, {4096, 1}, {kPrefaultMinBytes - 1, 0}, {kPrefaultMinBytes, 0},
                        {kPrefaultMinBytes + 4097, 3}, {8 * 1024 * 1024 + 11, 4095}};
  for (const Case& c : cases) {
    std::vector<unsigned char> buffer(c.size + c.offset);
    std::iota(buffer.begin(), buffer.end(), static_cast<unsigned char>(7));
    const std::vector<unsigned char> before = buffer;
    prefaultForWriting(buffer.data() + c.offset, c.size);
    EXPECT_EQ(buffer, before) << c.size << " bytes at offset " << c.offset;
  }
  prefaultForWriting(nullptr, kPrefaultMinBytes);
}

}  // namespace
}  // namespace lumenar
