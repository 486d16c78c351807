/*
 * Checks the types that end registrations and callbacks together with their owner. A Subscription
 * stands for one registration, a ListenerList gives them out, and a Lifetime holds them, keeps
 * replaceable ones in slots and guards callbacks that may come late. The tests count cancels or
 * log calls in order, and a manual event loop advances the time, so the timers need no real
 * waiting.
 */
#include "core/base/lifetime.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/listener_list.h"
#include "core/base/manual_event_loop.h"

namespace lumenar {
namespace {

using namespace std::chrono_literals;

TEST(SubscriptionTest, CancelsOnceWhenCancelledMovedOverOrDestroyed) {
  int cancels = 0;
  {
    Subscription subscription = Subscription::onCancel([&] { ++cancels; });
    EXPECT_TRUE(subscription.active());
    Subscription moved = std::move(subscription);
    EXPECT_TRUE(moved.active());
    EXPECT_EQ(cancels, 0) << "a move hands the registration on";
    // The second cancel does nothing, and neither does the end of the scope, so the count stays 1.
    moved.cancel();
    moved.cancel();
    EXPECT_FALSE(moved.active());
  }
  EXPECT_EQ(cancels, 1);

  {
    Subscription first = Subscription::onCancel([&] { ++cancels; });
    // The assignment cancels the old subscription, taking the count from 1 to 2; the end of the
    // scope cancels the new one and adds 10, giving 12.
    first = Subscription::onCancel([&] { cancels += 10; });
    EXPECT_EQ(cancels, 2) << "assigning over a subscription ends it";
  }
  EXPECT_EQ(cancels, 12);
  EXPECT_FALSE(Subscription().active());
}

TEST(ListenerListTest, ListenersRunInOrderUntilTheirSubscriptionEnds) {
  ListenerList<int> list;
  std::vector<std::string> seen;
  Subscription a = list.add([&](int v) { seen.push_back("a" + std::to_string(v)); });
  Subscription b = list.add([&](int v) { seen.push_back("b" + std::to_string(v)); });
  list.notify(1);
  a.cancel();
  list.notify(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "b2"}));
  EXPECT_FALSE(a.active());
  EXPECT_TRUE(b.active());
}

