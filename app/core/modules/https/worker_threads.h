#pragma once

// Blocking work away from the loop thread: an HTTPS transfer, unpacking and
// moving module files. Each job gets a thread of its own, so that a catalog
// fetch never waits behind a long download. A job takes and returns plain
// data and touches no state of the loop; its outcome comes back through
// EventLoop::post, the one call that is safe from any thread.
//
// Destroying the runner raises stopRequested(), waits for the running jobs to
// end and drops the outcomes not yet delivered, which abandons their waiters.
// Keep it as the last member of its owner, so that it is destroyed first,
// while everything its jobs use still exists.

#include <atomic>
#include <exception>
#include <memory>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/base/background_threads.h"
#include "core/base/event_loop.h"
#include "core/state/task.h"

namespace lumenar {

class WorkerThreads {
 public:
  explicit WorkerThreads(EventLoop& loop) : loop_(loop) {}
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  ~WorkerThreads();

  // Runs fn on a new thread; the task settles on the loop with its result or
  // the error it threw. fn must be copyable and capture only plain data.
  template <class F>
  Task<std::invoke_result_t<F&>> run(F fn);

  // True once the runner is being destroyed; long jobs poll it and give up.
  const std::atomic<bool>& stopRequested() const noexcept { return stop_; }

  EventLoop& loop() const noexcept { return loop_; }

 private:
  template <class R>
  struct Outcome {
    std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> value;
    std::exception_ptr error;
  };

  void start(std::function<void()> job);

  EventLoop& loop_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::atomic<bool> stop_ = false;
  // Its own threads, not the process's: they end with this runner.
  BackgroundThreads threads_;
};

template <class F>
Task<std::invoke_result_t<F&>> WorkerThreads::run(F fn) {
  using R = std::invoke_result_t<F&>;
  Promise<R> promise;
  auto task = promise.task();
  std::weak_ptr<int> alive = alive_;
  EventLoop* loop = &loop_;
  start([loop, alive, promise, fn = std::move(fn)]() mutable {
    auto outcome = std::make_shared<Outcome<R>>();
    try {
      if constexpr (std::is_void_v<R>) {
        fn();
        outcome->value.emplace(true);
      } else {
        outcome->value.emplace(fn());
      }
    } catch (...) {
      outcome->error = std::current_exception();
    }
    // The promise moves to the loop, so that its waiters are resumed, or
    // destroyed, on the loop thread only.
    loop->post([alive, promise = std::move(promise), outcome]() mutable {
      if (alive.expired()) return;
      if (outcome->error) {
        promise.reject(outcome->error);
      } else if constexpr (std::is_void_v<R>) {
        promise.resolve();
      } else {
        promise.resolve(std::move(*outcome->value));
      }
    });
  });
  return task;
}

}  // namespace lumenar
