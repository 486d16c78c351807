#pragma once

// The reactive state container: one per run, on the event loop's thread.
//
// A cell is declared once, as a constant, by the area that owns it; the
// container computes it on first read, caches the value and recomputes it
// when a cell that it watched changes. No cell is ever disposed.
//
//   // Declaring cells: in a header as `inline constexpr` (a plain constexpr
//   // would make one cell per file), or `extern const AsyncProvider<X> xProvider;`
//   // in the header and `constinit const AsyncProvider<X> xProvider = ...;` in
//   // a .cpp. Either way the cell exists before any code runs, so cells of
//   // different libraries may name each other freely. Compute functions are
//   // plain functions or capture-less lambdas; each cell needs its own name.
//   inline constexpr auto dataRootProvider = makeOverrideOnlyProvider<std::string>(
//       "dataRootProvider", "dataRootProvider was not overridden at startup.");
//   inline constexpr auto biblesFolderProvider = makeProvider<std::string>(
//       "biblesFolderProvider", [](Ref& ref) { return ref.watch(dataRootProvider) + "/bibles"; });
//   inline constexpr auto catalogProvider = makeAsyncProvider<Catalog>(
//       "catalogProvider", [](Ref& ref) { return loadCatalog(ref.loop(), ref.watch(biblesFolderProvider)); });
//   inline constexpr auto tabEditionProvider = makeStateFamily<std::optional<std::string>, int>(
//       "tabEditionProvider", [](Ref&, const int&) { return std::optional<std::string>(); });
//
//   // A notifier owns immutable state and replaces it through its operations.
//   class ProfilesNotifier : public AsyncNotifier<std::vector<Profile>> {
//    public:
//     Task<std::vector<Profile>> build() override { return loadProfiles(ref().read(dataRootProvider)); }
//     Task<void> add(Profile profile) {
//       auto turn = co_await beginOperation();  // one operation at a time
//       auto list = co_await awaitState();      // waits for the first load, fails with its error
//       list.push_back(std::move(profile));
//       writeProfiles(list);                    // throws: nothing is published
//       setData(std::move(list));               // published only after the write
//     }
//   };
//   inline constexpr auto profilesProvider = makeNotifierProvider<ProfilesNotifier>("profilesProvider");
//
//   // Using them.
//   Container container(loop, {overrideWith(dataRootProvider, std::string("/data"))});
//   AsyncValue<Catalog> catalog = container.read(catalogProvider);   // loading at first
//   Subscription sub = container.listen(catalogProvider, [](const AsyncValue<Catalog>& v) { ... });
//   container.set(tabEditionProvider(3), std::string("KJV"));
//   container.notifier(profilesProvider).add(profile).detach();
//   container.setOverride(dataRootProvider, std::string("/moved"));  // recomputes the watchers
//   container.invalidate(catalogProvider);                           // reloads, keeping the old data meanwhile
//
// The kinds of cells:
// - makeProvider<T>(name, T(Ref&)): computed; recomputes when a watched cell
//   changes; when T has ==, an equal result does not disturb its watchers.
// - makeStateProvider<T>(name, T(Ref&)): a plain holder; the function gives
//   the first value; container.set / container.update replace it.
// - makeOverrideOnlyProvider<T>(name, message): set from outside only, at start
//   (overrideWith) or later (setOverride); reading it unset throws StateError
//   with exactly `message`.
// - makeAsyncProvider<T>(name, Task<T>(Ref&)): value AsyncValue<T> (loading,
//   data, error; a reload keeps the previous data). The work completes on the
//   event loop; a completion of an older load never overwrites a newer one.
// - makeNotifierProvider<N>(name): N derives Notifier<T> (value T) or
//   AsyncNotifier<T> (value AsyncValue<T>) and implements build().
// - Families: makeFamily<T, K>, makeStateFamily<T, K>, makeAsyncFamily<T, K>
//   (functions take (Ref&, const K&)) and makeNotifierFamily<N> (N derives
//   FamilyNotifier<T, K> or FamilyAsyncNotifier<T, K> and reads arg()).
//   family(key) is the cell of that key. Keys compare by value: K needs ==
//   and either std::hash<K> or <, or lookups scan every member.
//
// Reading: container.read(cell) and ref.read(cell) return a copy of the value
// (an AsyncValue shares its data, so give large values an async cell or a
// shared_ptr<const X> type); values must be copyable. Inside a compute
// function ref.watch(cell) also records the dependency; ref.listen(cell, fn)
// lasts as long as this computation; ref.onDispose(fn) runs when the
// computation is replaced. future(asyncCell) (on the container or a Ref) is a
// Task of the data of the load in progress. Use ref's watch before the first
// co_await of an async compute function; Task rules are in task.h.
//
// Changes (set, setState/setData, setOverride, invalidate, async completion)
// mark the dependents at once, so every read that follows sees the new state.
// Listeners run on a later turn of the loop, never inside the changing call
// (a screen may rebuild the very button whose handler made the change): the
// cells someone listens to are recomputed then, and each listener is called
// once with the latest value, however many changes came before. A listener
// added with listen() lives as long as its Subscription. A compute function
// must not change cells; a listener may. Nothing here is thread-safe: use the
// container on the loop thread only.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/subscription.h"
#include "core/state/async_value.h"
#include "core/state/state_error.h"
#include "core/state/task.h"

