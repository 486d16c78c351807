#pragma once

// The loop on which all of the application's work runs: the GLib main loop in
// the program (platform/glib/glib_event_loop.h), a hand-driven queue in tests
// (core/base/manual_event_loop.h). Asynchronous work hands its completion back
// through post(), so nothing ever runs re-entrantly inside the caller.
//
// It sits in the bottom area so that every area (the state container, the
// search worker) can name the loop; its implementations live above.

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace lumenar {

// A call scheduled by EventLoop::postDelayed. Destroying the handle cancels the
// call, so a timer that captures `this` lives no longer than its owner: keep
// the handle as a member.
class [[nodiscard]] TimerHandle {
 public:
  // What a loop implementation gives the handle to stop its timer.
  class Control {
   public:
    virtual ~Control() = default;
    virtual void cancel() = 0;
    virtual bool pending() const = 0;
  };

  TimerHandle() = default;
  explicit TimerHandle(std::shared_ptr<Control> control) : control_(std::move(control)) {}
  TimerHandle(TimerHandle&& other) noexcept : control_(std::move(other.control_)) {}
  TimerHandle& operator=(TimerHandle&& other) noexcept {
    if (this != &other) {
      cancel();
      control_ = std::move(other.control_);
    }
    return *this;
  }
  TimerHandle(const TimerHandle&) = delete;
  TimerHandle& operator=(const TimerHandle&) = delete;
  ~TimerHandle() { cancel(); }

  // Stops the call if it has not run yet. Harmless when it has.
  void cancel() {
    if (control_) {
      control_->cancel();
      control_.reset();
    }
  }

  // True until the call has run or been cancelled.
  bool pending() const { return control_ && control_->pending(); }

 private:
  std::shared_ptr<Control> control_;
};

class EventLoop {
 public:
  virtual ~EventLoop() = default;

  // Runs fn on the loop thread after the work posted before it. The one call
  // that is safe from any thread (the search-index worker uses it).
  virtual void post(std::function<void()> fn) = 0;

  // post() for the end of work done on another thread: the program's loop
  // runs it at the priority at which GIO ends its operations, before idle
  // work (and before a repaint that is due), which could otherwise hold a
  // finished result back for frames. Safe from any thread.
  virtual void postCompletion(std::function<void()> fn) { post(std::move(fn)); }

  // post() for work whose outcome a frame that is due should already show:
  // the program's loop runs it before the toolkit lays the window out and
  // paints it, so that a frame never shows a state that is half applied.
  virtual void postBeforeFrame(std::function<void()> fn) { post(std::move(fn)); }

  // Runs `work` where it does not hold up the loop, then `done` on the loop
  // thread. The program's loop gives `work` a thread of its own; this default,
  // which hand-driven loops keep, runs both on a later turn of the loop, so
  // that draining the loop finishes the work. `work` must not throw and must
  // touch nothing that the loop thread may change meanwhile. Loop thread only.
  virtual void runOffLoop(std::function<void()> work, std::function<void()> done) {
    post([work = std::move(work), done = std::move(done)] {
      work();
      done();
    });
  }

  // Runs fn once on the loop thread after at least `delay`. Loop thread only.
  virtual TimerHandle postDelayed(std::chrono::milliseconds delay, std::function<void()> fn) = 0;

  // Monotonic time since an arbitrary origin.
  virtual std::chrono::milliseconds now() const = 0;
};

}  // namespace lumenar
