/*
 * Checks ManualEventLoop, whose clock and queue move only when the test tells them to. drain runs
 * what is ready at the current time, advance moves the clock and fires timers on the way, and
 * waitForPost lets the test wait for another thread. Because time is simulated, the tests can name
 * exact milliseconds and orders.
 */
#include "core/base/manual_event_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace lumenar {
namespace {

using std::chrono::milliseconds;

TEST(ManualEventLoopTest, RunsPostedCallsInOrderIncludingNestedOnes) {
  ManualEventLoop loop;
  std::vector<std::string> order;
  loop.post([&] {
    order.push_back("a");
    loop.post([&] { order.push_back("c"); });
  });
  loop.post([&] { order.push_back("b"); });
  EXPECT_TRUE(order.empty()) << "nothing runs inside post";
  EXPECT_EQ(loop.pendingCount(), 2U);
  // Three, though two were pending: drain goes on until the queue is empty, so it also runs the
  // call that "a" posted.
  EXPECT_EQ(loop.drain(), 3U);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(loop.drain(), 0U);
}

TEST(ManualEventLoopTest, TimersFireInDueOrderWithTheClockAtTheirTime) {
  ManualEventLoop loop;
  std::vector<std::string> order;
  auto late = loop.postDelayed(milliseconds(400), [&] { order.push_back("400@" + std::to_string(loop.now().count())); });
  auto early = loop.postDelayed(milliseconds(150), [&] {
    order.push_back("150@" + std::to_string(loop.now().count()));
    // Runs before the second timer of the same due time: posted work is finished between two
    // timers.
    loop.post([&] { order.push_back("posted by 150"); });
  });
  auto tie = loop.postDelayed(milliseconds(150), [&] { order.push_back("second 150"); });

  loop.drain();
  EXPECT_TRUE(order.empty()) << "drain does not move the clock";
  loop.advance(milliseconds(149));
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(early.pending());

  // From 149 this ends at 449. On the way the clock reads 150 and then 400 inside the callbacks,
  // not the final time.
  loop.advance(milliseconds(300));
  EXPECT_EQ(order, (std::vector<std::string>{"150@150", "posted by 150", "second 150", "400@400"}));
  EXPECT_EQ(loop.now(), milliseconds(449));
  EXPECT_FALSE(late.pending());
  EXPECT_EQ(loop.pendingTimerCount(), 0U);
}

TEST(ManualEventLoopTest, CancelledOrDroppedTimersNeverFire) {
  ManualEventLoop loop;
  int fired = 0;
  auto cancelled = loop.postDelayed(milliseconds(10), [&] { ++fired; });
  cancelled.cancel();
  EXPECT_FALSE(cancelled.pending());
  { auto dropped = loop.postDelayed(milliseconds(10), [&] { ++fired; }); }
  auto kept = loop.postDelayed(milliseconds(10), [&] { ++fired; });
  // The moved-to handle now owns the timer. If the move lost it, the count below would be 0 and
  // nothing would fire.
  TimerHandle moved = std::move(kept);
  EXPECT_EQ(loop.pendingTimerCount(), 1U);
  loop.advance(milliseconds(10));
  EXPECT_EQ(fired, 1);
  moved.cancel();  // after firing: harmless
}

TEST(ManualEventLoopTest, ZeroDelayTimerRunsOnDrainAfterPostedWork) {
  ManualEventLoop loop;
  std::vector<std::string> order;
  // Made before the posted call, yet it runs after it: even a timer that is due at once waits for
  // the posted work.
  auto timer = loop.postDelayed(milliseconds(0), [&] { order.push_back("timer"); });
  loop.post([&] { order.push_back("posted"); });
  loop.drain();
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "timer"}));
}

TEST(ManualEventLoopTest, WorkPostedFromAnotherThreadIsWaitedFor) {
  ManualEventLoop loop;
  int result = 0;
  std::thread worker([&loop, &result] {
    loop.post([&result] { result = 42; });
  });
  // The 10 seconds are an upper limit, not a delay. The call itself does not run the posted work;
  // drain does that on this thread.
  EXPECT_TRUE(loop.waitForPost(milliseconds(10000)));
  worker.join();
  loop.drain();
  EXPECT_EQ(result, 42);
  // With the queue drained and no time to wait, the answer is false at once.
  EXPECT_FALSE(loop.waitForPost(milliseconds(0)));
}

}  // namespace
}  // namespace lumenar
