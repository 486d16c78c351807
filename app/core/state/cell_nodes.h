/*
 * Keeps a graph of lazily computed cells: a node is made when its provider or family member is
 * first resolved, computed when read, and linked to the nodes its computation watches. Reads go
 * through ensureFresh() and then stored(); writes end in valueChanged(), which passes the change
 * to dependents and listeners. Plain cells hold a value or a caught exception, while asynchronous
 * ones hold a loading, data or error state and use a generation counter to drop outdated results.
 * The provider, notifier, Ref and Container templates find a node and forward to it.
 */
#pragma once

// Internals of the state container: the nodes that hold the cells' values and
// the definitions of the templates declared in container.h. Include
// container.h, not this file.

#include <optional>

#include "core/state/container.h"

namespace lumenar {
namespace state_detail {

// The container proper; Container is its public face.
class Core {
 public:
  Core(EventLoop& loop, Container& container, std::vector<Override> overrides);
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;
  ~Core();

  EventLoop& loop() const noexcept;
  Container& container() const noexcept;
  // Callbacks that may outlast the container hold this weak token and test it before they touch a
  // node; once it has expired, the nodes must not be used.
  std::weak_ptr<const void> aliveToken() const;

  // Cells are identified by the provider's address, not its name, so two provider objects with
  // equal names are two cells. Null means that no node has been made yet.
  NodeBase* find(const void* provider) const;
  // Takes a new node into the container and applies its override, if any.
  NodeBase& adopt(const void* provider, const char* name, std::unique_ptr<NodeBase> node);
  // Members are identified by family address plus key, with ops handling the key because its type
  // is erased here. The lookup only borrows the key, while adoptMember() takes shared ownership of
  // it.
  NodeBase* findMember(const void* family, const KeyOps& ops, const void* key) const;
  NodeBase& adoptMember(const void* family, const char* name, const KeyOps& ops, std::shared_ptr<const void> key,
                        std::unique_ptr<NodeBase> node);

  // Runs fn on a later turn of the event loop, as the end of an operation:
  // before idle work and before a repaint that is due.
  void postCompletion(std::function<void()> fn);
  // Queues a listened cell that changed or may have changed. The first cell
  // queued posts a flush: on the next loop turn the queued cells are brought
  // up to date and their listeners run (never inside the changing call).
  void enqueue(NodeBase& node);
  // Ends every computation; the container is going away.
  void shutdown() noexcept;

 private:
  // Incomplete here, so the destructor must be defined where Data is complete: unique_ptr deletes
  // it there.
  struct Data;
  std::unique_ptr<Data> data_;
};

// Holds what does not depend on the value type: freshness, links in both directions, and
// listeners. Other nodes and listener callbacks refer to a node by plain pointer or reference, so
// it can be neither copied nor moved.
class NodeBase {
 public:
  NodeBase(Core& core, const char* name) : core_(core), name_(name) {}
  NodeBase(const NodeBase&) = delete;
  NodeBase& operator=(const NodeBase&) = delete;
  virtual ~NodeBase();

  const char* name() const noexcept { return name_; }
  Core& core() const noexcept { return core_; }
  std::uint64_t version() const noexcept { return version_; }
  bool computing() const noexcept { return computing_; }

  // Recomputes when never computed, or when a cell it watched changed.
  void ensureFresh();
  // Marks the cell for a new computation (at once when listened).
  void invalidate();
  // Records that this node's current computation watches `dependency`.
  void linkDependency(NodeBase& dependency);
  // The context of the latest computation (computing first when needed).
  Ref& currentRef();

  // The callback receives no value; the closures passed in read the node's stored value when they
  // run, so they see the latest one. The returned record is what removeListener() uses to identify
  // the listener.
  std::shared_ptr<ListenerRecord> addListener(std::function<void()> fire,
                                              std::function<void(const std::exception_ptr&)> onError);
  void removeListener(const ListenerRecord* record) noexcept;
  void notifyListeners(std::exception_ptr& firstError);
  // The stored error of a failed computation (not of an async cell, whose
  // errors are part of its value).
  virtual std::exception_ptr storedError() const { return {}; }
  // Leaves the cell alone from now on: the container is going away.
  void shutdown() noexcept;

  bool queued = false;

