/*
 * Runs notifiers inside a `Container` on a hand-driven loop, so each test decides when queued work
 * and notifications happen. The counter covers synchronous state built from a watched cell, the
 * names notifier covers queued operations around an asynchronous load, and the tabs cover state
 * kept per key. Loads and writes go through the global `file`: a build parks a promise there, the
 * test settles it, and later writes land in its contents. That global and the build counter are
 * shared by the tests, so the fixture resets both. Asynchronous results can be read only after the
 * loop has been drained.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/state/container.h"
#include "core/state/loop_task.h"
#include "core/base/manual_event_loop.h"

namespace lumenar {
namespace {

constexpr auto seedProvider = makeStateProvider<int>("seedProvider", [](Ref&) { return 1; });

// ---- a plain notifier

int counterBuilds = 0;

class CounterNotifier : public Notifier<int> {
 public:
  int build() override {
    ++counterBuilds;
    // Watching, not just reading, ties this state to the seed: setting the seed makes the notifier
    // build again. A seed of 1 gives 10, a seed of 2 gives 20.
    return ref().watch(seedProvider) * 10;
  }
  void increment() { setState(state() + 1); }
  // Sets an equal value on purpose, to show that `setState` does not compare before it notifies.
  void touch() { setState(state()); }
};
constexpr auto counterProvider = makeNotifierProvider<CounterNotifier>("counterProvider");

// ---- an asynchronous notifier over a fake file

struct FakeFile {
  std::vector<std::string> contents;
  // Looked at when the queued write runs, not when it is requested, so it has to keep its value
  // until the loop has been drained.
  bool failWrites = false;
  // One entry per `build()`, in build order. An entry stays after it is settled, so index 0 is the
  // oldest load and index 1 the load after an invalidation.
  std::vector<Promise<std::vector<std::string>>> pendingReads;
  // Order in which operations start, end or are refused. An operation that throws leaves its
  // "start" without an "end".
  std::vector<std::string> log;
};
FakeFile file;

// Writes on a later turn of the loop, as real file work would.
Task<void> writeFile(EventLoop& loop, std::vector<std::string> names) {
  // The lambda holds its own copy of the names, as it runs on a later turn. An exception thrown in
  // it becomes the task's error and comes out of the `co_await` below.
  auto write = [names] {
    if (file.failWrites) throw std::runtime_error("disk full");
    file.contents = names;
  };
  co_await runOnLoop(loop, std::move(write));
}

class NamesNotifier : public AsyncNotifier<std::vector<std::string>> {
 public:
  Task<std::vector<std::string>> build() override {
    Promise<std::vector<std::string>> read;
    // The stored copy shares its state with `read`, so it can settle the returned task after this
    // function has ended. Without it the promise would go away unsettled and the load could never
    // finish.
    file.pendingReads.push_back(read);
    return read.task();
  }

  // Returns a refusal message, or none once the name is stored.
  Task<std::optional<std::string>> add(std::string name) {
    // `turn` must live as long as the coroutine: holding it keeps later operations waiting, and
    // leaving by return or by exception lets the next one start.
    auto turn = co_await beginOperation();
    file.log.push_back("start " + name);
    // Waits for a first load still under way, and throws that load's error if it failed. Reading
    // the list only after getting the turn means it includes what earlier operations added, which
    // the duplicate check needs.
    auto names = co_await awaitState();
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      file.log.push_back("refused " + name);
      co_return "Name must be unique";
    }
    names.push_back(name);
    // The write comes before `setData`: if it throws, the lines below are skipped and the state
    // keeps the old list, in step with the file.
    co_await writeFile(loop(), names);
    setData(std::move(names));
    file.log.push_back("end " + name);
    co_return std::nullopt;
  }
};
constexpr auto namesProvider = makeNotifierProvider<NamesNotifier>("namesProvider");

// Stands in for the real notifier with a load that is already complete, so no promise is parked in
// `file` and a test has nothing to settle.
class ReadyNamesNotifier : public NamesNotifier {
 public:
  Task<std::vector<std::string>> build() override { return readyTask(std::vector<std::string>{"double"}); }
};

// ---- a family of notifiers

class TabNotifier : public FamilyNotifier<std::string, int> {
 public:
  // The key is available during the build, so key 1 starts as "tab 1".
  std::string build() override { return "tab " + std::to_string(arg()); }
  void rename(std::string title) { setState(std::move(title)); }
};
constexpr auto tabFamily = makeNotifierFamily<TabNotifier>("tabFamily");

// Gives none for a task that has not settled and leaves that task usable. A settled task is
// consumed, so ask once per task. The callback captures a local by reference, which works because
// `onSettled` calls it at once on a settled task.
template <class T>
std::optional<TaskResult<T>> outcomeOf(Task<T>& task) {
  std::optional<TaskResult<T>> outcome;
  if (task.settled()) std::move(task).onSettled([&](TaskResult<T> result) { outcome.emplace(std::move(result)); });
  return outcome;
}

class NotifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    counterBuilds = 0;
    file = FakeFile();
  }
  // Drops the parked promises, and with them coroutines still waiting for a load, while the
  // fixture's loop still exists.
  void TearDown() override { file = FakeFile(); }

  // Completes the first load with `names` and runs the loop dry.
  void finishLoad(std::vector<std::string> names) {
    ASSERT_FALSE(file.pendingReads.empty());
    // Settles the oldest load only, so a notifier must have been built first, by a read, a listen
    // or a call to `notifier`.
    file.pendingReads.front().resolve(std::move(names));
    loop.drain();
  }

  ManualEventLoop loop;
};

TEST_F(NotifierTest, BuildsOnFirstUseAndEverySetStateNotifies) {
  Container container(loop);
  std::vector<int> seen;
  // Listening builds the cell but does not report the first value: 10 is missing from what is seen
  // below.
  auto subscription = container.listen(counterProvider, [&](const int& value) { seen.push_back(value); });
  EXPECT_EQ(container.read(counterProvider), 10);
  auto& counter = container.notifier(counterProvider);
  counter.increment();
  loop.drain();
  counter.touch();  // the same value still notifies
  loop.drain();
  // Both entries are 11: one from 10 + 1, one from setting 11 again. Draining after each call
  // keeps the two deliveries apart.
  EXPECT_EQ(seen, (std::vector<int>{11, 11}));
  EXPECT_EQ(counterBuilds, 1);
}

TEST_F(NotifierTest, WatchedChangeRebuildsTheSameNotifier) {
  Container container(loop);
  auto& counter = container.notifier(counterProvider);
  counter.increment();
  container.set(seedProvider, 2);
  // The rebuild replaces the incremented 11 with 2 * 10, so changes made through `setState` do not
  // survive a change of the seed. No drain is needed, as the read itself brings the cell up to
  // date.
  EXPECT_EQ(container.read(counterProvider), 20);
  // A reference taken before a rebuild stays valid, since the object is kept and only its state is
  // built anew.
  EXPECT_EQ(&container.notifier(counterProvider), &counter);
  EXPECT_EQ(counterBuilds, 2);
}

TEST_F(NotifierTest, OperationWaitsForTheFirstLoad) {
  Container container(loop);
  // Asking for the notifier already starts the load, so `add` runs as far as `awaitState` and
  // stops there.
  auto added = container.notifier(namesProvider).add("b");
  loop.drain();
  EXPECT_FALSE(added.settled());
  EXPECT_TRUE(file.contents.empty()) << "nothing is written before the list is known";

  finishLoad({"a"});
  auto outcome = outcomeOf(added);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->get(), std::nullopt);
  EXPECT_EQ(file.contents, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(container.read(namesProvider).value(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(NotifierTest, OperationFailsWithTheFirstLoadsError) {
  Container container(loop);
  auto added = container.notifier(namesProvider).add("b");
  // The error reaches both sides: the waiting operation fails with it and the cell shows it as its
  // error state.
  file.pendingReads.front().reject(std::make_exception_ptr(std::runtime_error("unreadable conf")));
  loop.drain();
  auto outcome = outcomeOf(added);
  ASSERT_TRUE(outcome.has_value());
  ASSERT_TRUE(outcome->hasError());
  EXPECT_EQ(describeError(outcome->error()), "unreadable conf");
  EXPECT_TRUE(file.contents.empty());
  EXPECT_EQ(container.read(namesProvider).errorText(), "unreadable conf");

  // A later operation fails the same way, at once.
  auto again = container.notifier(namesProvider).add("c");
  // No promise is settled for this second call, so its failure can only come from the load error
  // the cell has kept.
  loop.drain();
  auto second = outcomeOf(again);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(describeError(second->error()), "unreadable conf");
}

TEST_F(NotifierTest, StateIsPublishedOnlyAfterTheWriteSucceeded) {
  Container container(loop);
  std::vector<std::vector<std::string>> published;
  auto subscription = container.listen(namesProvider, [&](const AsyncValue<std::vector<std::string>>& value) {
    // Loading carries no value to compare with the file, so only states with a value are recorded.
    if (!value.hasValue()) return;
    // The file already holds what listeners are told.
    EXPECT_EQ(file.contents, value.value());
    published.push_back(value.value());
  });
  finishLoad({});
  file.contents = {};

  auto added = container.notifier(namesProvider).add("a");
  loop.drain();
  ASSERT_TRUE(outcomeOf(added).has_value());

  file.failWrites = true;
  auto failed = container.notifier(namesProvider).add("b");
  loop.drain();
  auto outcome = outcomeOf(failed);
  ASSERT_TRUE(outcome.has_value());
  ASSERT_TRUE(outcome->hasError());
  EXPECT_EQ(describeError(outcome->error()), "disk full");
  EXPECT_EQ(container.read(namesProvider).value(), (std::vector<std::string>{"a"}));
  // The empty list comes from the load and {"a"} from the first write. The failed write of "b"
  // adds no third entry.
  EXPECT_EQ(published, (std::vector<std::vector<std::string>>{{}, {"a"}}));
}

TEST_F(NotifierTest, OperationsNeverInterleave) {
  Container container(loop);
  auto& names = container.notifier(namesProvider);
  // All three are called before the load is complete, so the first holds the turn while the others
  // queue in call order.
  auto first = names.add("a");
  auto second = names.add("b");
  auto third = names.add("a");
  finishLoad({});
  EXPECT_EQ(file.log,
            (std::vector<std::string>{"start a", "end a", "start b", "end b", "start a", "refused a"}));
  EXPECT_EQ(file.contents, (std::vector<std::string>{"a", "b"}));
  auto refusal = outcomeOf(third);
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->get(), std::optional<std::string>("Name must be unique"));
}

TEST_F(NotifierTest, AFailedOperationLetsTheNextOneRun) {
  Container container(loop);
  auto& names = container.notifier(namesProvider);
  finishLoad({});
  file.failWrites = true;
  auto failing = names.add("a");
  auto next = names.add("b");
  loop.drain();
  file.failWrites = false;
  // "start b" shows that the turn was passed on although "a" threw, and the missing "end" entries
  // show that both writes failed.
  EXPECT_EQ(file.log, (std::vector<std::string>{"start a", "start b"}));
  EXPECT_TRUE(outcomeOf(failing)->hasError());
  EXPECT_TRUE(outcomeOf(next)->hasError()) << "the write failed for b too while the disk was full";

  auto recovered = names.add("c");
  loop.drain();
  EXPECT_EQ(outcomeOf(recovered)->get(), std::nullopt);
  // Neither "a" nor "b" is left in the list that "c" was added to, as a failed write never reaches
  // the state.
  EXPECT_EQ(file.contents, (std::vector<std::string>{"c"}));
}

TEST_F(NotifierTest, WriteWinsOverALoadStillInFlight) {
  Container container(loop);
  (void)container.read(namesProvider);
  // Makes the next read build again while the first load is still unsettled, which leaves two
  // loads in flight.
  container.invalidate(namesProvider);
  (void)container.read(namesProvider);
  ASSERT_EQ(file.pendingReads.size(), 2U);
  file.pendingReads[1].resolve({"fresh"});
  loop.drain();
  auto added = container.notifier(namesProvider).add("mine");
  loop.drain();
  // The older load answers last. Its result belongs to a build that has been replaced, so it must
  // not overwrite the newer list or the name written on top of it.
  file.pendingReads[0].resolve({"stale"});
  loop.drain();
  EXPECT_EQ(container.read(namesProvider).value(), (std::vector<std::string>{"fresh", "mine"}));
}

TEST_F(NotifierTest, NotifierOverrideServesADouble) {
  // The override takes a factory, so the container creates the notifier itself. The double derives
  // from `NamesNotifier`, which keeps it usable wherever the provider's own type is expected.
  Container container(loop,
                     {overrideWithNotifier(namesProvider, [] { return std::make_unique<ReadyNamesNotifier>(); })});
  (void)container.read(namesProvider);
  loop.drain();
  EXPECT_EQ(container.read(namesProvider).value(), (std::vector<std::string>{"double"}));
}

TEST_F(NotifierTest, NotifierCellsRefuseValueOverrides) {
  Container container(loop);
  try {
    // A bare value would leave the cell without a notifier object to call, so the container throws
    // and names the function to use instead.
    container.setOverride(counterProvider, 3);
    FAIL() << "a notifier cell takes no value override";
  } catch (const StateError& error) {
    EXPECT_STREQ(error.what(), "counterProvider is a notifier cell: override it with overrideWithNotifier.");
  }
}

TEST_F(NotifierTest, FamilyNotifiersHaveOneStatePerKey) {
  Container container(loop);
  EXPECT_EQ(container.read(tabFamily(1)), "tab 1");
  // Each call to `tabFamily(2)` names the same cell, so the read below finds the title set here,
  // while key 1 keeps its built one.
  container.notifier(tabFamily(2)).rename("Search");
  EXPECT_EQ(container.read(tabFamily(2)), "Search");
  EXPECT_EQ(container.read(tabFamily(1)), "tab 1");
}

}  // namespace
}  // namespace lumenar
