/*
 * Checks a stack of pages in which each pushed page promises a result of its own type. Popping
 * takes the page off at once but only hands back a PoppedPage; the page's Completion is fulfilled
 * when settle is called on it. The root page cannot be popped.
 */
#include "core/widgets/model/management_page_stack.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lumenar {
namespace {

TEST(ManagementPageStackTest, PushAndPopSettleEachPagesOwnResult) {
  ManagementPageStack<std::string> stack("root");
  Completion<std::optional<bool>> first = stack.push<bool>("first");
  Completion<std::optional<std::string>> second = stack.push<std::string>("second");
  EXPECT_EQ(stack.depth(), 3u);
  EXPECT_EQ(stack.top(), "second");

  std::optional<PoppedPage> popped = stack.pop(std::string("done"));
  ASSERT_TRUE(popped);
  EXPECT_EQ(stack.top(), "first") << "the page below is on top again";
  EXPECT_FALSE(second.completed()) << "the view settles after it has shown the page below";
  popped->settle();
  // Settling a second time changes nothing.
  popped->settle();
  EXPECT_EQ(second.value(), std::optional<std::string>("done"));
  EXPECT_FALSE(first.completed());

  stack.pop()->settle();
  // The completion is fulfilled all the same; nullopt is its value, not a sign that it is still
  // waiting.
  EXPECT_EQ(first.value(), std::nullopt) << "popped without a result";
  EXPECT_EQ(stack.depth(), 1u);
}

TEST(ManagementPageStackTest, TheRootStays) {
  ManagementPageStack<std::string> stack("root");
  EXPECT_FALSE(stack.pop(true));
  EXPECT_FALSE(stack.pop());
  EXPECT_EQ(stack.depth(), 1u);
  EXPECT_EQ(stack.top(), "root");
}

TEST(ManagementPageStackTest, AResultOfAnotherTypeIsRefusedAndChangesNothing) {
  ManagementPageStack<std::string> stack("root");
  Completion<std::optional<bool>> editor = stack.push<bool>("editor");
  // The type is checked before the page is taken off, so after the exception the editor is still
  // on top and can be popped with a bool.
  EXPECT_THROW(stack.pop(std::string("yes")), LogicError);
  EXPECT_EQ(stack.depth(), 2u);
  EXPECT_FALSE(editor.completed());
  stack.pop(false)->settle();
  EXPECT_EQ(editor.value(), std::optional<bool>(false));
}

}  // namespace
}  // namespace lumenar
