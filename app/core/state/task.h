#pragma once

// Task<T>: the result of asynchronous work on the event loop, without threads.
//
// A Task is either the return type of a coroutine (co_await / co_return), or
// the consumer end of a Promise<T> that some callback settles later:
//
//   Task<int> answer(EventLoop& loop) {                 // a coroutine
//     int base = co_await runOnLoop(loop, [] { return 40; });
//     co_return base + 2;
//   }
//
//   Promise<std::string> promise;                        // callback style
//   Task<std::string> task = promise.task();
//   loop.post([promise]() mutable { promise.resolve("done"); });
//
// Rules that keep it simple and safe:
// - Coroutines start at once and run until their first co_await that must
//   wait; a co_await resumes as soon as the awaited task settles, on the
//   thread that settles it (the loop thread).
// - A task has one consumer: co_await std::move(task), task.then(...),
//   onSettled(...) or detach() consumes it, and the value is moved out.
// - Work that is abandoned (a Promise dropped unsettled, a loop destroyed with
//   its queue) never resumes its waiters: their suspended frames are destroyed
//   instead. Locals of a coroutine must therefore tolerate being destroyed
//   while it waits.
// - Do not make capturing lambdas coroutines: their captures die with the
//   lambda object. Use a function taking its inputs by value.
// - GCC 12 destroys an aggregate or a capturing lambda twice when it is a
//   temporary inside a co_await expression (and rejects braced lists there).
//   Name such values first:
//     auto write = [names] { writeNames(names); };   // not inside co_await
//     co_await runOnLoop(loop, std::move(write));

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/state/state_error.h"

namespace lumenar {

template <class T>
class Task;
template <class T>
class Promise;
template <class T>
class TaskResult;

namespace task_detail {

template <class T>
struct Storage {
  std::optional<T> value;
  T take() { return std::move(*value); }
};
template <>
struct Storage<void> {
  void take() {}
};

template <class T>
class State;
template <class T>
class PromiseCore;

}  // namespace task_detail

// The outcome of a settled task: its value or its error.
template <class T>
class TaskResult {
 public:
  bool hasError() const noexcept { return static_cast<bool>(error_); }
  const std::exception_ptr& error() const noexcept { return error_; }
  // Moves the value out; rethrows the error instead when there is one.
  T get() {
    if (error_) std::rethrow_exception(error_);
    return storage_.take();
  }

 private:
  friend class task_detail::State<T>;
  task_detail::Storage<T> storage_;
  std::exception_ptr error_;
};

namespace task_detail {

// Shared between the producer (a coroutine frame or a Promise) and the
// consumer. The consumer's continuation is owned here: when the producer
// abandons the state, a waiting coroutine frame is destroyed with it.
template <class T>
class State {
 public:
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    if (frame_) frame_.destroy();
  }

  bool settled() const noexcept { return settled_; }
  bool hasOutcome() const noexcept { return hasOutcome_; }

  template <class... A>
  void setValue(A&&... value) {
    if constexpr (!std::is_void_v<T>) result_.storage_.value.emplace(std::forward<A>(value)...);
    hasOutcome_ = true;
  }
  void setError(std::exception_ptr error) {
    result_.error_ = std::move(error);
    hasOutcome_ = true;
  }

  // Makes the outcome final and runs the continuation. The caller keeps the
  // state alive for the duration.
  void settle() noexcept {
    settled_ = true;
    if (frame_) {
      std::exchange(frame_, {}).resume();
    } else if (callback_) {
      auto callback = std::move(callback_);
      callback_ = nullptr;
      callback(std::move(result_));
    }
  }

  void setFrame(std::coroutine_handle<> frame) noexcept { frame_ = frame; }

  void setCallback(std::function<void(TaskResult<T>)> callback) {
    if (settled_) {
      callback(std::move(result_));
    } else {
      callback_ = std::move(callback);
    }
  }

  TaskResult<T>& result() noexcept { return result_; }

  bool taskTaken = false;

 private:
  TaskResult<T> result_;
  bool hasOutcome_ = false;
  bool settled_ = false;
  std::coroutine_handle<> frame_;
  std::function<void(TaskResult<T>)> callback_;
};

template <class T>
class Awaiter {
 public:
  explicit Awaiter(std::shared_ptr<State<T>> state) : state_(std::move(state)) {}
  bool await_ready() const noexcept { return state_->settled(); }
  void await_suspend(std::coroutine_handle<> frame) noexcept {
    raw_ = state_.get();
    // From here on the frame belongs to whoever settles the state; holding the
    // state from inside the frame would keep an abandoned chain alive forever.
    auto state = std::move(state_);
    state->setFrame(frame);
  }
  T await_resume() { return (state_ ? state_.get() : raw_)->result().get(); }

 private:
  std::shared_ptr<State<T>> state_;
  State<T>* raw_ = nullptr;
};

template <class T>
struct PromiseBase {
  std::shared_ptr<State<T>> state = std::make_shared<State<T>>();

  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> frame) noexcept {
      // The frame goes first, so that its locals are gone before anyone
      // waiting on the result runs.
      auto state = std::move(frame.promise().state);
      frame.destroy();
      state->settle();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  void unhandled_exception() noexcept { state->setError(std::current_exception()); }
};

template <class T>
struct ValuePromise : PromiseBase<T> {
  void return_value(T value) { this->state->setValue(std::move(value)); }
};
template <>
struct ValuePromise<void> : PromiseBase<void> {
  void return_void() { state->setValue(); }
};

template <class R>
struct Unwrap {
  using type = R;
  static constexpr bool isTask = false;
};
template <class U>
struct Unwrap<Task<U>> {
  using type = U;
  static constexpr bool isTask = true;
};

template <class U, class T, class F>
Task<U> thenImpl(Task<T> task, F fn);

}  // namespace task_detail

