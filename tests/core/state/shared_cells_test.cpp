/*
 * Reads and sets the shared cells here and through functions defined in another source file, so
 * separate state per file would show up as an old value.
 */
#include "core/state/shared_cells.h"

#include <gtest/gtest.h>

#include "core/base/manual_event_loop.h"

namespace lumenar::shared_cells_test {
namespace {

TEST(SharedCellsTest, EveryFileNamesTheSameCells) {
  ManualEventLoop loop;
  Container container(loop);
  EXPECT_EQ(container.read(shoutProvider), "hello!");
  setGreetingElsewhere(container, "bonjour");
  EXPECT_EQ(container.read(greetingProvider), "bonjour");
  EXPECT_EQ(shoutSeenElsewhere(container), "bonjour!");

  // 5 * 2 must be seen on both sides.
  container.set(countProvider, 5);
  EXPECT_EQ(twiceCountSeenElsewhere(container), 10);
  EXPECT_EQ(container.read(twiceCountProvider), 10);
}

}  // namespace
}  // namespace lumenar::shared_cells_test
