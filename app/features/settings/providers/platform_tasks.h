#pragma once

// The plugin clients' calls as tasks, for start-up code that waits for them
// in order. A failed call fails its task with the client's exception.

#include <optional>

#include "core/state/task.h"
#include "platform/screen_info_client.h"
#include "platform/window_manager_client.h"

namespace lumenar {

// Starts a call that takes a Reply<T> and hands its outcome to a task.
template <class T, class Start>
Task<T> platformCall(Start start) {
  Promise<T> promise;
  Task<T> task = promise.task();
  start([promise](CallOutcome<T> outcome) mutable {
    if (!outcome.ok()) {
      promise.reject(outcome.failure());
    } else {
      promise.resolve(outcome.value());
    }
  });
  return task;
}

// The same for calls that answer nothing.
template <class Start>
Task<void> platformCommand(Start start) {
  Promise<void> promise;
  Task<void> task = promise.task();
  start([promise](CallOutcome<Done> outcome) mutable {
    if (!outcome.ok()) {
      promise.reject(outcome.failure());
    } else {
      promise.resolve();
    }
  });
  return task;
}

}  // namespace lumenar