 protected:
  // Computes the value in `ref` and stores it (calling valueChanged() when it
  // changed). User errors are caught and stored, not thrown.
  virtual void compute(Ref& ref) = 0;

  // The value was replaced: dependents recompute, listeners run.
  void valueChanged();
  // The value now comes from an override: no computation from here on.
  void fix();
  bool fixed() const noexcept { return fixed_; }
  // Shared, so that a load still running can keep its Ref alive after a newer computation has put
  // another one here.
  std::shared_ptr<Ref> currentRefHandle() const noexcept { return ref_; }
  // A value written before the first computation stands in for it.
  void markWritten() noexcept;
  void checkNotComputing() const;

 private:
  enum class Freshness : std::uint8_t { uncomputed, clean, check, dirty };

  void recompute();
  void markDirty();
  void markCheck();
  void schedule();
  void discardComputation() noexcept;

  Core& core_;
  // Only the pointer is kept, so the text must outlive the node.
  const char* name_;
  Freshness freshness_ = Freshness::uncomputed;
  bool computing_ = false;
  bool dirtiedWhileComputing_ = false;
  bool fixed_ = false;
  std::uint64_t version_ = 0;
  // Neither list owns its nodes; their unique_ptr was handed to the container.
  std::vector<NodeBase*> dependencies_;
  std::vector<NodeBase*> dependents_;
  std::vector<std::shared_ptr<ListenerRecord>> listeners_;
  std::shared_ptr<Ref> ref_;
};

// Whether T can be compared, looking into containers and pairs: the
// standard containers declare == even when their elements have none.
template <class T>
struct DeepEquality : std::bool_constant<std::equality_comparable<T>> {};
// Looks through the elements as well: a vector of vectors of X counts as comparable only if X is.
// A type that is its own value_type is excluded, because checking it would recurse into itself
// without end.
template <class T>
  requires requires { typename T::value_type; } && (!std::is_same_v<typename T::value_type, T>)
struct DeepEquality<T>
    : std::bool_constant<std::equality_comparable<T> && DeepEquality<typename T::value_type>::value> {};
// A pair has no value_type, so it needs its own case. This also covers maps, whose elements are
// pairs of key and value.
template <class A, class B>
struct DeepEquality<std::pair<A, B>> : std::bool_constant<DeepEquality<A>::value && DeepEquality<B>::value> {};
template <class T>
inline constexpr bool kDeepEquality = DeepEquality<T>::value;

template <class V>
class ValueNode : public NodeBase {
 public:
  using NodeBase::NodeBase;
  // The current value; rethrows the error of a failed computation.
  const V& get() {
    ensureFresh();
    return stored();
  }
  // Returns what is held without bringing it up to date, so callers run ensureFresh() first, as
  // get() and Ref::watch() do.
  virtual const V& stored() const = 0;
  virtual void setOverride(V value) = 0;
};

// A cell with a plain value.
template <class T>
class SyncNode : public ValueNode<T> {
 public:
  // With quietWhenEqual, a recomputation that gives an equal value is dropped in store(), so
  // dependents and listeners are left alone. Explicit writes are announced regardless.
  SyncNode(Core& core, const char* name, bool quietWhenEqual)
      : ValueNode<T>(core, name), quietWhenEqual_(quietWhenEqual) {}

  const T& stored() const override {
    // The error is tested first because storeError() leaves no value behind. With neither present,
    // nothing has been computed or written yet.
    if (error_) std::rethrow_exception(error_);
    if (!value_) throw StateError(std::string(this->name()) + " has no value.");
    return *value_;
  }

  void setOverride(T value) override {
    // Fixing comes first, so that no later computation can replace the overriding value.
    this->fix();
    store(std::move(value), true);
  }

  // An explicit write (a state cell's set, a notifier's setState).
  void replace(T value) {
    this->checkNotComputing();
    // Has to come before the store: a first read afterwards must find the written value and not
    // run the initial computation over it.
    this->markWritten();
    store(std::move(value), true);
  }

 protected:
  void store(T value, bool always) {
    // The comparison must not even be compiled for a type without a usable ==; values of such a
    // type are stored and announced each time. For a computed int, going from 3 to 3 returns here,
    // while 3 to 4, or an error to 3, goes on.
    if constexpr (kDeepEquality<T>) {
      if (!always && quietWhenEqual_ && value_ && !error_ && *value_ == value) return;
    }
    // Reset and emplace need only a move constructor, whereas assigning to the optional would also
    // require T to be assignable.
    value_.reset();
    value_.emplace(std::move(value));
    error_ = nullptr;
    this->valueChanged();
  }

