#include "core/base/background_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace lumenar {
namespace {

TEST(BackgroundThreads, StopAndJoinWaitsForEveryJobThatWasStarted) {
  BackgroundThreads threads;
  std::atomic<int> ended = 0;
  std::atomic<int> sawStop = 0;
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(threads.start([&] {
      // A long job polls for the quit and gives up.
      while (!threads.stopRequested()) std::this_thread::yield();
      ++sawStop;
      ++ended;
    }));
  }
  ASSERT_TRUE(threads.start([&] { ++ended; }));
  threads.stopAndJoin();
  EXPECT_EQ(ended.load(), 9);
  EXPECT_EQ(sawStop.load(), 8);

  // Nothing runs after the stop, and a second stop is harmless.
  EXPECT_FALSE(threads.start([&] { ++ended; }));
  threads.stopAndJoin();
  EXPECT_EQ(ended.load(), 9);
}

TEST(BackgroundThreads, AJobThatStartsAnotherDuringTheStopIsNotHeldUp) {
  // The stop joins without holding what start takes: a job that starts
  // another while it is joined gets a refusal, not a deadlock.
  BackgroundThreads threads;
  std::atomic<bool> innerStarted = true;
  std::atomic<bool> innerRan = false;
  ASSERT_TRUE(threads.start([&] {
    while (!threads.stopRequested()) std::this_thread::yield();
    innerStarted = threads.start([&] { innerRan = true; });
  }));
  threads.stopAndJoin();
  EXPECT_FALSE(innerStarted.load());
  EXPECT_FALSE(innerRan.load());
}

TEST(BackgroundThreads, EndedJobsAreJoinedAsNewOnesStart) {
  // Many short jobs over a long run leave no thread behind to join.
  BackgroundThreads threads;
  std::atomic<int> ended = 0;
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(threads.start([&] { ++ended; }));
  threads.stopAndJoin();
  EXPECT_EQ(ended.load(), 200);
}

}  // namespace
}  // namespace lumenar