template <class T>
class [[nodiscard]] Task {
 public:
  using ValueType = T;

  struct promise_type : task_detail::ValuePromise<T> {
    Task get_return_object() { return Task(this->state); }
  };

  Task() = default;
  Task(Task&&) noexcept = default;
  Task& operator=(Task&&) noexcept = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  // False for a default-constructed or consumed task.
  bool valid() const noexcept { return static_cast<bool>(state_); }
  bool settled() const noexcept { return state_ && state_->settled(); }

  // Consumes the task: fn receives the outcome when it settles (at once when it
  // has). fn must not throw. Dropped without a call if the work is abandoned.
  void onSettled(std::function<void(TaskResult<T>)> fn) && { takeState()->setCallback(std::move(fn)); }

  // Consumes the task: a task of fn's result, run on this task's value. fn may
  // return a plain value or another Task. Errors pass through without calling fn.
  template <class F>
  auto then(F fn) &&;

  // Lets the work run on with nobody waiting for its outcome.
  void detach() && { state_.reset(); }

  task_detail::Awaiter<T> operator co_await() && { return task_detail::Awaiter<T>(takeState()); }

 private:
  template <class>
  friend class task_detail::PromiseCore;
  explicit Task(std::shared_ptr<task_detail::State<T>> state) : state_(std::move(state)) {}

  std::shared_ptr<task_detail::State<T>> takeState() {
    if (!state_) throw StateError("This task was already consumed.");
    return std::move(state_);
  }

  std::shared_ptr<task_detail::State<T>> state_;
};

namespace task_detail {

template <class T>
class PromiseCore {
 public:
  PromiseCore() : state_(std::make_shared<State<T>>()) {}

  // The consumer end; can be taken once.
  Task<T> task() {
    if (state_->taskTaken) throw StateError("The task of this promise was already taken.");
    state_->taskTaken = true;
    return Task<T>(state_);
  }

  void reject(std::exception_ptr error) {
    checkUnsettled();
    auto state = state_;
    state->setError(std::move(error));
    state->settle();
  }

  bool settled() const noexcept { return state_->hasOutcome(); }

 protected:
  void checkUnsettled() const {
    if (state_->hasOutcome()) throw StateError("This promise was already settled.");
  }
  std::shared_ptr<State<T>> state_;
};

}  // namespace task_detail

// The producer end of a Task. Copies share one state, so a Promise can be
// captured by the callbacks that complete it. Settle it on the loop thread.
template <class T>
class Promise : public task_detail::PromiseCore<T> {
 public:
  void resolve(T value) {
    this->checkUnsettled();
    auto state = this->state_;
    state->setValue(std::move(value));
    state->settle();
  }
};

template <>
class Promise<void> : public task_detail::PromiseCore<void> {
 public:
  void resolve() {
    checkUnsettled();
    auto state = state_;
    state->setValue();
    state->settle();
  }
};

// A task that has already settled with `value`.
template <class T>
Task<std::decay_t<T>> readyTask(T&& value) {
  Promise<std::decay_t<T>> promise;
  auto task = promise.task();
  promise.resolve(std::forward<T>(value));
  return task;
}

// A Task<void> that has already settled.
inline Task<void> readyTask() {
  Promise<void> promise;
  auto task = promise.task();
  promise.resolve();
  return task;
}

// A task that has already failed with `error`.
template <class T>
Task<T> failedTask(std::exception_ptr error) {
  Promise<T> promise;
  auto task = promise.task();
  promise.reject(std::move(error));
  return task;
}

template <class T>
template <class F>
auto Task<T>::then(F fn) && {
  using R = typename std::conditional_t<std::is_void_v<T>, std::invoke_result<F>, std::invoke_result<F, T>>::type;
  using U = typename task_detail::Unwrap<R>::type;
  return task_detail::thenImpl<U>(std::move(*this), std::move(fn));
}

namespace task_detail {

template <class U, class T, class F>
Task<U> thenImpl(Task<T> task, F fn) {
  using R = typename std::conditional_t<std::is_void_v<T>, std::invoke_result<F>, std::invoke_result<F, T>>::type;
  constexpr bool kNested = Unwrap<R>::isTask;
  if constexpr (std::is_void_v<T>) {
    co_await std::move(task);
    if constexpr (kNested) {
      if constexpr (std::is_void_v<U>) {
        co_await fn();
      } else {
        co_return co_await fn();
      }
    } else if constexpr (std::is_void_v<U>) {
      fn();
    } else {
      co_return fn();
    }
  } else {
    T value = co_await std::move(task);
    if constexpr (kNested) {
      if constexpr (std::is_void_v<U>) {
        co_await fn(std::move(value));
      } else {
        co_return co_await fn(std::move(value));
      }
    } else if constexpr (std::is_void_v<U>) {
      fn(std::move(value));
    } else {
      co_return fn(std::move(value));
    }
  }
}

}  // namespace task_detail

}  // namespace lumenar
