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
#include <optional>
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

// ---- Internals -------------------------------------------------------------
//
// The container's machinery, after its public face: the nodes that hold the
// cells' values and the definitions of the templates declared above. It is
// one piece with container.cpp, which defines what is declared here; nothing
// outside core/state names state_detail.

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
  std::weak_ptr<const void> aliveToken() const;

  NodeBase* find(const void* provider) const;
  // Takes a new node into the container and applies its override, if any.
  NodeBase& adopt(const void* provider, const char* name, std::unique_ptr<NodeBase> node);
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
  struct Data;
  std::unique_ptr<Data> data_;
};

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
  const char* name_;
  Freshness freshness_ = Freshness::uncomputed;
  bool computing_ = false;
  bool dirtiedWhileComputing_ = false;
  bool fixed_ = false;
  std::uint64_t version_ = 0;
  std::vector<NodeBase*> dependencies_;
  std::vector<NodeBase*> dependents_;
  std::vector<std::shared_ptr<ListenerRecord>> listeners_;
  std::shared_ptr<Ref> ref_;
};

// Whether T can be compared, looking into containers and pairs: the
// standard containers declare == even when their elements have none.
template <class T>
struct DeepEquality : std::bool_constant<std::equality_comparable<T>> {};
template <class T>
  requires requires { typename T::value_type; } && (!std::is_same_v<typename T::value_type, T>)
struct DeepEquality<T>
    : std::bool_constant<std::equality_comparable<T> && DeepEquality<typename T::value_type>::value> {};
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
  virtual const V& stored() const = 0;
  virtual void setOverride(V value) = 0;
};

// A cell with a plain value.
template <class T>
class SyncNode : public ValueNode<T> {
 public:
  SyncNode(Core& core, const char* name, bool quietWhenEqual)
      : ValueNode<T>(core, name), quietWhenEqual_(quietWhenEqual) {}

  const T& stored() const override {
    if (error_) std::rethrow_exception(error_);
    if (!value_) throw StateError(std::string(this->name()) + " has no value.");
    return *value_;
  }

  void setOverride(T value) override {
    this->fix();
    store(std::move(value), true);
  }

  // An explicit write (a state cell's set, a notifier's setState).
  void replace(T value) {
    this->checkNotComputing();
    this->markWritten();
    store(std::move(value), true);
  }

 protected:
  void store(T value, bool always) {
    if constexpr (kDeepEquality<T>) {
      if (!always && quietWhenEqual_ && value_ && !error_ && *value_ == value) return;
    }
    value_.reset();
    value_.emplace(std::move(value));
    error_ = nullptr;
    this->valueChanged();
  }

