/*
 * Tests the container that computes, caches and connects cells. Provider constants only describe
 * cells; their values live in a Container, so each test starts from fresh cells by creating its
 * own. A compute function calls watch to record a dependency or read to take a value without one.
 * Setting a cell makes its dependents stale: a read recomputes them at once, while listeners hear
 * of the change when the test drains the loop. The global counters in runs show whether a compute
 * function really ran or a cached value was used, and the fixture resets them before each test.
 */
#include "core/state/container.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/base/manual_event_loop.h"

namespace lumenar {
namespace {

// How often each compute function ran; reset by the fixture.
struct Runs {
  int doubled = 0;
  int peek = 0;
  int parityText = 0;
  int tabLabel = 0;
  // Counts the computations of pairFamily over all its keys together, not for one member.
  int pairLabel = 0;
  // Counts the computations of profilePairFamily in the same way.
  int profileLabel = 0;
  int banner = 0;
  // Filled by the clean-up callback of observedProvider, in the order in which its computations
  // end.
  std::vector<std::string> disposed;
};
// Global because the compute functions capture nothing, so they have no other way to report to the
// tests.
Runs runs;

constexpr auto baseProvider = makeStateProvider<int>("baseProvider", [](Ref&) { return 1; });
constexpr auto otherProvider = makeStateProvider<int>("otherProvider", [](Ref&) { return 100; });

// With the default base of 1 this gives 2. The counter rises before the watch, so it counts
// attempts to compute.
constexpr auto doubledProvider = makeProvider<int>("doubledProvider", [](Ref& ref) {
  ++runs.doubled;
  return ref.watch(baseProvider) * 2;
});

// Watches other, only reads base.
constexpr auto peekProvider = makeProvider<int>("peekProvider", [](Ref& ref) {
  ++runs.peek;
  // Only otherProvider becomes a dependency. The base is taken as it is at that moment, so a later
  // change of it shows up only when something else makes this cell recompute.
  return ref.watch(otherProvider) + ref.read(baseProvider);
});

// Maps many base values to two results, so the base can change while this result stays equal. The
// tests use that to see whether watchers further down are left alone.
constexpr auto parityProvider =
    makeProvider<bool>("parityProvider", [](Ref& ref) { return ref.watch(baseProvider) % 2 == 0; });
constexpr auto parityTextProvider = makeProvider<std::string>("parityTextProvider", [](Ref& ref) -> std::string {
  ++runs.parityText;
  return ref.watch(parityProvider) ? "even" : "odd";
});

// ---- families

constexpr auto tabLabelFamily = makeFamily<std::string, int>("tabLabelFamily", [](Ref& ref, const int& tab) {
  ++runs.tabLabel;
  return "tab " + std::to_string(tab) + " of " + std::to_string(ref.watch(baseProvider));
});
constexpr auto tabChoiceFamily =
    makeStateFamily<std::string, int>("tabChoiceFamily", [](Ref&, const int&) { return std::string("auto"); });
constexpr auto editionFamily = makeFamily<std::string, std::string>(
    "editionFamily", [](Ref&, const std::string& key) { return "edition " + key; });
constexpr auto pairFamily =
    makeFamily<int, std::pair<int, int>>("pairFamily", [](Ref&, const std::pair<int, int>& key) {
      ++runs.pairLabel;
      // Depends on the order of the pair, so {1, 2} gives 12 and {2, 1} gives 21; members mixed up
      // between the two keys would show.
      return key.first * 10 + key.second;
    });

// A key with == only (no hash, no <), like a pair of profile records.
struct ProfilePair {
  std::string copyProfile;
  std::string typographicProfile;
  bool operator==(const ProfilePair&) const = default;
};
constexpr auto profilePairFamily =
    makeFamily<std::string, ProfilePair>("profilePairFamily", [](Ref&, const ProfilePair& key) {
      ++runs.profileLabel;
      return key.copyProfile + "+" + key.typographicProfile;
    });

// ---- overrides

constexpr auto dataPathProvider = makeOverrideOnlyProvider<std::string>(
    "lumenarDataPathProvider", "lumenarDataPathProvider was not overridden at startup.");
// While the path is unset, watch throws and the error passes through this function, so readers get
// the message of dataPathProvider itself.
constexpr auto biblesFolderProvider = makeProvider<std::string>(
    "biblesFolderProvider", [](Ref& ref) { return ref.watch(dataPathProvider) + "/bibles"; });

// ---- lifecycle of computations

constexpr auto observedProvider = makeProvider<int>("observedProvider", [](Ref& ref) {
  // Kept in a local so that the callback below can hold a copy. When it runs, the cell already has
  // a newer base, and the entry must name the computation that is ending.
  const int base = ref.watch(baseProvider);
  ref.onDispose([base] { runs.disposed.push_back("observer " + std::to_string(base)); });
  return base;
});

// Shows `other` as a banner text through a listener installed while computing.
constexpr auto bannerProvider = makeStateProvider<std::string>("bannerProvider", [](Ref&) { return std::string(); });
constexpr auto bannerWiringProvider = makeProvider<int>("bannerWiringProvider", [](Ref& ref) {
  ++runs.banner;
  const int generation = ref.watch(baseProvider);
  // The generation is captured by value and written in front of the text, so the banner tells
  // which computation's listener wrote it. The Ref is captured by reference, which requires that
  // the listener end no later than its computation.
  ref.listen(otherProvider, [&ref, generation](const int& other) {
    ref.container().set(bannerProvider, std::to_string(generation) + ":" + std::to_string(other));
  });
  return generation;
});

// Reaches for another cell when its computation ends, as a careless
// clean-up might while the container shuts down.
std::string lateLookup;
constexpr auto carelessProvider = makeProvider<int>("carelessProvider", [](Ref& ref) {
  // Runs when the computation ends, here during the destruction of the container. The error is
  // caught inside the callback and kept as text, so it does not escape from the clean-up and the
  // test can inspect it later.
  ref.onDispose([&ref] {
    try {
      lateLookup = std::to_string(ref.container().read(otherProvider));
    } catch (const StateError& error) {
      lateLookup = error.what();
    }
  });
  return 0;
});

// Declared before the two cells because they refer to each other: the lambda of cycleAProvider
// needs cycleBProvider, which is defined only after it. The function body follows once both exist.
int watchCycleB(Ref& ref);
constexpr auto cycleAProvider = makeProvider<int>("cycleAProvider", [](Ref& ref) { return watchCycleB(ref) + 1; });
constexpr auto cycleBProvider =
    makeProvider<int>("cycleBProvider", [](Ref& ref) { return ref.watch(cycleAProvider) + 1; });
int watchCycleB(Ref& ref) { return ref.watch(cycleBProvider); }

// Fails only for a negative base. The watch comes before the throw, so a failed computation still
// depends on the base and can recover when it changes.
constexpr auto failingProvider = makeProvider<int>("failingProvider", [](Ref& ref) -> int {
  if (ref.watch(baseProvider) < 0) throw std::runtime_error("negative base");
  return ref.watch(baseProvider);
});

// Two constants that name the same cell: what a plain `constexpr` in a header
// would give in two files.
constexpr auto twinOneProvider = makeProvider<int>("twinProvider", [](Ref&) { return 1; });
// Shares its name with twinOneProvider but has its own compute function and a different value, so
// returning the cached 1 for it would go unnoticed without the container's check.
constexpr auto twinTwoProvider = makeProvider<int>("twinProvider", [](Ref&) { return 2; });

class ContainerTest : public ::testing::Test {
 protected:
  // The counters outlive a single test, so without this reset the exact counts expected below
  // would depend on which tests ran before.
  void SetUp() override { runs = Runs(); }
  ManualEventLoop loop;
};

TEST_F(ContainerTest, ComputesOnFirstReadAndCaches) {
  Container container(loop);
  // Creating the container computes nothing; the first read does.
  EXPECT_EQ(runs.doubled, 0);
  EXPECT_EQ(container.read(doubledProvider), 2);
  EXPECT_EQ(container.read(doubledProvider), 2);
  EXPECT_EQ(runs.doubled, 1);
}

TEST_F(ContainerTest, ChangeOfAWatchedCellRecomputesTheDependent) {
  Container container(loop);
  EXPECT_EQ(container.read(doubledProvider), 2);
  container.set(baseProvider, 5);
  EXPECT_EQ(container.read(doubledProvider), 10);
  EXPECT_EQ(runs.doubled, 2);
  // The function receives the current value 5 and its result 6 is stored, so the dependent becomes
  // 6 * 2 = 12.
  container.update(baseProvider, [](int base) { return base + 1; });
  EXPECT_EQ(container.read(doubledProvider), 12);
}

TEST_F(ContainerTest, ReadRecordsNoDependency) {
  Container container(loop);
  EXPECT_EQ(container.read(peekProvider), 101);
  container.set(baseProvider, 7);
  // Still 100 + 1 from the cache, although the base is now 7. Once otherProvider changes, the
  // function runs again and picks the 7 up: 200 + 7 = 207.
  EXPECT_EQ(container.read(peekProvider), 101);
  EXPECT_EQ(runs.peek, 1);
  container.set(otherProvider, 200);
  EXPECT_EQ(container.read(peekProvider), 207);
  EXPECT_EQ(runs.peek, 2);
}

TEST_F(ContainerTest, AnEqualResultLeavesWatchersAlone) {
  Container container(loop);
  EXPECT_EQ(container.read(parityTextProvider), "odd");
  container.set(baseProvider, 3);  // parity stays false
  EXPECT_EQ(container.read(parityTextProvider), "odd");
  // The parity cell had to recompute to find its result unchanged. Its watcher did not, so a stale
  // mark alone must not make a cell run again.
  EXPECT_EQ(runs.parityText, 1);
  container.set(baseProvider, 4);
  EXPECT_EQ(container.read(parityTextProvider), "even");
  EXPECT_EQ(runs.parityText, 2);
}

TEST_F(ContainerTest, FamilyMembersAreKeyedByValue) {
  Container container(loop);
  EXPECT_EQ(container.read(tabLabelFamily(3)), "tab 3 of 1");
  EXPECT_EQ(container.read(tabLabelFamily(3)), "tab 3 of 1");
  EXPECT_EQ(container.read(tabLabelFamily(4)), "tab 4 of 1");
  // Three reads but two different keys, so the repeated key 3 was served from the cache.
  EXPECT_EQ(runs.tabLabel, 2);

  container.set(tabChoiceFamily(1), "KJV");
  EXPECT_EQ(container.read(tabChoiceFamily(1)), "KJV");
  EXPECT_EQ(container.read(tabChoiceFamily(2)), "auto");

  std::string key = "LSG";
  EXPECT_EQ(container.read(editionFamily(key)), "edition LSG");
  key += "x";  // the member keeps its own copy of the key
  EXPECT_EQ(container.read(editionFamily(std::string("LSG"))), "edition LSG");

  EXPECT_EQ(container.read(pairFamily({1, 2})), 12);
  EXPECT_EQ(container.read(pairFamily({2, 1})), 21);
  EXPECT_EQ(container.read(pairFamily({1, 2})), 12);
  EXPECT_EQ(runs.pairLabel, 2);

  EXPECT_EQ(container.read(profilePairFamily({"plain", "fr"})), "plain+fr");
  EXPECT_EQ(container.read(profilePairFamily({"plain", "en"})), "plain+en");
  EXPECT_EQ(container.read(profilePairFamily({"plain", "fr"})), "plain+fr");
  // The type has only operator==, so members must be found by comparing keys. Equal field values
  // reach the same member even though each call builds a new key object.
  EXPECT_EQ(runs.profileLabel, 2);
}

TEST_F(ContainerTest, FamilyMembersFollowTheirOwnDependencies) {
  Container container(loop);
  EXPECT_EQ(container.read(tabLabelFamily(1)), "tab 1 of 1");
  container.set(baseProvider, 9);
  EXPECT_EQ(container.read(tabLabelFamily(1)), "tab 1 of 9");
}

TEST_F(ContainerTest, OverrideOnlyCellThrowsItsMessageUntilSet) {
  Container container(loop);
  try {
    (void)container.read(dataPathProvider);
    FAIL() << "reading an unset override-only cell must throw";
  } catch (const StateError& error) {
    EXPECT_STREQ(error.what(), "lumenarDataPathProvider was not overridden at startup.");
  }
  // A watcher fails with the same error.
  try {
    (void)container.read(biblesFolderProvider);
    FAIL() << "a watcher of an unset override-only cell must throw";
  } catch (const StateError& error) {
    EXPECT_STREQ(error.what(), "lumenarDataPathProvider was not overridden at startup.");
  }
  // Setting it later heals the watcher.
  container.setOverride(dataPathProvider, "/late");
  // The earlier failure is not kept for good: the watcher depends on the path cell even though
  // reading it threw, so the override makes it compute again.
  EXPECT_EQ(container.read(biblesFolderProvider), "/late/bibles");
}

TEST_F(ContainerTest, OverrideFixedAtStartCanChangeLater) {
  Container container(loop, {overrideWith(dataPathProvider, "/data")});
  std::vector<std::string> seen;
  auto subscription =
      container.listen(biblesFolderProvider, [&seen](const std::string& folder) { seen.push_back(folder); });
  EXPECT_EQ(container.read(biblesFolderProvider), "/data/bibles");

  container.setOverride(dataPathProvider, "/moved");
  loop.drain();
  // Only the change is reported. Without the immediate option, listen does not pass on the value
  // "/data/bibles" that was current when it was called.
  EXPECT_EQ(seen, (std::vector<std::string>{"/moved/bibles"}));
  EXPECT_EQ(container.read(biblesFolderProvider), "/moved/bibles");
}

TEST_F(ContainerTest, OverridesReplaceComputedCellsAndFamilyMembers) {
  // The family override applies to member 2 alone; member 5 still computes its own text.
  Container container(loop, {overrideWith(doubledProvider, 99), overrideWith(tabLabelFamily(2), "fixed")});
  EXPECT_EQ(container.read(doubledProvider), 99);
  EXPECT_EQ(container.read(tabLabelFamily(2)), "fixed");
  EXPECT_EQ(container.read(tabLabelFamily(5)), "tab 5 of 1");
  // An overridden cell no longer runs its compute function and so has no dependency on the base.
  // The value stays 99 and the counter 0.
  container.set(baseProvider, 3);
  EXPECT_EQ(container.read(doubledProvider), 99);
  EXPECT_EQ(runs.doubled, 0);
}

TEST_F(ContainerTest, ListenersRunOnTheNextLoopTurnUntilTheSubscriptionEnds) {
  Container container(loop);
  std::vector<int> seen;
  // Held in an optional so that the test can destroy the subscription midway, which is what ends
  // the listening.
  std::optional<Subscription> subscription;
  subscription.emplace(container.listen(doubledProvider, [&](const int& value) {
    // The change is complete when a listener runs.
    EXPECT_EQ(container.read(baseProvider) * 2, value);
    seen.push_back(value);
  }));
  // The subscription is live as soon as listen returns, before the loop has run.
  EXPECT_TRUE(subscription->active());

  container.set(baseProvider, 2);
  EXPECT_TRUE(seen.empty()) << "never inside the changing call";
  EXPECT_EQ(container.read(doubledProvider), 4) << "reads see the change at once";
  loop.drain();
  EXPECT_EQ(seen, (std::vector<int>{4}));

  // Several changes in one turn reach the listener once, with the latest value.
  container.set(baseProvider, 3);
  // Overwrites the 3 before the loop has turned, so the listener does not see 6 and gets only 5 *
  // 2 = 10.
  container.set(baseProvider, 5);
  loop.drain();
  EXPECT_EQ(seen, (std::vector<int>{4, 10}));

  subscription.reset();
  container.set(baseProvider, 4);
  loop.drain();
  EXPECT_EQ(seen, (std::vector<int>{4, 10}));
}

TEST_F(ContainerTest, ListenerCanFireImmediatelyAndIsQuietForEqualValues) {
  Container container(loop);
  std::vector<std::string> seen;
  auto subscription = container.listen(
      parityTextProvider, [&](const std::string& text) { seen.push_back(text); }, ListenOptions::immediately());
  // Checked before any drain, which shows that the immediate call does not go through the loop.
  // After that a base of 3 is still odd and adds nothing, while 6 adds "even".
  EXPECT_EQ(seen, (std::vector<std::string>{"odd"})) << "the immediate call comes within listen";
  container.set(baseProvider, 3);
  loop.drain();
  container.set(baseProvider, 6);
  loop.drain();
  EXPECT_EQ(seen, (std::vector<std::string>{"odd", "even"}));
}

// Unlike a computed cell, a state cell does not compare the new value with the old one. The loop
// is drained between the two writes because writes in the same turn would reach the listener as
// one call.
TEST_F(ContainerTest, StateWritesAlwaysNotify) {
  Container container(loop);
  int calls = 0;
  auto subscription = container.listen(tabChoiceFamily(1), [&](const std::string&) { ++calls; });
  container.set(tabChoiceFamily(1), "KJV");
  loop.drain();
  container.set(tabChoiceFamily(1), "KJV");
  loop.drain();
  EXPECT_EQ(calls, 2);
}

TEST_F(ContainerTest, SubscriptionMayOutliveTheContainer) {
  Subscription subscription;
  {
    Container container(loop);
    subscription = container.listen(baseProvider, [](const int&) {});
    EXPECT_TRUE(subscription.active());
  }
  EXPECT_FALSE(subscription.active());
  // Cancelling after the container is gone must have no effect and must not reach for the
  // destroyed cells.
  subscription.cancel();
}

TEST_F(ContainerTest, ListenerMayChangeOtherCells) {
  Container container(loop);
  std::vector<int> peeks;
  // This write happens while the loop is delivering notifications, and the same drain must carry
  // its consequences through to the second listener.
  auto follow = container.listen(baseProvider, [&](const int& base) { container.set(otherProvider, base * 100); });
  auto watch = container.listen(peekProvider, [&](const int& peek) { peeks.push_back(peek); });
  container.set(baseProvider, 2);
  loop.drain();
  EXPECT_EQ(container.read(otherProvider), 200);
  // A single entry: the change of the base does not reach peekProvider, which only reads it. The
  // write to otherProvider does, and gives 200 + 2 = 202.
  EXPECT_EQ(peeks, (std::vector<int>{202}));
}

TEST_F(ContainerTest, ComputationIsDisposedWhenReplacedAndAtTheEnd) {
  {
    Container container(loop);
    EXPECT_EQ(container.read(observedProvider), 1);
    EXPECT_TRUE(runs.disposed.empty());
    // Does not by itself show when the old computation is disposed; the check after the next read
    // finds that exactly one entry was added by then.
    container.set(baseProvider, 2);
    EXPECT_EQ(container.read(observedProvider), 2);
    EXPECT_EQ(runs.disposed, (std::vector<std::string>{"observer 1"}));
  }
  // The last computation ends with the container, so its clean-up ran when the block closed.
  EXPECT_EQ(runs.disposed, (std::vector<std::string>{"observer 1", "observer 2"}));
}

TEST_F(ContainerTest, ListenerInstalledByAComputationLastsAsLongAsIt) {
  Container container(loop);
  // Listening computes the wiring cell, and that installs its inner listener. It also keeps the
  // cell in use, so a changed base makes it recompute on the loop. The callback is empty because
  // only these effects matter.
  auto keepAlive = container.listen(bannerWiringProvider, [](const int&) {});
  container.set(otherProvider, 5);
  loop.drain();
  EXPECT_EQ(container.read(bannerProvider), "1:5");

  // A new computation replaces the listener of the old one.
  container.set(baseProvider, 2);
  // Must come before the next change of otherProvider: the new listener with generation 2 is
  // installed during this drain.
  loop.drain();
  EXPECT_EQ(runs.banner, 2) << "a listened cell recomputes without being read";
  container.set(otherProvider, 6);
  loop.drain();
  // The first part of the text is the generation, so "2:6" shows that the last write came from the
  // new computation's listener and not from the one it replaced.
  EXPECT_EQ(container.read(bannerProvider), "2:6");
}

TEST_F(ContainerTest, InvalidateRecomputesOnNextRead) {
  Container container(loop);
  EXPECT_EQ(container.read(doubledProvider), 2);
  container.invalidate(doubledProvider);
  // Invalidating only marks the cell, so the counter is unchanged until the read. The base is
  // still the same, yet the function runs again and the value stays 2.
  EXPECT_EQ(runs.doubled, 1);
  EXPECT_EQ(container.read(doubledProvider), 2);
  EXPECT_EQ(runs.doubled, 2);
}

TEST_F(ContainerTest, ShutdownRefusesCellsToCleanUpCode) {
  // A global that an earlier run may have filled, so it is emptied to make sure the text checked
  // at the end comes from this container.
  lateLookup.clear();
  {
    Container container(loop);
    // Needed so that there is a computation to dispose of; a cell that was not read would have no
    // clean-up callback.
    EXPECT_EQ(container.read(carelessProvider), 0);
  }
  EXPECT_EQ(lateLookup, "The state container of this computation was destroyed.");
}

TEST_F(ContainerTest, CycleIsReportedAsAStateError) {
  Container container(loop);
  try {
    (void)container.read(cycleAProvider);
    FAIL() << "a cycle must throw";
  } catch (const StateError& error) {
    // The chain goes from A through B back to A. The message names A, the cell that was reached a
    // second time while it was still being computed.
    EXPECT_STREQ(error.what(), "Cycle detected: cycleAProvider depends on itself.");
  }
}

TEST_F(ContainerTest, ComputationErrorIsStoredAndReachesErrorListeners) {
  Container container(loop);
  std::vector<std::string> errors;
  std::vector<int> values;
  // Takes one callback for values and one for errors. The starting value 1 is reported to neither,
  // since the immediate option is not used.
  auto subscription = container.listen(
      failingProvider, [&](const int& value) { values.push_back(value); },
      ListenOptions::withErrors([&](const std::exception_ptr& error) { errors.push_back(describeError(error)); }));
  container.set(baseProvider, -1);
  loop.drain();
  // The error is kept as the cell's result, so a read after the listener has been told still
  // throws it with its original type.
  EXPECT_THROW((void)container.read(failingProvider), std::runtime_error);
  container.set(baseProvider, 4);
  loop.drain();
  // Each callback got exactly one call: the base of -1 went only to the error list, and the later
  // 4 only to the value list.
  EXPECT_EQ(errors, (std::vector<std::string>{"negative base"}));
  EXPECT_EQ(values, (std::vector<int>{4}));
}

TEST_F(ContainerTest, TwoConstantsWithOneNameAreRefused) {
  Container container(loop);
  // Registers the name with the first constant. The second one is refused when it is used, not
  // when it is declared.
  EXPECT_EQ(container.read(twinOneProvider), 1);
  try {
    (void)container.read(twinTwoProvider);
    FAIL() << "a second cell with the same name must be refused";
  } catch (const StateError& error) {
    EXPECT_STREQ(error.what(), "Two different cells are named twinProvider: declare cells in headers as inline constexpr.");
  }
}

TEST_F(ContainerTest, SettingANonStateCellIsRefused) {
  Container container(loop);
  try {
    // The call compiles for a computed cell, so the refusal happens at run time and names the
    // cell.
    container.set(doubledProvider, 3);
    FAIL() << "only state cells can be set";
  } catch (const StateError& error) {
    EXPECT_STREQ(error.what(), "doubledProvider is not a state cell.");
  }
}

}  // namespace
}  // namespace lumenar
