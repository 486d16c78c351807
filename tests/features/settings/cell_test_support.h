#pragma once

// Driving cells and their operations in tests: a container on a hand-driven
// loop, and the outcome of a task once the loop has run dry.

#include <optional>
#include <stdexcept>
#include <utility>

#include "core/state/container.h"
#include "core/base/manual_event_loop.h"

namespace lumenar::testing {

// Runs the loop until nothing is ready and returns the task's outcome.
template <class T>
TaskResult<T> settle(ManualEventLoop& loop, Task<T> task) {
  std::optional<TaskResult<T>> outcome;
  std::move(task).onSettled([&outcome](TaskResult<T> result) { outcome.emplace(std::move(result)); });
  loop.drain();
  if (!outcome) throw std::logic_error("the task did not settle");
  return std::move(*outcome);
}

// The description of the error a task ended with; empty when it succeeded.
template <class T>
std::string errorOf(TaskResult<T> result) {
  return result.hasError() ? describeError(result.error()) : std::string();
}

}  // namespace lumenar::testing
