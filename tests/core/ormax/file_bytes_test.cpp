#include "core/ormax/file_bytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <thread>

#include "core/ormax/ormax_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;
using testing::writeBytes;

// The error code of the read's failure, or 0 when it read; `bytes` gets
// what it read.
int readFailure(const fs::path& path, std::size_t maxBytes, std::string* bytes = nullptr) {
  try {
    std::string read = readRegularFileBytes(path, maxBytes);
    if (bytes) *bytes = std::move(read);
    return 0;
  } catch (const fs::filesystem_error& e) {
    return e.code().value();
  }
}

TEST(ReadRegularFileBytes, ReadsUpToTheBoundAndRefusesPastIt) {
  TempFolder dir;
  writeBytes(dir / "ten.txt", "0123456789");
  writeBytes(dir / "hole.txt", "");
  ASSERT_EQ(::truncate(dir.path("hole.txt").c_str(), off_t{1} << 30), 0);
  ASSERT_EQ(::mkfifo(dir.path("pipe.txt").c_str(), 0600), 0);

  struct Case {
    const char* name;
    std::size_t maxBytes;
    int error;
  };
  const Case cases[] = {
      {"ten.txt", 10, 0},
      {"ten.txt", 9, EFBIG},
      // A gigabyte hole is refused by its size, before any byte is read.
      {"hole.txt", std::size_t{256} << 20, EFBIG},
      // Opening a pipe would wait for a writer.
      {"pipe.txt", 1 << 20, EINVAL},
      {"absent.txt", 1 << 20, ENOENT},
  };
  for (const Case& c : cases) {
    std::string bytes;
    EXPECT_EQ(readFailure(dir / c.name, c.maxBytes, &bytes), c.error) << c.name << " " << c.maxBytes;
    if (c.error == 0) EXPECT_EQ(bytes, "0123456789");
  }
  EXPECT_EQ(readFailure(dir.path(), 1 << 20), EINVAL);
}

TEST(ReadRegularFileBytes, AFileThatGrowsWhileItIsReadStopsAtTheBound) {
  TempFolder dir;
  const std::string path = dir.path("growing.txt");
  writeBytes(path, "start\n");
  const std::size_t bound = std::size_t{16} << 20;
  std::atomic<bool> readDone = false;
  // Grows by holes, which cost no disk, far past the bound unless the read
  // ended first.
  std::thread grower([&] {
    for (off_t size = 1 << 20; size <= (off_t{64} << 30) && !readDone; size += 1 << 20) {
      if (::truncate(path.c_str(), size) != 0) break;
    }
  });
  std::string bytes;
  const int error = readFailure(path, bound, &bytes);
  readDone = true;
  grower.join();
  // Refused once past the bound; a read that reached the end first (the
  // grower held back meanwhile) holds no more than the bound either.
  if (error != 0) {
    EXPECT_EQ(error, EFBIG);
  } else {
    EXPECT_LE(bytes.size(), bound);
  }
}

}  // namespace
}  // namespace lumenar