TEST(ListenerListTest, RemovalAndAdditionDuringAnEvent) {
  ListenerList<> list;
  std::vector<std::string> seen;
  // Both are declared before the first listener because its lambda captures them by reference.
  Subscription second;
  Subscription added;
  Subscription first = list.add([&] {
    seen.push_back("first");
    second.cancel();
    // Without this test the second event would assign over the subscription and replace the
    // listener before its turn.
    if (!added.active()) added = list.add([&] { seen.push_back("added"); });
  });
  // Registered after the first listener, so its call is still to come when that one cancels it.
  second = list.add([&] { seen.push_back("second"); });
  list.notify();
  EXPECT_EQ(seen, (std::vector<std::string>{"first"})) << "removed: not called; added: waits for the next event";
  list.notify();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(ListenerListTest, TellsWhenTheLastListenerGoesAndMayGoFirst) {
  int emptied = 0;
  Subscription outliving;
  {
    ListenerList<> list([&] { ++emptied; });
    Subscription a = list.add([] {});
    outliving = list.add([] {});
    a.cancel();
    EXPECT_EQ(emptied, 0);
    outliving.cancel();
    EXPECT_EQ(emptied, 1);
    EXPECT_TRUE(list.empty());
    // This subscription is still active when the list is destroyed. Its later cancel must not
    // touch the list, and the list's end does not count as becoming empty, so emptied stays 1.
    outliving = list.add([] {});
  }
  EXPECT_FALSE(outliving.active()) << "the list went first";
  outliving.cancel();
  EXPECT_EQ(emptied, 1);
}

// An owner as the header describes it: the lifetime last.
class Owner {
 public:
  explicit Owner(EventLoop& loop, ListenerList<int>& source, std::vector<std::string>& log)
      : loop_(loop), log_(log) {
    lifetime_.hold(source.add([this](int v) { log_.push_back("event " + std::to_string(v)); }));
  }

  // Putting a new timer in the slot ends the one already there, so each call starts the 400 ms
  // again.
  void debounce(const std::string& what) {
    lifetime_.put(pending_, loop_.postDelayed(400ms, [this, what] { log_.push_back("ran " + what); }));
  }
  void stopPending() { lifetime_.end(pending_); }
  bool pending() const { return lifetime_.holds(pending_); }
  // The returned function may outlive the owner; the guard keeps it from using this after that.
  std::function<void(int)> reply() {
    return lifetime_.guarded([this](int v) { log_.push_back("reply " + std::to_string(v)); });
  }
  LifetimeGuard guard() const { return lifetime_.guard(); }

 private:
  EventLoop& loop_;
  std::vector<std::string>& log_;
  Lifetime::Slot pending_;
  // Members are destroyed in reverse order, so this one goes first and ends the listener and the
  // timer while the other members still exist.
  Lifetime lifetime_;
};

TEST(LifetimeTest, ASlotHoldsTheLatestTimerOnly) {
  ManualEventLoop loop;
  ListenerList<int> source;
  std::vector<std::string> log;
  Owner owner(loop, source, log);
  owner.debounce("first");
  // The first timer has 100 ms left when the second replaces it. The second is due at 700 ms, just
  // where the next advance ends; had the first survived, it would have logged at 400 ms.
  loop.advance(300ms);
  owner.debounce("second");
  EXPECT_TRUE(owner.pending());
  loop.advance(400ms);
  EXPECT_EQ(log, (std::vector<std::string>{"ran second"}));
  EXPECT_FALSE(owner.pending()) << "a timer that ran is no longer held";

  owner.debounce("third");
  owner.stopPending();
  EXPECT_FALSE(owner.pending());
  loop.advance(1000ms);
  EXPECT_EQ(log, (std::vector<std::string>{"ran second"}));
}

TEST(LifetimeTest, TheOwnersEndStopsListenersTimersAndGuardedCallbacks) {
  ManualEventLoop loop;
  ListenerList<int> source;
  std::vector<std::string> log;
  std::function<void(int)> lateReply;
  LifetimeGuard guard;
  {
    Owner owner(loop, source, log);
    owner.debounce("never");
    lateReply = owner.reply();
    guard = owner.guard();
    source.notify(1);
    lateReply(2);
    EXPECT_TRUE(guard.alive());
  }
  // The owner is gone, so this event, the late reply and the timer that was still waiting must
  // leave nothing in the log.
  source.notify(3);
  lateReply(4);
  loop.advance(1000ms);
  EXPECT_EQ(log, (std::vector<std::string>{"event 1", "reply 2"}));
  EXPECT_FALSE(guard.alive());
  EXPECT_TRUE(source.empty());
  EXPECT_EQ(loop.pendingTimerCount(), 0u);
  EXPECT_FALSE(LifetimeGuard().alive());
}

TEST(LifetimeTest, WhatEndsLastFindsTheGuardsGoneAndEntriesEndNewestFirst) {
  std::vector<std::string> log;
  // The optional lets the test end the lifetime with reset() while the log and the guard live on
  // to be read.
  std::optional<Lifetime> lifetime(std::in_place);
  const LifetimeGuard guard = lifetime->guard();
  // Held first and so ended last: by then the guard already reports the owner as gone, although
  // the lifetime is still being destroyed.
  lifetime->hold(Subscription::onCancel([&] { log.push_back(std::string("older, guard ") + (guard.alive() ? "alive" : "gone")); }));
  lifetime->hold(Subscription::onCancel([&] { log.push_back("newer"); }));
  lifetime.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"newer", "older, guard gone"}));
}

}  // namespace
}  // namespace lumenar
