/*
 * Tests how a cell whose value comes from a task moves between loading, data and error. Reading,
 * listening to or asking for the future of loadedProvider calls nextLoad, which puts an open
 * promise in pendingLoads; the test settles that promise by index and drains the loop, and only
 * then does the cell change. Settling without draining leaves the cell loading. The promises and
 * the counter loadsStarted are globals, because the compute functions capture nothing, and the
 * fixture resets them for each test. Further cells built on the first check reloads, dependents,
 * coroutines and one async cell waiting for another.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/state/container.h"
#include "core/state/loop_task.h"
#include "core/base/manual_event_loop.h"

namespace lumenar {
namespace {

// Every load of the async cells below waits on one of these promises; the
// tests settle them in whatever order they need.
std::vector<Promise<int>> pendingLoads;
// Counts calls of nextLoad, so a test can tell a reload that has started from one still waiting
// for a read, and can prove that an override starts none.
int loadsStarted = 0;

// The vector gets a copy of the promise while the task comes from the local one, so settling the
// stored copy must settle the task: copies share one state. Promises are appended, so index 0 is
// the first load of a test, index 1 the second, and so on.
Task<int> nextLoad() {
  ++loadsStarted;
  Promise<int> promise;
  pendingLoads.push_back(promise);
  return promise.task();
}

constexpr auto sourceProvider = makeStateProvider<int>("sourceProvider", [](Ref&) { return 0; });
constexpr auto addendProvider = makeStateProvider<int>("addendProvider", [](Ref&) { return 1000; });
constexpr auto rootProvider =
    makeOverrideOnlyProvider<std::string>("rootProvider", "rootProvider was not overridden at startup.");

// The watched value is thrown away. The watch is there only to record the dependency, so that
// setting sourceProvider makes this cell load again.
constexpr auto loadedProvider = makeAsyncProvider<int>("loadedProvider", [](Ref& ref) {
  (void)ref.watch(sourceProvider);
  return nextLoad();
});

// A coroutine compute function that uses its Ref after waiting.
constexpr auto sumProvider = makeAsyncProvider<int>("sumProvider", [](Ref& ref) -> Task<int> {
  // Watched before the first wait, so the dependency is recorded at once. A change of the source
  // while the load is open therefore starts a newer computation.
  const int source = ref.watch(sourceProvider);
  const int loaded = co_await nextLoad();
  // Here the Ref is used after the coroutine has been suspended, so it has to stay usable until
  // the computation ends. The addend is read, not watched, so changing it would not start a
  // reload.
  co_return source + loaded + ref.read(addendProvider);
});

// The lambda contains no co_await or co_return, so it is a plain function that returns a Task. The
// exception leaves the call itself and is not carried by a task.
constexpr auto throwingProvider = makeAsyncProvider<int>("throwingProvider", [](Ref&) -> Task<int> {
  throw std::runtime_error("cannot start");
});

// Also a plain function: while rootProvider is unset, watch throws before readyTask is reached.
constexpr auto rootedProvider = makeAsyncProvider<std::string>("rootedProvider", [](Ref& ref) -> Task<std::string> {
  return readyTask(ref.watch(rootProvider) + "/bibles");
});

// The error is tested first, so a cell with an error shows it whatever else it holds. A reload
// that still has its old value 5 gives "5 (reloading)".
constexpr auto labelProvider = makeProvider<std::string>("labelProvider", [](Ref& ref) -> std::string {
  const auto loaded = ref.watch(loadedProvider);
  if (loaded.hasError()) return "error: " + loaded.errorText();
  if (!loaded.hasValue()) return "loading";
  return std::to_string(loaded.value()) + (loaded.isLoading() ? " (reloading)" : "");
});

// The key is captured by value because the work runs on a later turn of the loop, when the
// reference passed to the compute function may no longer be valid.
constexpr auto squareFamily = makeAsyncFamily<int, int>(
    "squareFamily", [](Ref& ref, const int& key) { return runOnLoop(ref.loop(), [key] { return key * key; }); });

// Waits for another async cell: watches it (so a reload starts this one over)
// and awaits its data.
constexpr auto doubledLoadProvider = makeAsyncProvider<int>("doubledLoadProvider", [](Ref& ref) -> Task<int> {
  (void)ref.watch(loadedProvider);
  // The future gives plain data to compute with, while the watch above it makes this cell start
  // over when the source reloads.
  const int loaded = co_await ref.future(loadedProvider);
  co_return loaded * 2;
});

// Checks the display text of a FormatException: the error text gets the prefix "FormatException:
// ", whereas a runtime_error shows its message alone.
class FormatError : public FormatException {
 public:
  FormatError() : FormatException("bad fence") {}
};

// Takes the result out of a task that has already settled. The callback must run inside onSettled,
// because the result is unpacked right after it; drain the loop before calling this.
template <class T>
TaskResult<T> outcomeOf(Task<T> task) {
  std::optional<TaskResult<T>> outcome;
  std::move(task).onSettled([&](TaskResult<T> result) { outcome.emplace(std::move(result)); });
  EXPECT_TRUE(outcome.has_value()) << "the task has not settled";
  return std::move(*outcome);
}

class AsyncCellTest : public ::testing::Test {
 protected:
  // Clearing the vector makes the indexes start at 0 again, which the tests rely on when they name
  // a load.
  void SetUp() override {
    pendingLoads.clear();
    loadsStarted = 0;
  }
  void TearDown() override { pendingLoads.clear(); }
  // A fixture member, so it outlives the containers that the test bodies create on it.
  ManualEventLoop loop;
};

TEST_F(AsyncCellTest, LoadsThenHoldsDataDeliveredThroughTheLoop) {
  Container container(loop);
  auto first = container.read(loadedProvider);
  EXPECT_TRUE(first.isLoading());
  EXPECT_FALSE(first.hasValue());
  // A first load has no earlier result to keep, so it counts as loading but not as reloading.
  EXPECT_FALSE(first.isReloading());
  ASSERT_EQ(pendingLoads.size(), 1U);

  pendingLoads[0].resolve(5);
  EXPECT_TRUE(container.read(loadedProvider).isLoading()) << "completion comes through the loop";
  loop.drain();
  auto loaded = container.read(loadedProvider);
  EXPECT_FALSE(loaded.isLoading());
  EXPECT_EQ(loaded.value(), 5);
  EXPECT_EQ(loadsStarted, 1);
}

TEST_F(AsyncCellTest, ErrorIsStoredWithItsDisplayText) {
  Container container(loop);
  (void)container.read(loadedProvider);
  pendingLoads[0].reject(std::make_exception_ptr(std::runtime_error("disk unreadable")));
  loop.drain();
  auto failed = container.read(loadedProvider);
  EXPECT_FALSE(failed.isLoading());
  EXPECT_FALSE(failed.hasValue());
  ASSERT_TRUE(failed.hasError());
  EXPECT_EQ(failed.errorText(), "disk unreadable");
  // requireValue throws the stored exception with its own type, not a general state error.
  EXPECT_THROW((void)failed.requireValue(), std::runtime_error);

  // Invalidating alone starts nothing here, as nobody listens. The read that follows starts the
  // second load and so creates pendingLoads[1].
  container.invalidate(loadedProvider);
  (void)container.read(loadedProvider);
  pendingLoads[1].reject(std::make_exception_ptr(FormatError()));
  loop.drain();
  EXPECT_EQ(container.read(loadedProvider).errorText(), "FormatException: bad fence");
}

TEST_F(AsyncCellTest, ReloadKeepsThePreviousDataUntilTheNewOneArrives) {
  Container container(loop);
  (void)container.read(loadedProvider);
  pendingLoads[0].resolve(5);
  loop.drain();

  // Makes the loaded cell stale through its watch. The next read starts load 1 and returns the old
  // 5, marked as reloading.
  container.set(sourceProvider, 1);
  auto reloading = container.read(loadedProvider);
  EXPECT_TRUE(reloading.isLoading());
  EXPECT_TRUE(reloading.isReloading());
  EXPECT_EQ(reloading.value(), 5);
  EXPECT_EQ(container.read(labelProvider), "5 (reloading)");

  pendingLoads[1].resolve(6);
  loop.drain();
  EXPECT_EQ(container.read(loadedProvider).value(), 6);
  EXPECT_EQ(container.read(labelProvider), "6");
}

TEST_F(AsyncCellTest, LateCompletionOfAnOlderLoadIsIgnored) {
  Container container(loop);
  (void)container.read(loadedProvider);
  container.invalidate(loadedProvider);
  (void)container.read(loadedProvider);
  ASSERT_EQ(pendingLoads.size(), 2U);

  // The older load finishing first does not end the newer one.
  pendingLoads[0].resolve(1);
  loop.drain();
  EXPECT_TRUE(container.read(loadedProvider).isLoading());

  pendingLoads[1].resolve(2);
  loop.drain();
  EXPECT_EQ(container.read(loadedProvider).value(), 2);

  // Nor does an older load finishing last overwrite it.
  container.invalidate(loadedProvider);
  (void)container.read(loadedProvider);
  container.invalidate(loadedProvider);
  (void)container.read(loadedProvider);
  // Loads 2 and 3 are both open now, and 3 belongs to the current computation. It settles first,
  // so the 3 delivered by load 2 arrives after the 4 and must be dropped.
  pendingLoads[3].resolve(4);
  loop.drain();
  pendingLoads[2].resolve(3);
  loop.drain();
  EXPECT_EQ(container.read(loadedProvider).value(), 4);
}

TEST_F(AsyncCellTest, InvalidateReloadsOnNextUseOrAtOnceWhenListened) {
  Container container(loop);
  (void)container.read(loadedProvider);
  pendingLoads[0].resolve(5);
  loop.drain();

  container.invalidate(loadedProvider);
  EXPECT_EQ(loadsStarted, 1) << "nobody listens: the reload waits for the next read";
  EXPECT_TRUE(container.read(loadedProvider).isReloading());
  EXPECT_EQ(loadsStarted, 2);
  pendingLoads[1].resolve(6);
  loop.drain();

  std::vector<std::string> seen;
  // value() can be called in both branches, because a reload keeps the previous data. The state
  // left by the last load is not reported on subscribing, so the list starts with "loading 6".
  auto subscription = container.listen(loadedProvider, [&](const AsyncValue<int>& value) {
    seen.push_back(value.isLoading() ? "loading " + std::to_string(value.value())
                                     : "data " + std::to_string(value.value()));
  });
  container.invalidate(loadedProvider);
  loop.drain();
  EXPECT_EQ(loadsStarted, 3) << "a listened cell reloads without being read";
  pendingLoads[2].resolve(7);
  loop.drain();
  EXPECT_EQ(seen, (std::vector<std::string>{"loading 6", "data 7"}));
}

TEST_F(AsyncCellTest, DependentsFollowEveryState) {
  Container container(loop);
  std::vector<std::string> labels;
  // The immediate call computes the label within listen, and that starts the first load. This is
  // why pendingLoads[0] exists on the next line without a read.
  auto subscription = container.listen(
      labelProvider, [&](const std::string& label) { labels.push_back(label); }, ListenOptions::immediately());
  pendingLoads[0].resolve(5);
  loop.drain();
  container.set(sourceProvider, 1);
  loop.drain();
  pendingLoads[1].reject(std::make_exception_ptr(std::runtime_error("gone")));
  loop.drain();
  EXPECT_EQ(labels, (std::vector<std::string>{"loading", "5", "5 (reloading)", "error: gone"}));
}

TEST_F(AsyncCellTest, ComputeThatThrowsAtOnceFailsWithoutLoading) {
  Container container(loop);
  auto value = container.read(throwingProvider);
  EXPECT_FALSE(value.isLoading());
  EXPECT_EQ(value.errorText(), "cannot start");
}

TEST_F(AsyncCellTest, UnsetOverrideFailsTheLoadAndSettingItRecomputes) {
  Container container(loop);
  auto failed = container.read(rootedProvider);
  EXPECT_EQ(failed.errorText(), "rootProvider was not overridden at startup.");
  // The failed computation still recorded its watch of rootProvider, so setting the override makes
  // the cell stale and the next read runs it again.
  container.setOverride(rootProvider, "/data");
  auto reloading = container.read(rootedProvider);
  EXPECT_TRUE(reloading.isLoading());
  EXPECT_TRUE(reloading.hasError()) << "the earlier error stays visible while reloading";
  loop.drain();
  EXPECT_EQ(container.read(rootedProvider).value(), "/data/bibles");
}

TEST_F(AsyncCellTest, CoroutineComputeMayUseItsRefAfterWaiting) {
  Container container(loop);
  (void)container.read(sumProvider);
  // A newer computation starts while the first still waits.
  container.set(sourceProvider, 1);
  (void)container.read(sumProvider);
  ASSERT_EQ(pendingLoads.size(), 2U);
  // The newer load is resolved first and the older one last, so the older must not win. The second
  // computation gives 1 + 20 + 1000 = 1021; the first would give 0 + 10 + 1000 = 1010.
  pendingLoads[1].resolve(20);
  pendingLoads[0].resolve(10);
  loop.drain();
  EXPECT_EQ(container.read(sumProvider).value(), 1021);
}

TEST_F(AsyncCellTest, FutureWaitsForTheCurrentLoad) {
  Container container(loop);
  // Asking for the future starts the load by itself; no read is needed before it.
  auto first = container.future(loadedProvider);
  EXPECT_FALSE(first.settled());
  pendingLoads[0].resolve(5);
  loop.drain();
  EXPECT_EQ(outcomeOf(std::move(first)).get(), 5);

  EXPECT_EQ(outcomeOf(container.future(loadedProvider)).get(), 5) << "loaded: settles at once";

  container.invalidate(loadedProvider);
  auto reloaded = container.future(loadedProvider);
  EXPECT_FALSE(reloaded.settled()) << "a reload is waited for, the previous data is not taken";
  pendingLoads[1].reject(std::make_exception_ptr(std::runtime_error("gone")));
  loop.drain();
  auto outcome = outcomeOf(std::move(reloaded));
  ASSERT_TRUE(outcome.hasError());
  EXPECT_EQ(describeError(outcome.error()), "gone");
}

TEST_F(AsyncCellTest, AsyncFamilyMembersLoadSeparately) {
  Container container(loop);
  EXPECT_TRUE(container.read(squareFamily(3)).isLoading());
  EXPECT_TRUE(container.read(squareFamily(4)).isLoading());
  loop.drain();
  EXPECT_EQ(container.read(squareFamily(3)).value(), 9);
  EXPECT_EQ(container.read(squareFamily(4)).value(), 16);
}

TEST_F(AsyncCellTest, OverrideWithDataAndLaterReplacement) {
  // The override supplies finished data, so the compute function does not run and the counter
  // stays 0.
  Container container(loop, {overrideWith(loadedProvider, 42)});
  EXPECT_EQ(container.read(loadedProvider).value(), 42);
  EXPECT_EQ(loadsStarted, 0);
  container.setOverride(loadedProvider, 43);
  EXPECT_EQ(container.read(labelProvider), "43");
}

TEST_F(AsyncCellTest, AsyncCellCanWaitForAnother) {
  Container container(loop);
  std::vector<std::string> seen;
  auto subscription = container.listen(doubledLoadProvider, [&](const AsyncValue<int>& value) {
    seen.push_back(value.hasValue() ? std::to_string(value.value()) + (value.isLoading() ? "..." : "")
                                    : std::string("loading"));
  });
  EXPECT_TRUE(container.read(doubledLoadProvider).isLoading());
  pendingLoads[0].resolve(5);
  loop.drain();
  EXPECT_EQ(container.read(doubledLoadProvider).value(), 10);

  // The source reloads, and with it the cell that awaits it. Until load 1 arrives the old 10
  // remains; then 6 * 2 gives 12.
  container.invalidate(loadedProvider);
  loop.drain();
  EXPECT_EQ(container.read(doubledLoadProvider).value(), 10) << "the old data stays while the source reloads";
  pendingLoads[1].resolve(6);
  loop.drain();
  EXPECT_EQ(container.read(doubledLoadProvider).value(), 12);
  // Only the last entry is compared, so the test does not fix how many loading notices come before
  // it.
  EXPECT_EQ(seen.back(), "12");
}

// Leaves three things open when the container is destroyed: a running load, a waiting future and a
// queued notification. The loop lives on and still delivers to them afterwards, but the listener
// must not be called.
TEST_F(AsyncCellTest, WorkLeftOverWhenTheContainerGoesIsHarmless) {
  int calls = 0;
  Subscription outlived;
  {
    Container container(loop);
    (void)container.read(loadedProvider);
    (void)container.future(loadedProvider);
    outlived = container.listen(sourceProvider, [&](const int&) { ++calls; });
    container.set(sourceProvider, 1);  // its notification is queued on the loop
  }
  pendingLoads[0].resolve(1);
  loop.drain();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(outlived.active());
}

}  // namespace
}  // namespace lumenar