  void storeError(std::exception_ptr error) {
    // The old value is dropped, so readers get the exception and not outdated data.
    value_.reset();
    error_ = std::move(error);
    this->valueChanged();
  }

  std::exception_ptr storedError() const override { return error_; }

 private:
  bool quietWhenEqual_;
  std::optional<T> value_;
  std::exception_ptr error_;
};

template <class T>
class ComputedNode final : public SyncNode<T> {
 public:
  ComputedNode(Core& core, const char* name, std::function<T(Ref&)> compute)
      : SyncNode<T>(core, name, true), compute_(std::move(compute)) {}

 protected:
  void compute(Ref& ref) override {
    try {
      // An exception thrown by the function becomes the cell's stored state and is rethrown to
      // whoever reads it through stored().
      this->store(compute_(ref), false);
    } catch (...) {
      this->storeError(std::current_exception());
    }
  }

 private:
  std::function<T(Ref&)> compute_;
};

// Computes its initial value just as ComputedNode does, but its separate type is what
// stateNodeOf() looks for, and so what lets Container::set() accept the cell.
template <class T>
class StateNode final : public SyncNode<T> {
 public:
  StateNode(Core& core, const char* name, std::function<T(Ref&)> initial)
      : SyncNode<T>(core, name, true), initial_(std::move(initial)) {}

 protected:
  void compute(Ref& ref) override {
    try {
      this->store(initial_(ref), false);
    } catch (...) {
      this->storeError(std::current_exception());
    }
  }

 private:
  std::function<T(Ref&)> initial_;
};

// Each computation fails with the given message. An override fixes the node before it is computed,
// so a read then finds the value and does not get here.
template <class T>
class OverrideOnlyNode final : public SyncNode<T> {
 public:
  OverrideOnlyNode(Core& core, const char* name, const char* missingMessage)
      : SyncNode<T>(core, name, true), missingMessage_(missingMessage) {}

 protected:
  void compute(Ref&) override { this->storeError(std::make_exception_ptr(StateError(missingMessage_))); }

 private:
  const char* missingMessage_;
};

// A cell whose value is an AsyncValue<T>. Each computation starts a load with
// a new generation; a completion is applied only when its generation is still
// the newest, so neither a reload nor a write is overwritten by older work.
template <class T>
class AsyncCellNode : public ValueNode<AsyncValue<T>> {
 public:
  using ValueNode<AsyncValue<T>>::ValueNode;

  // Does not throw: an error stays inside the AsyncValue, which is also why storedError() is not
  // overridden here.
  const AsyncValue<T>& stored() const override { return value_; }

  void setOverride(AsyncValue<T> value) override {
    this->fix();
    publish(std::move(value));
  }

  // A notifier's write.
  void write(AsyncValue<T> value) {
    this->checkNotComputing();
    this->markWritten();
    publish(std::move(value));
  }

  // Waits for the load to end even when earlier data is at hand. If another reload starts
  // meanwhile, the waiter stays in the list and gets the newer result. A settled cell gives a
  // finished task at once.
  Task<T> future() {
    this->ensureFresh();
    if (!value_.isLoading()) return settledTask();
    Promise<T> promise;
    // The task has to be taken before the promise is moved into the list.
    auto task = promise.task();
    waiters_.push_back(std::move(promise));
    return task;
  }

  // Earlier data is good enough here: with 5 held and a reload running, this gives 5 at once,
  // while future() waits for the new result. A reload after an error has no data, so it waits too.
  Task<T> valueOrLoad() {
    this->ensureFresh();
    if (value_.hasValue()) return readyTask(T(value_.value()));
    return future();
  }

 protected:
  virtual Task<T> start(Ref& ref) = 0;

