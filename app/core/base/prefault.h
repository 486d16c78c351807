#pragma once

// Large buffers that are about to be filled whole: the pages under them are
// asked for in one call. Touched one by one, each fresh page costs the
// process a page fault, and under a virtual machine a fault takes about ten
// microseconds: an edition's 7 MB verse list alone would spend 20 ms there.

#include <cstddef>

namespace lumenar {

// Backs the whole pages inside [data, data + bytes) with writable memory at
// once. Best effort and without effect on the contents: a buffer under
// kPrefaultMinBytes, a kernel older than Linux 5.14 (no MADV_POPULATE_WRITE)
// or a refusal leaves the pages to be faulted in as they are touched.
void prefaultForWriting(void* data, std::size_t bytes);

// Below this a buffer's pages are few and the call would cost more than it
// saves.
inline constexpr std::size_t kPrefaultMinBytes = 256 * 1024;

}  // namespace lumenar
