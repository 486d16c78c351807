#pragma once

// The listeners of one kind of event, for sources that are not widgets (the
// plugin clients, the window-frame persistence). add() returns the
// Subscription that removes the listener again.
//
//   ListenerList<const WindowEvent&> listeners_;
//   Subscription listen(Listener l) { return listeners_.add(std::move(l)); }
//   listeners_.notify(event);
//
// Listeners run in the order they were added. One removed while an event is
// being delivered is not called after its removal; one added meanwhile waits
// for the next event. Subscriptions may outlive the list. Loop thread only.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/base/subscription.h"

namespace lumenar {

template <class... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;

  // afterLastRemoved runs whenever the removal of a listener leaves none (a
  // source may then stop listening to its own source).
  explicit ListenerList(std::function<void()> afterLastRemoved = {})
      : afterLastRemoved_(std::move(afterLastRemoved)) {}
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;
  ~ListenerList() {
    for (const auto& entry : entries_) entry->list = nullptr;
  }

  Subscription add(Listener listener) {
    auto entry = std::make_shared<Entry>(std::move(listener), this);
    entries_.push_back(entry);
    return Subscription(entry);
  }

  // Hands each listener to invoke(listener), so that the caller decides how a
  // failing one is dealt with.
  template <class Invoke>
  void forEach(Invoke invoke) {
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) {
      if (entry->list) invoke(entry->listener);
    }
  }

  template <class... A>
  void notify(A&&... args) {
    forEach([&](const Listener& listener) { listener(args...); });
  }

  bool empty() const { return entries_.empty(); }

 private:
  struct Entry final : Subscription::Control {
    Entry(Listener l, ListenerList* owner) : listener(std::move(l)), list(owner) {}
    void cancel() noexcept override {
      if (ListenerList* owner = std::exchange(list, nullptr)) owner->remove(this);
    }
    bool active() const noexcept override { return list != nullptr; }

    Listener listener;
    // None once removed, or once the list is gone.
    ListenerList* list;
  };

  void remove(const Entry* entry) {
    std::erase_if(entries_, [entry](const auto& e) { return e.get() == entry; });
    if (entries_.empty() && afterLastRemoved_) afterLastRemoved_();
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  std::function<void()> afterLastRemoved_;
};

}  // namespace lumenar