namespace lumenar {

class Container;
class EventLoop;
class Override;
class Ref;
template <class T>
class Notifier;
template <class T>
class AsyncNotifier;

namespace state_detail {

class Core;
class NodeBase;
class OperationQueue;
template <class V>
class ValueNode;
template <class T>
class SyncNode;
template <class T>
class AsyncCellNode;
template <class T>
class StateNode;
template <class N>
class SyncNotifierNode;
template <class N>
class AsyncNotifierNode;

// How a family compares its keys, without knowing their type.
struct KeyOps {
  std::size_t (*hash)(const void*) = nullptr;
  bool (*less)(const void*, const void*) = nullptr;
  bool (*equal)(const void*, const void*) = nullptr;
};

template <class K>
constexpr KeyOps keyOpsFor() {
  KeyOps ops;
  ops.equal = [](const void* a, const void* b) -> bool {
    return *static_cast<const K*>(a) == *static_cast<const K*>(b);
  };
  if constexpr (requires(const K& k) {
                  { std::hash<K>{}(k) } -> std::convertible_to<std::size_t>;
                }) {
    ops.hash = [](const void* a) -> std::size_t { return std::hash<K>{}(*static_cast<const K*>(a)); };
  } else if constexpr (requires(const K& a, const K& b) {
                         { a < b } -> std::convertible_to<bool>;
                       }) {
    ops.less = [](const void* a, const void* b) -> bool {
      return *static_cast<const K*>(a) < *static_cast<const K*>(b);
    };
  }
  return ops;
}

template <class K>
inline constexpr KeyOps kKeyOps = keyOpsFor<K>();

struct ListenerRecord {
  NodeBase* node = nullptr;
  std::function<void()> fire;
  std::function<void(const std::exception_ptr&)> onError;
  std::uint64_t seenVersion = 0;
  bool active = true;
};

template <class V>
struct AsyncTraits {
  static constexpr bool kIsAsync = false;
};
template <class T>
struct AsyncTraits<AsyncValue<T>> {
  static constexpr bool kIsAsync = true;
  using Data = T;
};

}  // namespace state_detail

// Something that names one cell: a provider, or a family member (family(key)).
template <class C>
concept Cell = requires(const C& cell, state_detail::Core& core) {
  typename C::Value;
  cell.resolve(core);
};

// A cell whose value is an AsyncValue<T>.
template <class C>
concept AsyncCell = Cell<C> && state_detail::AsyncTraits<typename C::Value>::kIsAsync;

template <AsyncCell C>
using AsyncCellData = typename state_detail::AsyncTraits<typename C::Value>::Data;

struct ListenOptions {
  // Calls the listener at once with the current value as well.
  bool fireImmediately = false;
  // Receives the error of a (non-async) cell whose computation failed;
  // without it the listener is simply not called for that change.
  std::function<void(const std::exception_ptr&)> onError;

