/*
 * Runs GlibEventLoop on the real default main context and checks order, timing and threads. Work
 * is queued first and then iterateUntil turns the context until the expected results are in, since
 * nothing runs before the context is iterated. Several tests share one method: queue entries at
 * different priorities, let them write their names into a vector, and compare the order. The order
 * wanted is completions, then a due repaint, then posted calls.
 */
#include "platform/glib/glib_event_loop.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/state/container.h"
#include "core/state/loop_task.h"

namespace lumenar {
namespace {

using std::chrono::milliseconds;

// Iterates the default main context until `done` holds; gives up after many
// iterations so that a fault fails the test instead of hanging it.
bool iterateUntil(const std::function<bool()>& done) {
  // TRUE lets an iteration sleep until a source is ready, so waiting for a timer does not spin.
  // The condition is tested before each iteration, so a result already present costs none.
  for (int i = 0; i < 100000 && !done(); ++i) g_main_context_iteration(nullptr, TRUE);
  return done();
}

// What GTK's frame clock uses for painting a frame that is due.
void addRepaint(std::vector<std::string>& order) {
  // GLib runs lower numbers first. G_PRIORITY_HIGH_IDLE is 100, so this source has 120: behind
  // default priority (0) and ahead of default idle work (200).
  g_idle_add_full(
      G_PRIORITY_HIGH_IDLE + 20,
      [](gpointer data) -> gboolean {
        static_cast<std::vector<std::string>*>(data)->push_back("repaint");
        // Makes the source run once; otherwise "repaint" would be added again on later iterations.
        return G_SOURCE_REMOVE;
      },
      &order, nullptr);
}

TEST(GlibEventLoopTest, PostedCallsRunInOrderOnTheMainContext) {
  GlibEventLoop loop;
  std::vector<std::string> order;
  loop.post([&] {
    order.push_back("a");
    // Posted while "a" runs, when "b" is already waiting, so it goes to the back of the queue.
    loop.post([&] { order.push_back("c"); });
  });
  loop.post([&] { order.push_back("b"); });
  EXPECT_TRUE(order.empty());
  ASSERT_TRUE(iterateUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(GlibEventLoopTest, TimersFireAfterTheirDelayUnlessCancelled) {
  GlibEventLoop loop;
  std::vector<std::string> fired;
  // Taken before the timers are made, so the elapsed time checked below cannot come out shorter
  // than the delay.
  const auto start = loop.now();
  auto cancelled = loop.postDelayed(milliseconds(5), [&] { fired.push_back("cancelled"); });
  auto kept = loop.postDelayed(milliseconds(20), [&] { fired.push_back("kept"); });
  { auto dropped = loop.postDelayed(milliseconds(5), [&] { fired.push_back("dropped"); }); }
  // The cancelled and the dropped timer were due at 5 ms, ahead of the kept one at 20 ms. Had
  // either survived, it would be the first entry in fired.
  cancelled.cancel();
  ASSERT_TRUE(iterateUntil([&] { return !fired.empty(); }));
  EXPECT_EQ(fired, (std::vector<std::string>{"kept"}));
  EXPECT_FALSE(kept.pending());
  EXPECT_GE(loop.now() - start, milliseconds(20));
  kept.cancel();  // after firing: harmless
}

TEST(GlibEventLoopTest, PostFromAnotherThreadWakesTheLoop) {
  GlibEventLoop loop;
  bool ran = false;
  std::thread worker([&] { loop.post([&] { ran = true; }); });
  // Joining first means the post is complete before the loop is turned, and ran is touched by this
  // thread alone.
  worker.join();
  ASSERT_TRUE(iterateUntil([&] { return ran; }));
}

TEST(GlibEventLoopTest, ACompletionFromAnotherThreadRunsBeforeIdleWorkAndARepaint) {
  GlibEventLoop loop;
  std::vector<std::string> order;
  // Queued in the reverse of the order expected below, so that the result can come only from the
  // priorities and not from the order of arrival.
  loop.post([&] { order.push_back("posted"); });
  addRepaint(order);
  std::thread worker([&] { loop.postCompletion([&] { order.push_back("completion"); }); });
  worker.join();
  ASSERT_TRUE(iterateUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<std::string>{"completion", "repaint", "posted"}));
}

// The work runs on the loop of whoever reads the provider, not on another thread, and its 7
// appears below as "read 7".
constinit const AsyncProvider<int> readOnTheLoopProvider =
    makeAsyncProvider<int>("readOnTheLoopProvider", [](Ref& ref) { return runOnLoop(ref.loop(), [] { return 7; }); });

// A small file read started while the screens are built reaches its
// listeners before the window is painted, not a frame later.
TEST(GlibEventLoopTest, AReadOnTheLoopReachesTheListenersOfItsCellBeforeADueRepaint) {
  GlibEventLoop loop;
  std::vector<std::string> order;
  loop.post([&] { order.push_back("posted"); });
  Container container(loop);
  Subscription listening = container.listen(
      readOnTheLoopProvider,
      [&](const AsyncValue<int>& value) {
        // Notices of a value still loading are left out, so order reaches three entries only once
        // the read has finished.
        if (!value.isLoading() && value.hasValue()) order.push_back("read " + std::to_string(value.value()));
      },
      ListenOptions::immediately());
  addRepaint(order);
  ASSERT_TRUE(iterateUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<std::string>{"read 7", "repaint", "posted"}));
}

TEST(GlibEventLoopTest, OffLoopWorkRunsOnAnotherThreadAndCompletesOnTheLoop) {
  GlibEventLoop loop;
  const std::thread::id loopThread = std::this_thread::get_id();
  std::thread::id workThread;
  std::thread::id doneThread;
  bool workFinishedFirst = false;
  bool done = false;
  loop.runOffLoop([&] { workThread = std::this_thread::get_id(); },
                  [&] {
                    doneThread = std::this_thread::get_id();
                    // A default thread id stands for no thread. If the completion ran before the
                    // work, workThread would still hold it.
                    workFinishedFirst = workThread != std::thread::id();
                    done = true;
                  });
  ASSERT_TRUE(iterateUntil([&] { return done; }));
  EXPECT_NE(workThread, loopThread);
  EXPECT_EQ(doneThread, loopThread);
  EXPECT_TRUE(workFinishedFirst);
}

}  // namespace
}  // namespace lumenar
