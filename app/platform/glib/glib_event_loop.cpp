#include "platform/glib/glib_event_loop.h"

#include <glib.h>

#include <limits>
#include <memory>
#include <utility>

#include "core/base/background_threads.h"

namespace lumenar {

namespace {

gboolean runPosted(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void deletePosted(gpointer data) { delete static_cast<std::function<void()>*>(data); }

// Runs fn once on the main context at that priority; safe from any thread.
void postAt(int priority, std::function<void()> fn) {
  g_idle_add_full(priority, &runPosted, new std::function<void()>(std::move(fn)), &deletePosted);
}

// As GIO hands back the end of an operation: before idle work of the loop and
// before a due repaint, either of which could hold it back for frames.
constexpr int kCompletionPriority = G_PRIORITY_DEFAULT;
// GTK resizes at G_PRIORITY_HIGH_IDLE + 10 and redraws at + 20.
constexpr int kBeforeFramePriority = G_PRIORITY_HIGH_IDLE;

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

void GlibEventLoop::post(std::function<void()> fn) { postAt(G_PRIORITY_DEFAULT_IDLE, std::move(fn)); }

void GlibEventLoop::postCompletion(std::function<void()> fn) { postAt(kCompletionPriority, std::move(fn)); }

void GlibEventLoop::postBeforeFrame(std::function<void()> fn) { postAt(kBeforeFramePriority, std::move(fn)); }

void GlibEventLoop::runOffLoop(std::function<void()> work, std::function<void()> done) {
  // The thread keeps nothing of this loop, which may be gone when it ends:
  // GLib gets the call, and the callers' completions check their own owner's
  // liveness. At quit the thread is joined; a `done` posted after the loop
  // ended is never run.
  backgroundThreads().start([work = std::move(work), done = std::move(done)]() mutable {
    work();
    postAt(kCompletionPriority, std::move(done));
  });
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