  // Named forms (a partial designated initializer warns under -Wextra).
  static ListenOptions immediately() {
    ListenOptions options;
    options.fireImmediately = true;
    return options;
  }
  static ListenOptions withErrors(std::function<void(const std::exception_ptr&)> onError,
                                  bool fireImmediately = false) {
    ListenOptions options;
    options.fireImmediately = fireImmediately;
    options.onError = std::move(onError);
    return options;
  }
};

// A listener's registration is a Subscription (core/base/subscription.h):
// destroying it ends the listener; outliving the container is harmless.
namespace state_detail {
Subscription listenerSubscription(std::shared_ptr<ListenerRecord> record, std::weak_ptr<const void> alive);
}  // namespace state_detail

// The context of one computation of a cell (a compute function's argument, a
// notifier's ref()). It stays valid while an async computation runs. Once a
// newer computation replaced it, watch() no longer records anything, listen()
// is ignored and onDispose() runs its function at once.
class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref();

  // The value, recording that this cell depends on it.
  template <Cell C>
  typename C::Value watch(const C& cell);
  // The value, without a dependency.
  template <Cell C>
  typename C::Value read(const C& cell);
  // Listens for as long as this computation is current.
  template <Cell C, class F>
    requires std::invocable<F&, const typename C::Value&>
  void listen(const C& cell, F onChange, ListenOptions options = {});
  // Runs fn when this computation is replaced or the container ends.
  void onDispose(std::function<void()> fn);
  // The data of an async cell's current load (no dependency).
  template <AsyncCell C>
  Task<AsyncCellData<C>> future(const C& cell);
  // The notifier of a notifier cell.
  template <Cell C>
  auto& notifier(const C& cell);
  // Recomputes this cell (from a callback that this computation installed).
  void invalidateSelf();

  bool isCurrent() const noexcept { return current_; }
  Container& container() const;
  EventLoop& loop() const;

 private:
  friend class state_detail::NodeBase;
  Ref(state_detail::NodeBase& owner, std::weak_ptr<const void> alive);
  state_detail::Core& core() const;
  void discard() noexcept;

  state_detail::NodeBase* owner_;
  std::weak_ptr<const void> alive_;
  bool current_ = true;
  std::vector<std::function<void()>> disposers_;
  std::vector<Subscription> subscriptions_;
};

// ---- Providers -------------------------------------------------------------

// Base of every provider: a cell whose value is V. Providers are constants;
// their address is their identity.
template <class V>
class Provider {
 public:
  using Value = V;
  constexpr const char* name() const noexcept { return name_; }
  state_detail::ValueNode<V>& resolve(state_detail::Core& core) const;

 protected:
  using Factory = std::unique_ptr<state_detail::ValueNode<V>> (*)(state_detail::Core&, const Provider&);
  constexpr Provider(const char* name, Factory factory) noexcept : name_(name), factory_(factory) {}

 private:
  const char* name_;
  Factory factory_;
};

template <class T>
class ComputedProvider : public Provider<T> {
 public:
  using Compute = T (*)(Ref&);
  constexpr ComputedProvider(const char* name, Compute compute) noexcept
      : Provider<T>(name, &make), compute_(compute) {}

 private:
  static std::unique_ptr<state_detail::ValueNode<T>> make(state_detail::Core& core, const Provider<T>& self);
  Compute compute_;
};

template <class T>
class StateProvider : public Provider<T> {
 public:
  using Initial = T (*)(Ref&);
  constexpr StateProvider(const char* name, Initial initial) noexcept
      : Provider<T>(name, &make), initial_(initial) {}
  state_detail::StateNode<T>& resolveState(state_detail::Core& core) const;

 private:
  static std::unique_ptr<state_detail::ValueNode<T>> make(state_detail::Core& core, const Provider<T>& self);
  Initial initial_;
};

template <class T>
class OverrideOnlyProvider : public Provider<T> {
 public:
  constexpr OverrideOnlyProvider(const char* name, const char* missingMessage) noexcept
      : Provider<T>(name, &make), missingMessage_(missingMessage) {}

 private:
  static std::unique_ptr<state_detail::ValueNode<T>> make(state_detail::Core& core, const Provider<T>& self);
  const char* missingMessage_;
};

template <class T>
class AsyncProvider : public Provider<AsyncValue<T>> {
 public:
  using Compute = Task<T> (*)(Ref&);
  constexpr AsyncProvider(const char* name, Compute compute) noexcept
      : Provider<AsyncValue<T>>(name, &make), compute_(compute) {}

 private:
  static std::unique_ptr<state_detail::ValueNode<AsyncValue<T>>> make(state_detail::Core& core,
                                                                       const Provider<AsyncValue<T>>& self);
  Compute compute_;
};

