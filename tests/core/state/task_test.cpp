/*
 * Checks how tasks, promises and coroutines pass on values, errors and ownership. Small coroutines
 * await a task the test controls, and the test then settles or drops its source and looks at what
 * ran. A promise resumes its waiter directly, while work given to a loop settles only when that
 * loop is drained. A task has one consumer, so results are taken by moving the task into
 * `outcomeOf`.
 */
#include "core/state/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/state/loop_task.h"
#include "core/base/manual_event_loop.h"

namespace lumenar {
namespace {

// An error in the input is thrown by the `co_await` and becomes this task's own error, without any
// handling here.
Task<int> addOne(Task<int> input) {
  int value = co_await std::move(input);
  co_return value + 1;
}

// The frame keeps `log` as a reference, so the vector must outlive the coroutine, even while it is
// suspended.
Task<void> record(std::vector<std::string>& log, Task<std::string> input) {
  log.push_back("before");
  log.push_back(co_await std::move(input));
  log.push_back("after");
}

Task<int> failing() {
  throw std::runtime_error("broken");
  // Never reached, but it makes the function a coroutine: the exception is then stored in the task
  // instead of leaving the call.
  co_return 0;
}

// Sets a flag when the frame that owns it is destroyed.
struct FrameGuard {
  bool* destroyed;
  ~FrameGuard() { *destroyed = true; }
};

// The guard lives in the coroutine frame, so its flag is set both when the body ends and when the
// frame is destroyed while suspended. `resumed` tells the two apart.
Task<int> waitWithGuard(Task<int> input, bool* destroyed, bool* resumed) {
  FrameGuard guard{destroyed};
  int value = co_await std::move(input);
  *resumed = true;
  co_return value;
}

// Consumes the task, which must have settled already: the callback then runs before `onSettled`
// returns, while the local it refers to still exists.
template <class T>
TaskResult<T> outcomeOf(Task<T> task) {
  std::optional<TaskResult<T>> outcome;
  std::move(task).onSettled([&](TaskResult<T> result) { outcome.emplace(std::move(result)); });
  EXPECT_TRUE(outcome.has_value()) << "the task has not settled";
  return std::move(*outcome);
}

TEST(TaskTest, CoroutineRunsAtOnceAndResumesWhenThePromiseSettles) {
  Promise<std::string> promise;
  std::vector<std::string> log;
  auto task = record(log, promise.task());
  EXPECT_EQ(log, (std::vector<std::string>{"before"}));
  EXPECT_FALSE(task.settled());

  promise.resolve("middle");
  EXPECT_EQ(log, (std::vector<std::string>{"before", "middle", "after"}));
  EXPECT_TRUE(task.settled());
}

TEST(TaskTest, ValuesAndErrorsFlowThroughAwaitAndThen) {
  EXPECT_EQ(outcomeOf(addOne(readyTask(41))).get(), 42);

  auto chained = readyTask(std::string("ab")).then([](std::string text) { return text.size(); });
  EXPECT_EQ(outcomeOf(std::move(chained)).get(), 2U);

  // A callback that returns a task is unwrapped: the chain yields the inner 20, not a task holding
  // it.
  auto nested = readyTask(2).then([](int n) { return readyTask(n * 10); });
  EXPECT_EQ(outcomeOf(std::move(nested)).get(), 20);

  bool called = false;
  // An error passes by the callback and arrives unchanged at the end of the chain.
  auto skipped = failing().then([&](int n) {
    called = true;
    return n;
  });
  auto result = outcomeOf(std::move(skipped));
  EXPECT_FALSE(called);
  ASSERT_TRUE(result.hasError());
  // `get()` rethrows the stored exception. The inner handler checks its text and throws it on, so
  // that the outer check still sees its type.
  EXPECT_THROW(
      {
        try {
          result.get();
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "broken");
          throw;
        }
      },
      std::runtime_error);
}

TEST(TaskTest, PromiseRejectsSecondSettlementAndSecondTask) {
  Promise<int> promise;
  auto task = promise.task();
  EXPECT_THROW((void)promise.task(), StateError);
  promise.resolve(1);
  try {
    promise.resolve(2);
    FAIL() << "a second resolve must throw";
  } catch (const StateError& error) {
    EXPECT_STREQ(error.what(), "This promise was already settled.");
  }
  // The refused calls leave the first result in place: the task still yields 1, not 2.
  EXPECT_EQ(outcomeOf(std::move(task)).get(), 1);
}

TEST(TaskTest, ConsumedTaskCannotBeAwaitedAgain) {
  auto task = readyTask(1);
  auto moved = std::move(task);
  EXPECT_FALSE(task.valid());
  try {
    // Moving handed the result over to `moved`, so the empty task throws instead of waiting for a
    // callback that would never come.
    std::move(task).onSettled([](TaskResult<int>) {});
    FAIL() << "a consumed task must refuse a second consumer";
  } catch (const StateError& error) {
    EXPECT_STREQ(error.what(), "This task was already consumed.");
  }
  std::move(moved).detach();
}

TEST(TaskTest, AbandonedWorkDestroysTheWaitingFrameWithoutResuming) {
  bool destroyed = false;
  bool resumed = false;
  // Declared outside the block so that it outlives the promise. The frame's destruction can then
  // only be due to the promise, not to the outer task.
  std::optional<Task<int>> outer;
  {
    Promise<int> promise;
    outer.emplace(waitWithGuard(promise.task(), &destroyed, &resumed));
    EXPECT_FALSE(destroyed);
  }
  // The promise went away unsettled: the frame is gone, nothing ran.
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(resumed);
  EXPECT_FALSE(outer->settled());
}

TEST(TaskTest, DetachedCoroutineStillRunsToTheEnd) {
  bool destroyed = false;
  bool resumed = false;
  Promise<int> promise;
  // No task object is left after this line, yet the suspended frame stays alive until the promise
  // resumes it.
  waitWithGuard(promise.task(), &destroyed, &resumed).detach();
  promise.resolve(5);
  EXPECT_TRUE(resumed);
  EXPECT_TRUE(destroyed);
}

TEST(TaskTest, RunOnLoopSettlesOnlyWhenTheLoopRuns) {
  ManualEventLoop loop;
  auto task = runOnLoop(loop, [] { return 7; });
  // The return type is spelled out because a body that only throws would otherwise be deduced as
  // `void`.
  auto failed = runOnLoop(loop, []() -> int { throw std::runtime_error("no file"); });
  int calls = 0;
  auto done = runOnLoop(loop, [&calls] { ++calls; });
  EXPECT_FALSE(task.settled());
  EXPECT_EQ(calls, 0);

  loop.drain();
  EXPECT_EQ(outcomeOf(std::move(task)).get(), 7);
  EXPECT_TRUE(outcomeOf(std::move(failed)).hasError());
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(outcomeOf(std::move(done)).hasError());
}

TEST(TaskTest, RunOffLoopSettlesWithTheResultOrTheErrorOnTheLoop) {
  // A hand-driven loop runs the work on a later turn: draining finishes it.
  ManualEventLoop loop;
  auto task = runOffLoop(loop, [] { return std::string("catalog"); });
  auto failed = runOffLoop(loop, []() -> int { throw std::runtime_error("no folder"); });
  EXPECT_FALSE(task.settled());
  EXPECT_FALSE(failed.settled());

  loop.drain();
  EXPECT_EQ(outcomeOf(std::move(task)).get(), "catalog");
  TaskResult<int> failure = outcomeOf(std::move(failed));
  ASSERT_TRUE(failure.hasError());
  EXPECT_THROW(std::rethrow_exception(failure.error()), std::runtime_error);
}

TEST(TaskTest, DestroyingTheLoopWithQueuedWorkAbandonsIt) {
  bool destroyed = false;
  bool resumed = false;
  std::optional<Task<int>> outer;
  {
    ManualEventLoop loop;
    // The queued job holds the only way to settle the inner task. When the loop goes away with the
    // job unrun, the waiting frame is destroyed as well.
    outer.emplace(waitWithGuard(runOnLoop(loop, [] { return 1; }), &destroyed, &resumed));
  }
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(resumed);
}

TEST(TaskTest, MoveOnlyValuesPassThrough) {
  Promise<std::unique_ptr<int>> promise;
  // The callback takes the pointer by value, so this compiles only if every step moves the result.
  // 21 * 2 gives 42.
  auto task = std::move(promise.task()).then([](std::unique_ptr<int> p) { return *p * 2; });
  promise.resolve(std::make_unique<int>(21));
  EXPECT_EQ(outcomeOf(std::move(task)).get(), 42);
}

}  // namespace
}  // namespace lumenar
