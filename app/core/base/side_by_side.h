#pragma once

// Two pieces of work that need nothing of each other, run at once: one on a
// thread of its own, the other on the calling thread. Returns once both have
// ended, so the side thread never outlives the call; an exception of either
// is thrown here once both have ended (the calling thread's first).
//
//   runSideBySide([&] { texts = layOut(edition); }, [&] { parsed = read(file); });

#include <exception>
#include <thread>
#include <utility>

namespace lumenar {

template <class Side, class Here>
void runSideBySide(Side&& side, Here&& here) {
  std::exception_ptr sideError;
  {
    std::jthread thread([&] {
      try {
        std::forward<Side>(side)();
      } catch (...) {
        sideError = std::current_exception();
      }
    });
    std::forward<Here>(here)();
  }
  if (sideError) std::rethrow_exception(sideError);
}

}  // namespace lumenar