template <class N>
class NotifierProvider : public Provider<typename N::Value> {
 public:
  using NotifierType = N;
  explicit constexpr NotifierProvider(const char* name) noexcept : Provider<typename N::Value>(name, &make) {}
  N& resolveNotifier(state_detail::Core& core) const;

 private:
  static std::unique_ptr<state_detail::ValueNode<typename N::Value>> make(state_detail::Core& core,
                                                                           const Provider<typename N::Value>& self);
};

template <class T>
constexpr ComputedProvider<T> makeProvider(const char* name, typename ComputedProvider<T>::Compute compute) {
  return ComputedProvider<T>(name, compute);
}
template <class T>
constexpr StateProvider<T> makeStateProvider(const char* name, typename StateProvider<T>::Initial initial) {
  return StateProvider<T>(name, initial);
}
template <class T>
constexpr OverrideOnlyProvider<T> makeOverrideOnlyProvider(const char* name, const char* missingMessage) {
  return OverrideOnlyProvider<T>(name, missingMessage);
}
template <class T>
constexpr AsyncProvider<T> makeAsyncProvider(const char* name, typename AsyncProvider<T>::Compute compute) {
  return AsyncProvider<T>(name, compute);
}
template <class N>
constexpr NotifierProvider<N> makeNotifierProvider(const char* name) {
  return NotifierProvider<N>(name);
}

// ---- Families --------------------------------------------------------------

// One member of a family: the family and a key, compared by value.
template <class F>
class FamilyMember {
 public:
  using Family = F;
  using Value = typename F::Value;
  using Key = typename F::Key;

  FamilyMember(const F& family, Key key) : family_(&family), key_(std::move(key)) {}
  const F& family() const noexcept { return *family_; }
  const Key& key() const noexcept { return key_; }
  state_detail::ValueNode<Value>& resolve(state_detail::Core& core) const;

 private:
  const F* family_;
  Key key_;
};

template <class T, class K>
class ComputedFamily {
 public:
  using Value = T;
  using Key = K;
  using Compute = T (*)(Ref&, const K&);
  constexpr ComputedFamily(const char* name, Compute compute) noexcept : name_(name), compute_(compute) {}
  constexpr const char* name() const noexcept { return name_; }
  FamilyMember<ComputedFamily> operator()(K key) const { return FamilyMember<ComputedFamily>(*this, std::move(key)); }
  std::unique_ptr<state_detail::ValueNode<T>> makeMember(state_detail::Core& core,
                                                         std::shared_ptr<const K> key) const;

 private:
  const char* name_;
  Compute compute_;
};

template <class T, class K>
class StateFamily {
 public:
  using Value = T;
  using Key = K;
  using Initial = T (*)(Ref&, const K&);
  constexpr StateFamily(const char* name, Initial initial) noexcept : name_(name), initial_(initial) {}
  constexpr const char* name() const noexcept { return name_; }
  FamilyMember<StateFamily> operator()(K key) const { return FamilyMember<StateFamily>(*this, std::move(key)); }
  std::unique_ptr<state_detail::ValueNode<T>> makeMember(state_detail::Core& core,
                                                         std::shared_ptr<const K> key) const;

 private:
  const char* name_;
  Initial initial_;
};

template <class T, class K>
class AsyncFamily {
 public:
  using Value = AsyncValue<T>;
  using Key = K;
  using Compute = Task<T> (*)(Ref&, const K&);
  constexpr AsyncFamily(const char* name, Compute compute) noexcept : name_(name), compute_(compute) {}
  constexpr const char* name() const noexcept { return name_; }
  FamilyMember<AsyncFamily> operator()(K key) const { return FamilyMember<AsyncFamily>(*this, std::move(key)); }
  std::unique_ptr<state_detail::ValueNode<AsyncValue<T>>> makeMember(state_detail::Core& core,
                                                                      std::shared_ptr<const K> key) const;

 private:
  const char* name_;
  Compute compute_;
};