  void compute(Ref& ref) override {
    // Each run takes a number of its own. If load 1 is still running when a reload takes number 2,
    // the completion carrying 1 no longer matches and is dropped in complete().
    const auto generation = ++generation_;
    Task<T> task;
    try {
      task = start(ref);
    } catch (...) {
      // start() threw before giving a task, so no completion will follow; the error is stored and
      // the waiters are settled right here.
      value_ = AsyncValue<T>::withError(std::current_exception());
      this->valueChanged();
      settleWaiters();
      return;
    }
    // Earlier data or an earlier error stays visible during the load. The change is announced now,
    // so listeners also learn that loading has begun.
    value_ = value_.reloading();
    this->valueChanged();
    // The Ref stays alive until the work settles: a coroutine may still use it.
    std::move(task).onSettled([this, generation, alive = this->core().aliveToken(),
                               keepRef = this->currentRefHandle()](TaskResult<T> result) mutable {
      // Released before the alive test, so the Ref is let go even when the container has already
      // gone.
      keepRef.reset();
      if (alive.expired()) return;
      // std::function accepts only copyable callables, so the result travels behind a shared
      // pointer and is moved out once, however often the closure is copied.
      auto outcome = std::make_shared<TaskResult<T>>(std::move(result));
      // Completions always arrive through the loop, never inside the caller.
      this->core().postCompletion([this, generation, alive, outcome] {
        // Tested again because the container can go away between posting this callback and running
        // it.
        if (alive.expired()) return;
        complete(generation, std::move(*outcome));
      });
    });
  }

 private:
  void complete(std::uint64_t generation, TaskResult<T> result) {
    // Writes move the counter too: if a load took 4 and a write raised it to 5, the load's result
    // is dropped here.
    if (generation != generation_) return;
    if (result.hasError()) {
      publish(AsyncValue<T>::withError(result.error()));
    } else {
      publish(AsyncValue<T>::withData(result.get()));
    }
  }

  void publish(AsyncValue<T> value) {
    // Outdates any load still running, so that its completion cannot overwrite the value published
    // here. The waiters come last because they are settled from value_.
    ++generation_;
    value_ = std::move(value);
    this->valueChanged();
    settleWaiters();
  }

  // Call this only when the cell is not loading. The error is tested first because value() throws
  // when there is no data. The data is shared and const, so the task gets a copy.
  Task<T> settledTask() {
    if (value_.hasError()) return failedTask<T>(value_.error());
    return readyTask(T(value_.value()));
  }

  void settleWaiters() {
    // A notifier may write a value that is itself loading; the waiters then stay until a settled
    // one arrives.
    if (value_.isLoading() || waiters_.empty()) return;
    // The list is moved out first, so that code which runs on settling and calls future() adds to
    // a fresh list and not to the one being walked.
    auto waiters = std::move(waiters_);
    waiters_.clear();
    for (auto& waiter : waiters) {
      if (value_.hasError()) {
        waiter.reject(value_.error());
      } else {
        waiter.resolve(T(value_.value()));
      }
    }
  }

  AsyncValue<T> value_;
  std::uint64_t generation_ = 0;
  std::vector<Promise<T>> waiters_;
};

template <class T>
class AsyncComputedNode final : public AsyncCellNode<T> {
 public:
  AsyncComputedNode(Core& core, const char* name, std::function<Task<T>(Ref&)> compute)
      : AsyncCellNode<T>(core, name), compute_(std::move(compute)) {}

 protected:
  Task<T> start(Ref& ref) override { return compute_(ref); }

 private:
  std::function<Task<T>(Ref&)> compute_;
};

// The notifier object is created once and kept: a recomputation calls build() again on the same
// object, so its own fields survive.
template <class N>
class SyncNotifierNode final : public SyncNode<typename N::State> {
 public:
  using T = typename N::State;
  SyncNotifierNode(Core& core, const char* name, std::shared_ptr<const void> key)
      : SyncNode<T>(core, name, false), key_(std::move(key)) {}

  N& notifier() {
    // Brings the state up to date before handing out the object. If build() fails, the error is
    // stored for readers and the notifier is still returned.
    this->ensureFresh();
    return created();
  }
  // Has an effect only before the notifier is created; afterwards created() keeps returning the
  // existing object.
  void setFactory(std::function<std::unique_ptr<N>()> factory) { factory_ = std::move(factory); }
  void setOverride(T) override {
    throw StateError(std::string(this->name()) + " is a notifier cell: override it with overrideWithNotifier.");
  }

 protected:
  void compute(Ref&) override {
    try {
      N& notifier = created();
      // build() is called through the base class, so a notifier can keep its override private. Its
      // result is announced even when it equals the old state.
      this->store(static_cast<Notifier<T>&>(notifier).build(), true);
    } catch (...) {
      this->storeError(std::current_exception());
    }
  }

