#pragma once

// The program's event loop: the default GLib main context, which GTK runs.
// Posted calls are idle sources, delayed calls timeout sources; both run in
// the order GLib dispatches them, never inside the caller.

#include "core/base/event_loop.h"

namespace lumenar {

class GlibEventLoop final : public EventLoop {
 public:
  GlibEventLoop() = default;
  GlibEventLoop(const GlibEventLoop&) = delete;
  GlibEventLoop& operator=(const GlibEventLoop&) = delete;

  // Safe from any thread: GLib wakes the main context.
  void post(std::function<void()> fn) override;
  // At G_PRIORITY_DEFAULT; safe from any thread.
  void postCompletion(std::function<void()> fn) override;
  // At G_PRIORITY_HIGH_IDLE, before GTK's resize and redraw; safe from any
  // thread.
  void postBeforeFrame(std::function<void()> fn) override;
  // `work` runs on a detached thread; `done` comes back through
  // postCompletion().
  void runOffLoop(std::function<void()> work, std::function<void()> done) override;
  TimerHandle postDelayed(std::chrono::milliseconds delay, std::function<void()> fn) override;
  std::chrono::milliseconds now() const override;
};

}  // namespace lumenar
