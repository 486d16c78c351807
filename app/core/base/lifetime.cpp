#include "core/base/lifetime.h"

#include <algorithm>

namespace lumenar {

namespace {

// A timer as a subscription: cancelling it stops the call.
class TimerControl final : public Subscription::Control {
 public:
  explicit TimerControl(TimerHandle timer) : timer_(std::move(timer)) {}
  void cancel() noexcept override { timer_.cancel(); }
  bool active() const noexcept override { return timer_.pending(); }

 private:
  TimerHandle timer_;
};

Subscription subscriptionOf(TimerHandle timer) {
  return Subscription(std::make_shared<TimerControl>(std::move(timer)));
}

}  // namespace

Lifetime::Lifetime() : anchor_(std::make_shared<const int>(0)) {}

Lifetime::~Lifetime() {
  // Guards first: whatever ending the entries sets off finds the owner gone.
  anchor_.reset();
  while (!entries_.empty()) {
    Subscription last = std::move(entries_.back().subscription);
    entries_.pop_back();
    last.cancel();
  }
}

void Lifetime::hold(Subscription subscription) {
  // Timers that ran and idle calls that fired would pile up otherwise.
  dropEnded();
  entries_.push_back(Entry{nullptr, std::move(subscription)});
}

void Lifetime::hold(TimerHandle timer) { hold(subscriptionOf(std::move(timer))); }

void Lifetime::put(Slot& slot, Subscription subscription) {
  if (Entry* entry = find(slot)) {
    // Ended after the swap: what ending it sets off may use this lifetime.
    Subscription previous = std::exchange(entry->subscription, std::move(subscription));
    previous.cancel();
    return;
  }
  entries_.push_back(Entry{&slot, std::move(subscription)});
}

void Lifetime::put(Slot& slot, TimerHandle timer) { put(slot, subscriptionOf(std::move(timer))); }

void Lifetime::end(Slot& slot) {
  if (Entry* entry = find(slot)) {
    Subscription ended = std::move(entry->subscription);
    ended.cancel();
  }
}

bool Lifetime::holds(const Slot& slot) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&slot](const Entry& e) { return e.slot == &slot; });
  return it != entries_.end() && it->subscription.active();
}

Lifetime::Entry* Lifetime::find(const Slot& slot) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&slot](const Entry& e) { return e.slot == &slot; });
  return it == entries_.end() ? nullptr : &*it;
}

void Lifetime::dropEnded() {
  std::erase_if(entries_, [](const Entry& e) { return e.slot == nullptr && !e.subscription.active(); });
}

}  // namespace lumenar