template <class N>
class NotifierFamily {
 public:
  using NotifierType = N;
  using Value = typename N::Value;
  using Key = typename N::Key;
  explicit constexpr NotifierFamily(const char* name) noexcept : name_(name) {}
  constexpr const char* name() const noexcept { return name_; }
  FamilyMember<NotifierFamily> operator()(Key key) const {
    return FamilyMember<NotifierFamily>(*this, std::move(key));
  }
  std::unique_ptr<state_detail::ValueNode<Value>> makeMember(state_detail::Core& core,
                                                             std::shared_ptr<const Key> key) const;

 private:
  const char* name_;
};

template <class T, class K>
constexpr ComputedFamily<T, K> makeFamily(const char* name, typename ComputedFamily<T, K>::Compute compute) {
  return ComputedFamily<T, K>(name, compute);
}
template <class T, class K>
constexpr StateFamily<T, K> makeStateFamily(const char* name, typename StateFamily<T, K>::Initial initial) {
  return StateFamily<T, K>(name, initial);
}
template <class T, class K>
constexpr AsyncFamily<T, K> makeAsyncFamily(const char* name, typename AsyncFamily<T, K>::Compute compute) {
  return AsyncFamily<T, K>(name, compute);
}
template <class N>
constexpr NotifierFamily<N> makeNotifierFamily(const char* name) {
  return NotifierFamily<N>(name);
}

// ---- Notifiers -------------------------------------------------------------

// The right to run one operation of an AsyncNotifier; the next operation starts
// once it is destroyed. Move-only.
class [[nodiscard]] OperationTurn {
 public:
  OperationTurn() = default;
  OperationTurn(OperationTurn&& other) noexcept = default;
  OperationTurn& operator=(OperationTurn&& other) noexcept;
  OperationTurn(const OperationTurn&) = delete;
  OperationTurn& operator=(const OperationTurn&) = delete;
  ~OperationTurn() { release(); }
  void release() noexcept;

 private:
  friend class state_detail::OperationQueue;
  explicit OperationTurn(std::weak_ptr<state_detail::OperationQueue> queue) : queue_(std::move(queue)) {}
  std::weak_ptr<state_detail::OperationQueue> queue_;
};

// A cell that owns a state of type T and replaces it through its own
// operations. build() makes the first state (and runs again when a cell that
// it watched through ref() changes). Every setState notifies, even with an
// equal value.
template <class T>
class Notifier {
 public:
  using State = T;
  using Value = T;
  static constexpr bool kAsync = false;

  Notifier() = default;
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;
  virtual ~Notifier() = default;

  virtual T build() = 0;

 protected:
  // The current state, built first when needed. The reference lasts until the
  // next change.
  const T& state();
  void setState(T next);
  // The context of the latest build.
  Ref& ref();
  Container& container();

 private:
  template <class>
  friend class state_detail::SyncNotifierNode;
  state_detail::SyncNode<T>* node_ = nullptr;
};

// A notifier whose state loads asynchronously: its cell's value is
// AsyncValue<T>. Operations that change the state should begin with
// `auto turn = co_await beginOperation();` so that they never interleave, take
// the state with `co_await awaitState()`, and call setData only after their
// write succeeded.
template <class T>
class AsyncNotifier {
 public:
  using State = T;
  using Value = AsyncValue<T>;
  static constexpr bool kAsync = true;

  AsyncNotifier() = default;
  AsyncNotifier(const AsyncNotifier&) = delete;
  AsyncNotifier& operator=(const AsyncNotifier&) = delete;
  virtual ~AsyncNotifier() = default;

  virtual Task<T> build() = 0;

 protected:
  const AsyncValue<T>& state();
  // Publishes data; a load still in flight will not overwrite it.
  void setData(T value);
  void setState(AsyncValue<T> value);
  // The current data, or the outcome of the load in progress when there is
  // none yet; fails with the load's error.
  Task<T> awaitState();
  // Waits until every earlier operation of this notifier has ended; the next
  // one starts on a later loop turn once the returned turn is destroyed. An
  // operation must not await another operation of the same notifier while it
  // holds its turn: that one would wait for it forever.
  Task<OperationTurn> beginOperation();
  Ref& ref();
  Container& container();
  EventLoop& loop();

 private:
  template <class>
  friend class state_detail::AsyncNotifierNode;
  state_detail::AsyncCellNode<T>* node_ = nullptr;
  std::shared_ptr<state_detail::OperationQueue> operations_;
};

// Notifiers of a family: arg() is the member's key.
template <class T, class K>
class FamilyNotifier : public Notifier<T> {
 public:
  using Key = K;

