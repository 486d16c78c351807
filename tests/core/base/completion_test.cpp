/*
 * Checks the pair of Completer, which sets a result, and Completion, which hands it to callbacks.
 * Callbacks attached early wait for the result, later ones run inside then(), and a second result
 * is refused.
 */
#include "core/base/completion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/base/lifetime.h"

namespace lumenar {
namespace {

TEST(CompletionTest, CallbacksRunOnceInOrderAndLateOnesAtOnce) {
  Completer<std::optional<bool>> completer;
  Completion<std::optional<bool>> completion = completer.completion();
  std::vector<std::string> seen;
  completion.then([&](const std::optional<bool>& v) { seen.push_back(std::string("a") + (*v ? "1" : "0")); });
  completion.then([&](const std::optional<bool>& v) { seen.push_back(std::string("b") + (*v ? "1" : "0")); });
  EXPECT_FALSE(completion.completed());
  // Reading the value before there is one throws, so callers have to test completed() or use
  // then().
  EXPECT_THROW(completion.value(), LogicError);

  EXPECT_TRUE(completer.complete(true));
  EXPECT_FALSE(completer.complete(false)) << "only the first result counts";
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1"}));

  completion.then([&](const std::optional<bool>& v) { seen.push_back(std::string("c") + (*v ? "1" : "0")); });
  EXPECT_EQ(seen.back(), "c1");
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(completion.value(), std::optional<bool>(true));
}

TEST(CompletionTest, ACallbackThatAttachesAnotherWhileSettlingSeesItCalledOnce) {
  Completer<void> closed;
  int inner = 0;
  // The inner callback is attached while the outer one is being run. It must not be called both at
  // once and again from the waiting list, which would make inner 2.
  closed.completion().then([&] { closed.completion().then([&] { ++inner; }); });
  closed.complete();
  closed.complete();
  EXPECT_EQ(inner, 1);
  EXPECT_TRUE(closed.completed());
}

TEST(CompletionTest, AGuardedCallbackOfAnOwnerThatWentIsNotCalled) {
  Completer<int> completer;
  int seen = 0;
  {
    Lifetime owner;
    // The completer still holds this callback when it completes, after the owner has gone; the
    // guard turns the call into nothing, so seen stays 0.
    completer.completion().then(owner.guarded([&](const int& v) { seen = v; }));
  }
  completer.complete(7);
  EXPECT_EQ(seen, 0);
  EXPECT_FALSE(Completion<int>().completed()) << "a default completion never settles";
}

}  // namespace
}  // namespace lumenar
