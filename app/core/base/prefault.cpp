#include "core/base/prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace lumenar {

void prefaultForWriting(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  if (data == nullptr || bytes < kPrefaultMinBytes) return;
  static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  // Whole pages only: the pages at either edge may be shared with other
  // allocations, which fault as they always did.
  const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
  const std::uintptr_t last = (begin + bytes) & ~(page - 1);
  if (last <= first) return;
  // Memory handed back and given out again is mostly backed already, and
  // asking for such pages costs the kernel a walk over each of them: only
  // the stretches that are not resident are asked for.
  const std::size_t pages = (last - first) / page;
  std::vector<unsigned char> resident(pages);
  if (::mincore(reinterpret_cast<void*>(first), last - first, resident.data()) != 0) {
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
    return;
  }
  for (std::size_t i = 0; i < pages;) {
    if (resident[i] & 1) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < pages && !(resident[j] & 1)) ++j;
    ::madvise(reinterpret_cast<void*>(first + i * page), (j - i) * page, MADV_POPULATE_WRITE);
    i = j;
  }
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace lumenar
