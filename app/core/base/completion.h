#pragma once

// A result that arrives once, later: what a dialog is closed with, what a
// pushed page is popped with. The producer keeps the Completer and completes
// it once; whoever holds the Completion attaches callbacks, each called once
// with the value, at once when it has already arrived. No nested main loop
// and no coroutine: the owner attaches its callback through its lifetime, so
// a result that comes after the owner has gone finds nobody to call.
//
//   Completion<std::optional<bool>> answer = DesktopDialogShell::showCompact<bool>(...);
//   answer.then(lifetime_.guarded([this](const std::optional<bool>& yes) { if (yes && *yes) remove(); }));
//
//   Completer<void> closed;
//   closed.completion().then([] { ... });
//   closed.complete();                      // the later calls do nothing
//
// A completer that is dropped without completing leaves its completions
// waiting for good (a dialog whose window went). Loop thread only.

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/base/error.h"

namespace lumenar {

namespace completion_detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct CallbackOf {
  using type = std::function<void(const T&)>;
};
template <>
struct CallbackOf<void> {
  using type = std::function<void()>;
};
template <class T>
using Callback = typename CallbackOf<T>::type;

template <class T>
struct State {
  std::optional<Stored<T>> value;
  std::vector<Callback<T>> callbacks;

  void call(const Callback<T>& callback) const {
    if constexpr (std::is_void_v<T>) {
      callback();
    } else {
      callback(*value);
    }
  }

  bool settle(Stored<T> result) {
    if (value) return false;
    value.emplace(std::move(result));
    // A callback that attaches another meanwhile is called at once by then().
    auto waiting = std::move(callbacks);
    callbacks.clear();
    for (const auto& callback : waiting) call(callback);
    return true;
  }
};

}  // namespace completion_detail

template <class T>
class Completer;

template <class T>
class Completion {
 public:
  using Callback = completion_detail::Callback<T>;

  // One that never completes.
  Completion() : state_(std::make_shared<completion_detail::State<T>>()) {}

  bool completed() const { return state_->value.has_value(); }

  // The value; only once completed.
  const completion_detail::Stored<T>& value() const
    requires(!std::is_void_v<T>)
  {
    if (!state_->value) throw LogicError("the value of a completion was read before it completed");
    return *state_->value;
  }

  // Calls callback once with the value: now when it has arrived, else when it
  // does. Callbacks run in the order they were attached.
  void then(Callback callback) const {
    if (state_->value) {
      state_->call(callback);
    } else {
      state_->callbacks.push_back(std::move(callback));
    }
  }

 private:
  friend class Completer<T>;
  explicit Completion(std::shared_ptr<completion_detail::State<T>> state) : state_(std::move(state)) {}

  std::shared_ptr<completion_detail::State<T>> state_;
};

template <class T>
class Completer {
 public:
  Completer() : state_(std::make_shared<completion_detail::State<T>>()) {}

  Completion<T> completion() const { return Completion<T>(state_); }
  bool completed() const { return state_->value.has_value(); }

  // The first call settles the completion and runs its callbacks; false, and
  // nothing happens, when it had completed already.
  bool complete(completion_detail::Stored<T> value) const
    requires(!std::is_void_v<T>)
  {
    return state_->settle(std::move(value));
  }
  bool complete() const
    requires std::is_void_v<T>
  {
    return state_->settle(std::monostate{});
  }

 private:
  std::shared_ptr<completion_detail::State<T>> state_;
};

}  // namespace lumenar
