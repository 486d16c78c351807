#pragma once

// An event loop driven by hand, for tests: nothing runs until the test calls
// drain() or advance(), and time only moves with advance().
//
//   ManualEventLoop loop;
//   loop.post([] { ... });
//   auto timer = loop.postDelayed(std::chrono::milliseconds(400), [] { ... });
//   loop.drain();                                   // runs the posted call
//   loop.advance(std::chrono::milliseconds(400));   // fires the timer
//
// Header only, in the bottom area, so that every area's tests can use it.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/base/event_loop.h"

namespace lumenar {

class ManualEventLoop final : public EventLoop {
 public:
  ManualEventLoop() = default;
  ManualEventLoop(const ManualEventLoop&) = delete;
  ManualEventLoop& operator=(const ManualEventLoop&) = delete;

  void post(std::function<void()> fn) override {
    {
      std::lock_guard lock(mutex_);
      posted_.push_back(std::move(fn));
    }
    postedSignal_.notify_all();
  }

  TimerHandle postDelayed(std::chrono::milliseconds delay, std::function<void()> fn) override {
    auto timer = std::make_shared<Timer>();
    timer->due = now_ + (delay.count() > 0 ? delay : std::chrono::milliseconds(0));
    timer->sequence = nextSequence_++;
    timer->fn = std::move(fn);
    timers_.push_back(timer);
    return TimerHandle(timer);
  }

  std::chrono::milliseconds now() const override { return now_; }

  // Runs posted calls (first in, first out) and timers that are due, including
  // whatever they post in turn, until nothing is ready. Returns how many ran.
  std::size_t drain() {
    std::size_t ran = 0;
    while (runOneReady()) ++ran;
    return ran;
  }

  // Moves the clock forward by `delta`. Timers fire in due order, each with
  // the clock set to its due time and with the posted work drained after it.
  std::size_t advance(std::chrono::milliseconds delta) {
    const auto target = now_ + delta;
    std::size_t ran = drain();
    while (auto timer = earliestTimer(target)) {
      now_ = timer->due;
      fire(timer);
      ++ran;
      ran += drain();
    }
    now_ = target;
    return ran + drain();
  }

  // Posted calls not yet run.
  std::size_t pendingCount() const {
    std::lock_guard lock(mutex_);
    return posted_.size();
  }

  // Timers neither fired nor cancelled.
  std::size_t pendingTimerCount() const {
    std::size_t count = 0;
    for (const auto& timer : timers_) {
      if (timer->pending()) ++count;
    }
    return count;
  }

  // Blocks until a call is posted (from another thread) or the timeout passes;
  // true when work is queued. Tests of background work wait with it.
  bool waitForPost(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return postedSignal_.wait_for(lock, timeout, [this] { return !posted_.empty(); });
  }

 private:
  struct Timer final : TimerHandle::Control {
    std::chrono::milliseconds due{0};
    std::uint64_t sequence = 0;
    std::function<void()> fn;
    bool done = false;
    void cancel() override {
      done = true;
      fn = nullptr;
    }
    bool pending() const override { return !done; }
  };

  bool runOneReady() {
    std::function<void()> next;
    {
      std::lock_guard lock(mutex_);
      if (!posted_.empty()) {
        next = std::move(posted_.front());
        posted_.pop_front();
      }
    }
    if (next) {
      next();
      return true;
    }
    if (auto timer = earliestTimer(now_)) {
      fire(timer);
      return true;
    }
    return false;
  }

  // The pending timer due first at or before `limit` (ties in posting order).
  std::shared_ptr<Timer> earliestTimer(std::chrono::milliseconds limit) {
    std::erase_if(timers_, [](const auto& timer) { return timer->done; });
    std::shared_ptr<Timer> best;
    for (const auto& timer : timers_) {
      if (timer->due > limit) continue;
      if (!best || timer->due < best->due ||
          (timer->due == best->due && timer->sequence < best->sequence)) {
        best = timer;
      }
    }
    return best;
  }

  static void fire(const std::shared_ptr<Timer>& timer) {
    auto fn = std::move(timer->fn);
    timer->done = true;
    if (fn) fn();
  }

  mutable std::mutex mutex_;
  std::condition_variable postedSignal_;
  std::deque<std::function<void()>> posted_;
  std::vector<std::shared_ptr<Timer>> timers_;
  std::chrono::milliseconds now_{0};
  std::uint64_t nextSequence_ = 0;
};

}  // namespace lumenar