 private:
  N& created() {
    if (!notifier_) {
      notifier_ = factory_ ? factory_() : std::make_unique<N>();
      // The links are set after construction, so a notifier's constructor cannot use state(),
      // ref() or its key; build() is the first place where they work.
      static_cast<Notifier<T>&>(*notifier_).node_ = this;
      if constexpr (requires { typename N::Key; }) {
        notifier_->arg_ = static_cast<const typename N::Key*>(key_.get());
      }
    }
    return *notifier_;
  }

  // Declared before notifier_ and therefore destroyed after it, because the notifier's arg_ points
  // into this key.
  std::shared_ptr<const void> key_;
  std::function<std::unique_ptr<N>()> factory_;
  std::unique_ptr<N> notifier_;
};

std::shared_ptr<OperationQueue> makeOperationQueue(EventLoop& loop);
Task<OperationTurn> acquireTurn(const std::shared_ptr<OperationQueue>& queue);

template <class N>
class AsyncNotifierNode final : public AsyncCellNode<typename N::State> {
 public:
  using T = typename N::State;
  AsyncNotifierNode(Core& core, const char* name, std::shared_ptr<const void> key)
      : AsyncCellNode<T>(core, name), key_(std::move(key)) {}

  N& notifier() {
    this->ensureFresh();
    return created();
  }
  void setFactory(std::function<std::unique_ptr<N>()> factory) { factory_ = std::move(factory); }
  void setOverride(AsyncValue<T>) override {
    throw StateError(std::string(this->name()) + " is a notifier cell: override it with overrideWithNotifier.");
  }

 protected:
  // Each load calls build() on the same object, so two runs can overlap when a reload starts
  // early; only the newest result is kept.
  Task<T> start(Ref&) override { return static_cast<AsyncNotifier<T>&>(created()).build(); }

 private:
  N& created() {
    if (!notifier_) {
      notifier_ = factory_ ? factory_() : std::make_unique<N>();
      auto& base = static_cast<AsyncNotifier<T>&>(*notifier_);
      base.node_ = this;
      // Each notifier gets its own queue, so members of one family do not share turns.
      base.operations_ = makeOperationQueue(this->core().loop());
      if constexpr (requires { typename N::Key; }) {
        notifier_->arg_ = static_cast<const typename N::Key*>(key_.get());
      }
    }
    return *notifier_;
  }

