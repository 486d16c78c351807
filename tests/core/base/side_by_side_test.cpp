#include "core/base/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace lumenar {
namespace {

// The two pieces overlap: each waits until the other has started, which
// only ends when they run at once.
TEST(SideBySideTest, BothPiecesRunAtOnceAndHaveEndedWhenTheCallReturns) {
  std::atomic<bool> sideStarted = false;
  std::atomic<bool> hereStarted = false;
  bool sideEnded = false;
  std::thread::id sideThread;
  runSideBySide(
      [&] {
        sideThread = std::this_thread::get_id();
        sideStarted = true;
        while (!hereStarted) std::this_thread::yield();
        sideEnded = true;
      },
      [&] {
        hereStarted = true;
        while (!sideStarted) std::this_thread::yield();
      });
  EXPECT_TRUE(sideEnded);
  EXPECT_NE(sideThread, std::this_thread::get_id());
}

TEST(SideBySideTest, AnExceptionIsThrownOnceBothHaveEndedTheCallingThreadsFirst) {
  struct Case {
    bool sideThrows;
    bool hereThrows;
    const char* expected;
  };
  for (const Case& c : {Case{true, false, "side"}, Case{false, true, "here"}, Case{true, true, "here"}}) {
    std::atomic<bool> sideEnded = false;
    std::atomic<bool> hereEnded = false;
    try {
      runSideBySide(
          [&] {
            sideEnded = true;
            if (c.sideThrows) throw std::runtime_error("side");
          },
          [&] {
            // The side piece has ended before this one throws, so a throw
            // here cannot leave it running.
            while (!sideEnded) std::this_thread::yield();
            hereEnded = true;
            if (c.hereThrows) throw std::runtime_error("here");
          });
      ADD_FAILURE() << "nothing thrown for " << c.expected;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.expected);
    }
    EXPECT_TRUE(sideEnded);
    EXPECT_TRUE(hereEnded);
  }
}

}  // namespace
}  // namespace lumenar
