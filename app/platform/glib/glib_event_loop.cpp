#include "platform/glib/glib_event_loop.h"

#include <glib.h>

#include <limits>
#include <memory>
#include <thread>
#include <utility>

namespace lumenar {

namespace {

gboolean runPosted(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void deletePosted(gpointer data) { delete static_cast<std::function<void()>*>(data); }

// Shared by the timeout source and its handle. The source owns one reference
// (released when GLib destroys the source), the handle the other.
struct GlibTimer final : TimerHandle::Control {
  std::function<void()> fn;
  guint sourceId = 0;
  bool done = false;

  void cancel() override {
    if (done) return;
    done = true;
    // Removing the source drops its reference; keep this one alive meanwhile.
    if (sourceId != 0) g_source_remove(std::exchange(sourceId, 0U));
  }
  bool pending() const override { return !done; }
};

gboolean runTimer(gpointer data) {
  auto& timer = **static_cast<std::shared_ptr<GlibTimer>*>(data);
  timer.done = true;
  timer.sourceId = 0;
  auto fn = std::move(timer.fn);
  if (fn) fn();
  return G_SOURCE_REMOVE;
}

void deleteTimer(gpointer data) { delete static_cast<std::shared_ptr<GlibTimer>*>(data); }

}  // namespace

void GlibEventLoop::post(std::function<void()> fn) {
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &runPosted, new std::function<void()>(std::move(fn)), &deletePosted);
}

void GlibEventLoop::runOffLoop(std::function<void()> work, std::function<void()> done) {
  // The thread keeps nothing of this loop: post() only hands GLib the call,
  // and the callers' completions check their own owner's liveness.
  std::thread([work = std::move(work), done = std::move(done)]() mutable {
    work();
    // Delivered as GIO delivers the end of an operation, at the default
    // priority: before idle work of the loop, which could hold it for
    // frames.
    g_idle_add_full(G_PRIORITY_DEFAULT, &runPosted, new std::function<void()>(std::move(done)), &deletePosted);
  }).detach();
}

TimerHandle GlibEventLoop::postDelayed(std::chrono::milliseconds delay, std::function<void()> fn) {
  auto timer = std::make_shared<GlibTimer>();
  timer->fn = std::move(fn);
  const auto count = delay.count();
  const guint interval = count <= 0 ? 0U
                         : count >= std::numeric_limits<guint>::max() ? std::numeric_limits<guint>::max()
                                                                      : static_cast<guint>(count);
  timer->sourceId = g_timeout_add_full(G_PRIORITY_DEFAULT, interval, &runTimer,
                                       new std::shared_ptr<GlibTimer>(timer), &deleteTimer);
  return TimerHandle(timer);
}

std::chrono::milliseconds GlibEventLoop::now() const {
  return std::chrono::milliseconds(g_get_monotonic_time() / 1000);
}

}  // namespace lumenar