  void storeError(std::exception_ptr error) {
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
      this->store(compute_(ref), false);
    } catch (...) {
      this->storeError(std::current_exception());
    }
  }

 private:
  std::function<T(Ref&)> compute_;
};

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

  Task<T> future() {
    this->ensureFresh();
    if (!value_.isLoading()) return settledTask();
    Promise<T> promise;
    auto task = promise.task();
    waiters_.push_back(std::move(promise));
    return task;
  }

  Task<T> valueOrLoad() {
    this->ensureFresh();
    if (value_.hasValue()) return readyTask(T(value_.value()));
    return future();
  }

 protected:
  virtual Task<T> start(Ref& ref) = 0;

  void compute(Ref& ref) override {
    const auto generation = ++generation_;
    Task<T> task;
    try {
      task = start(ref);
    } catch (...) {
      value_ = AsyncValue<T>::withError(std::current_exception());
      this->valueChanged();
      settleWaiters();
      return;
    }
    value_ = value_.reloading();
    this->valueChanged();
    // The Ref stays alive until the work settles: a coroutine may still use it.
    std::move(task).onSettled([this, generation, alive = this->core().aliveToken(),
                               keepRef = this->currentRefHandle()](TaskResult<T> result) mutable {
      keepRef.reset();
      if (alive.expired()) return;
      auto outcome = std::make_shared<TaskResult<T>>(std::move(result));
      // Completions always arrive through the loop, never inside the caller.
      this->core().postCompletion([this, generation, alive, outcome] {
        if (alive.expired()) return;
        complete(generation, std::move(*outcome));
      });
    });
  }

 private:
  void complete(std::uint64_t generation, TaskResult<T> result) {
    if (generation != generation_) return;
    if (result.hasError()) {
      publish(AsyncValue<T>::withError(result.error()));
    } else {
      publish(AsyncValue<T>::withData(result.get()));
    }
  }

  void publish(AsyncValue<T> value) {
    ++generation_;
    value_ = std::move(value);
    this->valueChanged();
    settleWaiters();
  }

  Task<T> settledTask() {
    if (value_.hasError()) return failedTask<T>(value_.error());
    return readyTask(T(value_.value()));
  }

  void settleWaiters() {
    if (value_.isLoading() || waiters_.empty()) return;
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

template <class N>
class SyncNotifierNode final : public SyncNode<typename N::State> {
 public:
  using T = typename N::State;
  SyncNotifierNode(Core& core, const char* name, std::shared_ptr<const void> key)
      : SyncNode<T>(core, name, false), key_(std::move(key)) {}

  N& notifier() {
    this->ensureFresh();
    return created();
  }
  void setFactory(std::function<std::unique_ptr<N>()> factory) { factory_ = std::move(factory); }
  void setOverride(T) override {
    throw StateError(std::string(this->name()) + " is a notifier cell: override it with overrideWithNotifier.");
  }

 protected:
  void compute(Ref&) override {
    try {
      N& notifier = created();
      this->store(static_cast<Notifier<T>&>(notifier).build(), true);
    } catch (...) {
      this->storeError(std::current_exception());
    }
  }

 private:
  N& created() {
    if (!notifier_) {
      notifier_ = factory_ ? factory_() : std::make_unique<N>();
      static_cast<Notifier<T>&>(*notifier_).node_ = this;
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
  Task<T> start(Ref&) override { return static_cast<AsyncNotifier<T>&>(created()).build(); }

 private:
  N& created() {
    if (!notifier_) {
      notifier_ = factory_ ? factory_() : std::make_unique<N>();
      auto& base = static_cast<AsyncNotifier<T>&>(*notifier_);
      base.node_ = this;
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

template <class N>
using NotifierNodeFor = std::conditional_t<N::kAsync, AsyncNotifierNode<N>, SyncNotifierNode<N>>;

template <class T>
AsyncCellNode<T>& asyncNodeOf(NodeBase& node) {
  auto* async = dynamic_cast<AsyncCellNode<T>*>(&node);
  if (!async) throw StateError(std::string(node.name()) + " is not an asynchronous cell.");
  return *async;
}

template <class T>
StateNode<T>& stateNodeOf(NodeBase& node) {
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
  if (auto* node = core.find(this)) return static_cast<state_detail::ValueNode<V>&>(*node);
  return static_cast<state_detail::ValueNode<V>&>(core.adopt(this, name_, factory_(core, *this)));
}

template <class T>
std::unique_ptr<state_detail::ValueNode<T>> ComputedProvider<T>::make(state_detail::Core& core,
                                                                      const Provider<T>& self) {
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
  if (auto* node = core.findMember(family_, ops, &key_)) {
    return static_cast<state_detail::ValueNode<Value>&>(*node);
  }
  auto key = std::make_shared<const Key>(key_);
  auto node = family_->makeMember(core, key);
  return static_cast<state_detail::ValueNode<Value>&>(
      core.adoptMember(family_, family_->name(), ops, std::move(key), std::move(node)));
}

template <class T, class K>
std::unique_ptr<state_detail::ValueNode<T>> ComputedFamily<T, K>::makeMember(state_detail::Core& core,
                                                                             std::shared_ptr<const K> key) const {
  auto compute = compute_;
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
  return Override(&provider, nullptr, nullptr, [value = std::move(value)](state_detail::NodeBase& node) {
    static_cast<state_detail::ValueNode<V>&>(node).setOverride(value);
  });
}

template <class T>
Override overrideWith(const Provider<AsyncValue<T>>& provider, std::type_identity_t<T> value) {
  return overrideWith(provider, AsyncValue<T>::withData(std::move(value)));
}

template <class F>
Override overrideWith(const FamilyMember<F>& member, std::type_identity_t<typename F::Value> value) {
  using V = typename F::Value;
  return Override(&member.family(), std::make_shared<const typename F::Key>(member.key()),
                  &state_detail::kKeyOps<typename F::Key>,
                  [value = std::move(value)](state_detail::NodeBase& node) {
                    static_cast<state_detail::ValueNode<V>&>(node).setOverride(value);
                  });
}

template <class N>
Override overrideWithNotifier(const NotifierProvider<N>& provider, std::type_identity_t<std::function<std::unique_ptr<N>()>> make) {
  return Override(&provider, nullptr, nullptr, [make = std::move(make)](state_detail::NodeBase& node) {
    static_cast<state_detail::NotifierNodeFor<N>&>(node).setFactory(make);
  });
}

// ---- Ref -------------------------------------------------------------------

template <Cell C>
typename C::Value Ref::watch(const C& cell) {
  auto& node = cell.resolve(core());
  node.ensureFresh();
  if (current_) owner_->linkDependency(node);
  return node.stored();
}

template <Cell C>
typename C::Value Ref::read(const C& cell) {
  return cell.resolve(core()).get();
}

template <Cell C, class F>
  requires std::invocable<F&, const typename C::Value&>
void Ref::listen(const C& cell, F onChange, ListenOptions options) {
  if (!current_) return;
  auto& node = cell.resolve(core());
  node.ensureFresh();
  auto fire = [&node, onChange = std::move(onChange)]() mutable {
    typename C::Value value = node.stored();
    onChange(value);
  };
  subscriptions_.push_back(state_detail::listenerSubscription(node.addListener(fire, options.onError), alive_));
  if (options.fireImmediately) {
    if (auto error = node.storedError()) {
      if (options.onError) options.onError(error);
    } else {
      fire();
    }
  }
}

template <AsyncCell C>
Task<AsyncCellData<C>> Ref::future(const C& cell) {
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
  cell.resolve(*core_).setOverride(std::move(value));
}

template <Cell C>
void Container::invalidate(const C& cell) {
  cell.resolve(*core_).invalidate();
}

template <AsyncCell C>
Task<AsyncCellData<C>> Container::future(const C& cell) {
  return state_detail::asyncNodeOf<AsyncCellData<C>>(cell.resolve(*core_)).future();
}

}  // namespace lumenar
