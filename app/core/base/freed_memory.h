#pragma once

// Memory freed in many pieces (an edition's texts read and dropped, a closed
// tab's tens of thousands of hits and laid-out rows) stays with the
// allocator, which keeps it for later allocations: the process would hold
// the size of the largest moment to its end. Handing it back is one call,
// made after such a moment rather than on every free.

namespace lumenar {

// Gives the pages the allocator holds free back to the system; nothing
// where the C library has no such call.
void releaseFreedMemory();

}  // namespace lumenar
