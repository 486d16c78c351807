/*
 * Checks that a SharedList made from part of a shared vector keeps that vector alive, compares by
 * value and can be copied and cleared independently.
 */
#include "core/search/shared_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lumenar {
namespace {

TEST(SharedListTest, AStretchReadsItsValuesAfterEveryOtherHolderOfTheBlockIsGone) {
  SharedList<int> middle;
  {
    auto block = std::make_shared<const std::vector<int>>(std::vector<int>{1, 2, 3, 4});
    // The numbers are an offset and a length: from index 1, two values, hence 2 and 3.
    middle = SharedList<int>::sharing(block, 1, 2);
  }
  EXPECT_EQ(middle, (std::vector<int>{2, 3}));
  EXPECT_EQ(middle, (SharedList<int>{2, 3}));
  EXPECT_EQ(middle.front(), 2);
  EXPECT_EQ(middle.back(), 3);
  EXPECT_FALSE(middle == (std::vector<int>{2, 3, 4}));

  SharedList<int> copy = middle;
  // Clearing lets go of this list's own hold only; the copy still reads the block.
  middle.clear();
  EXPECT_TRUE(middle.empty());
  EXPECT_EQ(copy, (std::vector<int>{2, 3}));
  // An empty stretch holds nothing, and equals the empty list.
  EXPECT_EQ(SharedList<int>::sharing(std::make_shared<const std::vector<int>>(std::vector<int>{7}), 0, 0),
            SharedList<int>());
}

}  // namespace
}  // namespace lumenar