  std::shared_ptr<const void> key_;
  std::function<std::unique_ptr<N>()> factory_;
  std::unique_ptr<N> notifier_;
};

// Chosen at compile time, so one provider template and one family template serve both kinds of
// notifier.
template <class N>
using NotifierNodeFor = std::conditional_t<N::kAsync, AsyncNotifierNode<N>, SyncNotifierNode<N>>;

template <class T>
AsyncCellNode<T>& asyncNodeOf(NodeBase& node) {
  // A computed cell whose plain value happens to be an AsyncValue<T> has the same value type, so
  // only the node's dynamic type can tell the two apart.
  auto* async = dynamic_cast<AsyncCellNode<T>*>(&node);
  if (!async) throw StateError(std::string(node.name()) + " is not an asynchronous cell.");
  return *async;
}

template <class T>
StateNode<T>& stateNodeOf(NodeBase& node) {
  // Computed and override-only cells can have the same T, so this run-time test is what limits
  // Container::set() to state cells.
  auto* state = dynamic_cast<StateNode<T>*>(&node);
  if (!state) throw StateError(std::string(node.name()) + " is not a state cell.");
  return *state;
}

template <class N>
NotifierNodeFor<N>& notifierNodeOf(NodeBase& node) {
  auto* notifier = dynamic_cast<NotifierNodeFor<N>*>(&node);
  if (!notifier) throw StateError(std::string(node.name()) + " is not a notifier cell.");
  return *notifier;
}

// The primary template has no `type`, so calling notifier() with any other kind of cell fails to
// compile.
template <class C>
struct NotifierOf {};
template <class N>
struct NotifierOf<NotifierProvider<N>> {
  using type = N;
};
template <class N>
struct NotifierOf<FamilyMember<NotifierFamily<N>>> {
  using type = N;
};

}  // namespace state_detail

// ---- Providers and families ------------------------------------------------

template <class V>
state_detail::ValueNode<V>& Provider<V>::resolve(state_detail::Core& core) const {
  // The unchecked cast holds because the node stored under this address came from this provider's
  // own factory.
  if (auto* node = core.find(this)) return static_cast<state_detail::ValueNode<V>&>(*node);
  return static_cast<state_detail::ValueNode<V>&>(core.adopt(this, name_, factory_(core, *this)));
}

template <class T>
std::unique_ptr<state_detail::ValueNode<T>> ComputedProvider<T>::make(state_detail::Core& core,
                                                                      const Provider<T>& self) {
  // The cast is unchecked, so self must be a ComputedProvider<T>. The function is copied into the
  // node.
  auto compute = static_cast<const ComputedProvider&>(self).compute_;
  return std::make_unique<state_detail::ComputedNode<T>>(core, self.name(), compute);
}

template <class T>
std::unique_ptr<state_detail::ValueNode<T>> StateProvider<T>::make(state_detail::Core& core,
                                                                   const Provider<T>& self) {
  auto initial = static_cast<const StateProvider&>(self).initial_;
  return std::make_unique<state_detail::StateNode<T>>(core, self.name(), initial);
}

template <class T>
state_detail::StateNode<T>& StateProvider<T>::resolveState(state_detail::Core& core) const {
  return static_cast<state_detail::StateNode<T>&>(this->resolve(core));
}

template <class T>
std::unique_ptr<state_detail::ValueNode<T>> OverrideOnlyProvider<T>::make(state_detail::Core& core,
                                                                          const Provider<T>& self) {
  auto message = static_cast<const OverrideOnlyProvider&>(self).missingMessage_;
  return std::make_unique<state_detail::OverrideOnlyNode<T>>(core, self.name(), message);
}

template <class T>
std::unique_ptr<state_detail::ValueNode<AsyncValue<T>>> AsyncProvider<T>::make(
    state_detail::Core& core, const Provider<AsyncValue<T>>& self) {
  auto compute = static_cast<const AsyncProvider&>(self).compute_;
  return std::make_unique<state_detail::AsyncComputedNode<T>>(core, self.name(), compute);
}

template <class N>
std::unique_ptr<state_detail::ValueNode<typename N::Value>> NotifierProvider<N>::make(
    state_detail::Core& core, const Provider<typename N::Value>& self) {
  return std::make_unique<state_detail::NotifierNodeFor<N>>(core, self.name(), nullptr);
}

template <class N>
N& NotifierProvider<N>::resolveNotifier(state_detail::Core& core) const {
  return static_cast<state_detail::NotifierNodeFor<N>&>(this->resolve(core)).notifier();
}

template <class F>
state_detail::ValueNode<typename F::Value>& FamilyMember<F>::resolve(state_detail::Core& core) const {
  const auto& ops = state_detail::kKeyOps<Key>;
  // Searching with the member's own key first means that a shared copy is allocated only for a new
  // member.
  if (auto* node = core.findMember(family_, ops, &key_)) {
    return static_cast<state_detail::ValueNode<Value>&>(*node);
  }
  // One copy of the key serves both the node and the container's lookup. The node is made first,
  // because the pointer is moved away in the next call.
  auto key = std::make_shared<const Key>(key_);
  auto node = family_->makeMember(core, key);
  return static_cast<state_detail::ValueNode<Value>&>(
      core.adoptMember(family_, family_->name(), ops, std::move(key), std::move(node)));
}

template <class T, class K>
std::unique_ptr<state_detail::ValueNode<T>> ComputedFamily<T, K>::makeMember(state_detail::Core& core,
                                                                             std::shared_ptr<const K> key) const {
  auto compute = compute_;
  // The closure binds the key, so ComputedNode needs no knowledge of families, and the shared
  // pointer keeps the key alive as long as the closure.
  return std::make_unique<state_detail::ComputedNode<T>>(
      core, name_, [compute, key](Ref& ref) -> T { return compute(ref, *key); });
}

template <class T, class K>
std::unique_ptr<state_detail::ValueNode<T>> StateFamily<T, K>::makeMember(state_detail::Core& core,
                                                                          std::shared_ptr<const K> key) const {
  auto initial = initial_;
  return std::make_unique<state_detail::StateNode<T>>(
      core, name_, [initial, key](Ref& ref) -> T { return initial(ref, *key); });
}

template <class T, class K>
std::unique_ptr<state_detail::ValueNode<AsyncValue<T>>> AsyncFamily<T, K>::makeMember(
    state_detail::Core& core, std::shared_ptr<const K> key) const {
  auto compute = compute_;
  // The key lives as long as the node's closure, which matters when compute is a coroutine that
  // takes it by reference and uses it after suspending.
  return std::make_unique<state_detail::AsyncComputedNode<T>>(
      core, name_, [compute, key](Ref& ref) -> Task<T> { return compute(ref, *key); });
}

template <class N>
std::unique_ptr<state_detail::ValueNode<typename N::Value>> NotifierFamily<N>::makeMember(
    state_detail::Core& core, std::shared_ptr<const Key> key) const {
  return std::make_unique<state_detail::NotifierNodeFor<N>>(core, name_, std::move(key));
}

// ---- Notifiers -------------------------------------------------------------

template <class T>
const T& Notifier<T>::state() {
  return node_->get();
}

template <class T>
void Notifier<T>::setState(T next) {
  node_->replace(std::move(next));
}

template <class T>
Ref& Notifier<T>::ref() {
  return node_->currentRef();
}

template <class T>
Container& Notifier<T>::container() {
  return node_->core().container();
}

template <class T>
const AsyncValue<T>& AsyncNotifier<T>::state() {
  return node_->get();
}

template <class T>
void AsyncNotifier<T>::setData(T value) {
  setState(AsyncValue<T>::withData(std::move(value)));
}

template <class T>
void AsyncNotifier<T>::setState(AsyncValue<T> value) {
  node_->write(std::move(value));
}

template <class T>
Task<T> AsyncNotifier<T>::awaitState() {
  // Earlier data satisfies this even while the cell reloads, so an operation can go on without
  // waiting for the new load.
  return node_->valueOrLoad();
}

template <class T>
Task<OperationTurn> AsyncNotifier<T>::beginOperation() {
  return state_detail::acquireTurn(operations_);
}

template <class T>
Ref& AsyncNotifier<T>::ref() {
  return node_->currentRef();
}

template <class T>
Container& AsyncNotifier<T>::container() {
  return node_->core().container();
}

template <class T>
EventLoop& AsyncNotifier<T>::loop() {
  return node_->core().loop();
}

// ---- Overrides -------------------------------------------------------------

template <class V>
Override overrideWith(const Provider<V>& provider, std::type_identity_t<V> value) {
  // V is deduced from the provider alone, so the value converts to the cell's type: a string
  // literal works for a std::string cell. The closure keeps its value and passes on a copy, so one
  // Override can be applied more than once.
  return Override(&provider, nullptr, nullptr, [value = std::move(value)](state_detail::NodeBase& node) {
    static_cast<state_detail::ValueNode<V>&>(node).setOverride(value);
  });
}

template <class T>
Override overrideWith(const Provider<AsyncValue<T>>& provider, std::type_identity_t<T> value) {
  // The argument is now an AsyncValue<T>, so this picks the general overload above and not this
  // one again.
  return overrideWith(provider, AsyncValue<T>::withData(std::move(value)));
}

template <class F>
Override overrideWith(const FamilyMember<F>& member, std::type_identity_t<typename F::Value> value) {
  using V = typename F::Value;
  // A member is found by family and key, not by its own address, so the override carries both,
  // with the operations for handling the key.
  return Override(&member.family(), std::make_shared<const typename F::Key>(member.key()),
                  &state_detail::kKeyOps<typename F::Key>,
                  [value = std::move(value)](state_detail::NodeBase& node) {
                    static_cast<state_detail::ValueNode<V>&>(node).setOverride(value);
                  });
}

template <class N>
Override overrideWithNotifier(const NotifierProvider<N>& provider, std::type_identity_t<std::function<std::unique_ptr<N>()>> make) {
  return Override(&provider, nullptr, nullptr, [make = std::move(make)](state_detail::NodeBase& node) {
    // Only installs the factory. That is enough because overrides are applied when a new node is
    // adopted, before its notifier exists.
    static_cast<state_detail::NotifierNodeFor<N>&>(node).setFactory(make);
  });
}

// ---- Ref -------------------------------------------------------------------

template <Cell C>
typename C::Value Ref::watch(const C& cell) {
  auto& node = cell.resolve(core());
  node.ensureFresh();
  // Linked before stored() can throw, so a computation that fails on this cell's error still
  // depends on it and runs again when it changes. When current_ is false, the value is returned
  // without a link.
  if (current_) owner_->linkDependency(node);
  return node.stored();
}

template <Cell C>
typename C::Value Ref::read(const C& cell) {
  // Makes no link, so later changes of the cell do not recompute this one.
  return cell.resolve(core()).get();
}

template <Cell C, class F>
  requires std::invocable<F&, const typename C::Value&>
void Ref::listen(const C& cell, F onChange, ListenOptions options) {
  // A Ref that is no longer current registers nothing, and fireImmediately has no effect either.
  if (!current_) return;
  auto& node = cell.resolve(core());
  node.ensureFresh();
  auto fire = [&node, onChange = std::move(onChange)]() mutable {
    // The callback gets a copy, so its value stays valid even if it writes to the cell, which
    // replaces the stored value in place.
    typename C::Value value = node.stored();
    onChange(value);
  };
  // The Ref keeps the subscription itself, unlike Container::listen(), which returns it. The
  // listener gets a copy of fire because the immediate call below may need it too.
  subscriptions_.push_back(state_detail::listenerSubscription(node.addListener(fire, options.onError), alive_));
  if (options.fireImmediately) {
    // Checked first because fire() would rethrow the error. Without onError the error is passed
    // over here. An asynchronous cell's error goes to onChange as part of its value.
    if (auto error = node.storedError()) {
      if (options.onError) options.onError(error);
    } else {
      fire();
    }
  }
}

template <AsyncCell C>
Task<AsyncCellData<C>> Ref::future(const C& cell) {
  // Awaiting a cell this way does not link it, so its later changes do not rerun this computation.
  return state_detail::asyncNodeOf<AsyncCellData<C>>(cell.resolve(core())).future();
}

template <Cell C>
auto& Ref::notifier(const C& cell) {
  using N = typename state_detail::NotifierOf<C>::type;
  return state_detail::notifierNodeOf<N>(cell.resolve(core())).notifier();
}

// ---- Container -------------------------------------------------------------

template <Cell C>
typename C::Value Container::read(const C& cell) {
  return cell.resolve(*core_).get();
}

template <Cell C, class F>
  requires std::invocable<F&, const typename C::Value&>
Subscription Container::listen(const C& cell, F onChange, ListenOptions options) {
  auto& node = cell.resolve(*core_);
  node.ensureFresh();
  auto fire = [&node, onChange = std::move(onChange)]() mutable {
    typename C::Value value = node.stored();
    onChange(value);
  };
  // The alive token goes along because the caller may hold the subscription longer than the
  // container exists.
  Subscription subscription =
      state_detail::listenerSubscription(node.addListener(fire, options.onError), core_->aliveToken());
  if (options.fireImmediately) {
    if (auto error = node.storedError()) {
      if (options.onError) options.onError(error);
    } else {
      fire();
    }
  }
  return subscription;
}

template <Cell C>
auto& Container::notifier(const C& cell) {
  using N = typename state_detail::NotifierOf<C>::type;
  return state_detail::notifierNodeOf<N>(cell.resolve(*core_)).notifier();
}

template <Cell C>
void Container::set(const C& cell, std::type_identity_t<typename C::Value> value) {
  state_detail::stateNodeOf<typename C::Value>(cell.resolve(*core_)).replace(std::move(value));
}

template <Cell C>
void Container::setOverride(const C& cell, std::type_identity_t<typename C::Value> value) {
  // Works on computed cells too, unlike set(), and stops their further computation. Notifier cells
  // throw StateError.
  cell.resolve(*core_).setOverride(std::move(value));
}

template <Cell C>
void Container::invalidate(const C& cell) {
  cell.resolve(*core_).invalidate();
}

template <AsyncCell C>
Task<AsyncCellData<C>> Container::future(const C& cell) {
  // Waits out a reload, so a call right after invalidate() gives the new result and not the
  // earlier data.
  return state_detail::asyncNodeOf<AsyncCellData<C>>(cell.resolve(*core_)).future();
}

}  // namespace lumenar
