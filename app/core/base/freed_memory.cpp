/*
 * Trims glibc's heap, keeping no spare room at its top.
 */
#include "core/base/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lumenar {

void releaseFreedMemory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace lumenar
