#pragma once

// The one place where an owner (a widget, a notifier, the window-frame
// persistence) keeps everything it started that calls back into it: cell
// subscriptions, listeners of the plugin clients, timers, and the callbacks it
// hands to work that may answer after it has gone. Declare it as the owner's
// last member: it ends first, before any member that those callbacks use.
//
//   class FramePersistence {
//     ...
//     Lifetime::Slot saveTimer_;   // a name for one replaceable entry; owns nothing
//     Lifetime lifetime_;          // last
//   };
//
//   lifetime_.hold(windowManager.listen([this](const WindowEvent& e) { onEvent(e); }));
//   lifetime_.put(saveTimer_, loop.postDelayed(400ms, [this] { save(); }));  // ends the earlier timer
//   windowManager.isMaximized(lifetime_.guarded([this](CallOutcome<bool> m) { ... }));
//
// When the lifetime ends, guarded callbacks and guards see it at once; then
// everything held ends, the newest first. The widget side (signal
// connections, idle and tick callbacks) is WidgetLifetime in core/widgets.
//
// Work started by the owner never needs cancelling: an owner does not
// co_await. It starts a task over values it copies, and attaches its
// completion through guarded(), or watches an async cell; a task that
// settles after the owner has gone then finds nobody to call.

#include <memory>
#include <utility>
#include <vector>

#include "core/base/event_loop.h"
#include "core/base/subscription.h"

namespace lumenar {

// Says whether the owner whose lifetime gave it still lives. Copyable; a
// default one is never alive.
class LifetimeGuard {
 public:
  LifetimeGuard() = default;
  bool alive() const noexcept { return !anchor_.expired(); }

 private:
  friend class Lifetime;
  explicit LifetimeGuard(std::weak_ptr<const void> anchor) : anchor_(std::move(anchor)) {}

  std::weak_ptr<const void> anchor_;
};

class Lifetime {
 public:
  // Names one entry that is replaced from time to time (a debounce timer, the
  // listener of the current source). It owns nothing, so it may be declared
  // anywhere before the lifetime.
  class Slot {
   public:
    Slot() = default;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
  };

  Lifetime();
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  ~Lifetime();

  // Keeps it until the owner ends.
  void hold(Subscription subscription);
  void hold(TimerHandle timer);

  // Keeps it in the slot, ending what the slot held before.
  void put(Slot& slot, Subscription subscription);
  void put(Slot& slot, TimerHandle timer);
  // Ends what the slot holds; harmless when it holds nothing.
  void end(Slot& slot);
  // True while what the slot holds goes on (a timer not yet run).
  bool holds(const Slot& slot) const;

  LifetimeGuard guard() const { return LifetimeGuard(anchor_); }

  // fn, called only while the owner lives; later calls do nothing. For
  // callbacks that return nothing: replies, completions, events.
  template <class F>
  auto guarded(F fn) const {
    return [guard = guard(), fn = std::move(fn)](auto&&... args) mutable {
      if (guard.alive()) fn(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  struct Entry {
    const Slot* slot;
    Subscription subscription;
  };

  Entry* find(const Slot& slot);
  void dropEnded();

  std::shared_ptr<const int> anchor_;
  std::vector<Entry> entries_;
};

}  // namespace lumenar
