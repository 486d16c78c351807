#pragma once

// Tasks that complete on the event loop.

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/state/task.h"
#include "core/base/event_loop.h"

namespace lumenar {

// Runs fn on a later turn of the loop; the task settles with fn's result, or
// with the error it threw. Work that reads files synchronously uses it to hand
// its result back without running inside the caller.
template <class F>
Task<std::invoke_result_t<F&>> runOnLoop(EventLoop& loop, F fn) {
  using R = std::invoke_result_t<F&>;
  Promise<R> promise;
  auto task = promise.task();
  loop.post([promise, fn = std::move(fn)]() mutable {
    if constexpr (std::is_void_v<R>) {
      try {
        fn();
      } catch (...) {
        promise.reject(std::current_exception());
        return;
      }
      promise.resolve();
    } else {
      std::optional<R> result;
      try {
        result.emplace(fn());
      } catch (...) {
        promise.reject(std::current_exception());
        return;
      }
      promise.resolve(std::move(*result));
    }
  });
  return task;
}

}  // namespace lumenar
