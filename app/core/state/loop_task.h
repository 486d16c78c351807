#pragma once

// Tasks that complete on the event loop.

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/state/task.h"
#include "core/base/event_loop.h"

namespace lumenar {

// Runs fn on a later turn of the loop; the task settles with fn's result, or
// with the error it threw. Work that reads files synchronously uses it to hand
// its result back without running inside the caller. It runs as a completion
// does, before idle work: a small read started while the screens are built
// is then settled before the window is first shown, not a frame later.
template <class F>
Task<std::invoke_result_t<F&>> runOnLoop(EventLoop& loop, F fn) {
  using R = std::invoke_result_t<F&>;
  Promise<R> promise;
  auto task = promise.task();
  loop.postCompletion([promise, fn = std::move(fn)]() mutable {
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

// Runs fn through EventLoop::runOffLoop: away from the loop thread where the
// loop can, so fn must only read files and plain data of its own. The task
// settles on the loop with fn's result, or with the error it threw.
template <class F>
Task<std::invoke_result_t<F&>> runOffLoop(EventLoop& loop, F fn) {
  using R = std::invoke_result_t<F&>;
  static_assert(!std::is_void_v<R>, "the work gives a result");
  struct Outcome {
    std::optional<R> value;
    std::exception_ptr error;
  };
  Promise<R> promise;
  auto task = promise.task();
  auto outcome = std::make_shared<Outcome>();
  loop.runOffLoop(
      [outcome, fn = std::move(fn)]() mutable {
        try {
          outcome->value.emplace(fn());
        } catch (...) {
          outcome->error = std::current_exception();
        }
      },
      [outcome, promise]() mutable {
        if (outcome->error) {
          promise.reject(outcome->error);
          return;
        }
        promise.resolve(std::move(*outcome->value));
      });
  return task;
}

}  // namespace lumenar
