#include "core/base/prefault.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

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

// Pages backed already are left alone and every stretch between them is
// asked for, at either end too.
TEST(PrefaultTest, PartlyBackedBuffersAreBackedWhole) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t pages = 2 * kPrefaultMinBytes / page + 5;
  void* mapped = ::mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* bytes = static_cast<unsigned char*>(mapped);
  for (std::size_t i = 1; i < pages - 1; i += 3) bytes[i * page + 5] = static_cast<unsigned char>(i);
  prefaultForWriting(bytes, pages * page);
  std::vector<unsigned char> resident(pages);
  ASSERT_EQ(::mincore(mapped, pages * page, resident.data()), 0);
#ifdef MADV_POPULATE_WRITE
  // Without the kernel's support the pages fault in as they are touched.
  if (::madvise(mapped, page, MADV_POPULATE_WRITE) == 0) {
    for (std::size_t i = 0; i < pages; ++i) EXPECT_TRUE(resident[i] & 1) << "page " << i;
  }
#endif
  for (std::size_t i = 0; i < pages; ++i) {
    EXPECT_EQ(bytes[i * page + 5], i % 3 == 1 && i < pages - 1 ? static_cast<unsigned char>(i) : 0) << "page " << i;
  }
  ::munmap(mapped, pages * page);
}

}  // namespace
}  // namespace lumenar