 protected:
  const K& arg() const noexcept { return *arg_; }

 private:
  template <class>
  friend class state_detail::SyncNotifierNode;
  const K* arg_ = nullptr;
};

template <class T, class K>
class FamilyAsyncNotifier : public AsyncNotifier<T> {
 public:
  using Key = K;

 protected:
  const K& arg() const noexcept { return *arg_; }

 private:
  template <class>
  friend class state_detail::AsyncNotifierNode;
  const K* arg_ = nullptr;
};

// ---- Overrides -------------------------------------------------------------

// A value (or notifier) fixed for one cell when the container is made.
class Override {
 private:
  friend class state_detail::Core;
  template <class V>
  friend Override overrideWith(const Provider<V>& provider, std::type_identity_t<V> value);
  template <class T>
  friend Override overrideWith(const Provider<AsyncValue<T>>& provider, std::type_identity_t<T> value);
  template <class F>
  friend Override overrideWith(const FamilyMember<F>& member, std::type_identity_t<typename F::Value> value);
  template <class N>
  friend Override overrideWithNotifier(const NotifierProvider<N>& provider, std::type_identity_t<std::function<std::unique_ptr<N>()>> make);

  Override(const void* target, std::shared_ptr<const void> key, const state_detail::KeyOps* keyOps,
           std::function<void(state_detail::NodeBase&)> apply)
      : target_(target), key_(std::move(key)), keyOps_(keyOps), apply_(std::move(apply)) {}

  const void* target_;
  std::shared_ptr<const void> key_;
  const state_detail::KeyOps* keyOps_;
  std::function<void(state_detail::NodeBase&)> apply_;
};

template <class V>
Override overrideWith(const Provider<V>& provider, std::type_identity_t<V> value);
// An async cell fixed to data.
template <class T>
Override overrideWith(const Provider<AsyncValue<T>>& provider, std::type_identity_t<T> value);
template <class F>
Override overrideWith(const FamilyMember<F>& member, std::type_identity_t<typename F::Value> value);
// A notifier cell served by another notifier (a test double, say).
template <class N>
Override overrideWithNotifier(const NotifierProvider<N>& provider, std::type_identity_t<std::function<std::unique_ptr<N>()>> make);

// ---- The container ---------------------------------------------------------

class Container {
 public:
  explicit Container(EventLoop& loop, std::vector<Override> overrides = {});
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  // Ends every computation (running their onDispose functions) and drops all
  // cells. Destroy the container before its loop.
  ~Container();

  template <Cell C>
  typename C::Value read(const C& cell);

  // Calls onChange(value) on the loop turn after the cell changed, for as
  // long as the returned Subscription lives.
  template <Cell C, class F>
    requires std::invocable<F&, const typename C::Value&>
  Subscription listen(const C& cell, F onChange, ListenOptions options = {});

  // The notifier of a notifier cell (built first when needed).
  template <Cell C>
  auto& notifier(const C& cell);

  // Replaces the value of a state cell (makeStateProvider / makeStateFamily).
  template <Cell C>
  void set(const C& cell, std::type_identity_t<typename C::Value> value);
  template <Cell C, class F>
  void update(const C& cell, F fn) {
    set(cell, fn(read(cell)));
  }

  // Fixes a cell to a value from now on; its watchers recompute.
  template <Cell C>
  void setOverride(const C& cell, std::type_identity_t<typename C::Value> value);
  template <AsyncCell C>
  void setOverride(const C& cell, std::type_identity_t<AsyncCellData<C>> value) {
    setOverride(cell, AsyncValue<AsyncCellData<C>>::withData(std::move(value)));
  }

  // Computes the cell again on its next use (on the next loop turn when
  // someone listens); an async cell keeps its previous data while it reloads.
  template <Cell C>
  void invalidate(const C& cell);

  // The data of an async cell's current load (starting it when needed).
  template <AsyncCell C>
  Task<AsyncCellData<C>> future(const C& cell);

  EventLoop& loop() const noexcept { return loop_; }
  state_detail::Core& core() const noexcept { return *core_; }

 private:
  EventLoop& loop_;
  std::unique_ptr<state_detail::Core> core_;
};

}  // namespace lumenar

#include "core/state/cell_nodes.h"
