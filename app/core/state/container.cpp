/*
 * Owns the cells of one container and keeps their values consistent, with each cell a node linked
 * both to what it read and to what read it. A change marks the cells downstream at once but
 * computes nothing; the work happens on the next read, or in a flush posted to the loop when a
 * cell has listeners. Nodes refer to each other by raw pointer, so callbacks that can outlive the
 * container test a shared alive token before they touch one. Serialised notifier operations,
 * listener subscriptions and the clean-up of a computation's context also live here.
 */
#include "core/state/container.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>

#include "core/base/event_loop.h"

namespace lumenar {
namespace state_detail {

namespace {

// Sharing ownership of the key keeps its address valid for as long as the entry exists, which the
// ordered map relies on.
struct Member {
  std::shared_ptr<const void> key;
  NodeBase* node;
};

// Orders the pointers by the keys they point to, not by address, so a lookup with a caller's
// temporary key finds the stored one.
struct ErasedLess {
  const KeyOps* ops;
  bool operator()(const void* a, const void* b) const { return ops->less(a, b); }
};

// The members of one family, found by hash, by order or by scanning,
// whichever the key type allows.
class FamilyStore {
 public:
  explicit FamilyStore(const KeyOps& ops) : ops_(&ops), ordered_(ErasedLess{&ops}) {}

  // The branches must be tested in the same order as in add(), or a member would be stored in one
  // index and sought in another.
  NodeBase* find(const void* key) const {
    if (ops_->hash) {
      auto [first, last] = hashed_.equal_range(ops_->hash(key));
      for (auto it = first; it != last; ++it) {
        // Different keys may share a hash, so a match on the hash alone is not enough.
        if (ops_->equal(it->second.key.get(), key)) return it->second.node;
      }
      return nullptr;
    }
    if (ops_->less) {
      auto it = ordered_.find(key);
      return it == ordered_.end() ? nullptr : it->second.node;
    }
    for (const auto& member : scanned_) {
      if (ops_->equal(member.key.get(), key)) return member.node;
    }
    return nullptr;
  }

  void add(std::shared_ptr<const void> key, NodeBase* node) {
    if (ops_->hash) {
      // Hashed before the call below, because that call moves the key away.
      const auto hash = ops_->hash(key.get());
      hashed_.emplace(hash, Member{std::move(key), node});
    } else if (ops_->less) {
      // Taken before the move empties the shared_ptr; the Member in the same entry then keeps this
      // address alive.
      const void* raw = key.get();
      ordered_.emplace(raw, Member{std::move(key), node});
    } else {
      scanned_.push_back(Member{std::move(key), node});
    }
  }

 private:
  const KeyOps* ops_;
  std::unordered_multimap<std::size_t, Member> hashed_;
  std::map<const void*, Member, ErasedLess> ordered_;
  std::vector<Member> scanned_;
};

}  // namespace

struct Core::Data {
  Data(EventLoop& loop, Container& container, std::vector<Override> overrides)
      : loop(loop), container(container), overrides(std::move(overrides)) {}

  EventLoop& loop;
  Container& container;
  std::vector<Override> overrides;
  // The number is never read. Weak references to it tell callbacks whether the container still
  // lives, and shutdown() drops it first.
  std::shared_ptr<const void> alive = std::make_shared<int>(0);
  // In creation order, so that the container ends them in reverse.
  std::vector<std::unique_ptr<NodeBase>> nodes;
  // This map and the family stores only point at nodes that `nodes` owns. Each node has its own
  // allocation, so the pointers hold when that vector grows.
  std::unordered_map<const void*, NodeBase*> byProvider;
  std::unordered_map<const void*, FamilyStore> families;
  // Keyed by the text of the name, with the address of the provider or family that claimed it.
  std::unordered_map<std::string, const void*> namedTargets;
  std::deque<NodeBase*> queue;
  bool flushPosted = false;
  bool flushing = false;
  bool shuttingDown = false;

  void flush();

  // Runs before a node is taken in, so a refused node never enters the container. Members of one
  // family claim the same name with the same target, which passes; a second address under that
  // name throws.
  void claimName(const char* name, const void* target) {
    if (shuttingDown) throw StateError(std::string("The state container is shutting down: ") + name + " cannot be created.");
    auto [it, inserted] = namedTargets.try_emplace(name, target);
    if (!inserted && it->second != target) {
      throw StateError(std::string("Two different cells are named ") + name +
                       ": declare cells in headers as inline constexpr.");
    }
  }

  NodeBase& take(std::unique_ptr<NodeBase> node) {
    nodes.push_back(std::move(node));
    return *nodes.back();
  }
};

Core::Core(EventLoop& loop, Container& container, std::vector<Override> overrides)
    : data_(std::make_unique<Data>(loop, container, std::move(overrides))) {}

Core::~Core() = default;

EventLoop& Core::loop() const noexcept { return data_->loop; }
Container& Core::container() const noexcept { return data_->container; }
std::weak_ptr<const void> Core::aliveToken() const { return data_->alive; }

NodeBase* Core::find(const void* provider) const {
  if (data_->shuttingDown) return nullptr;
  auto it = data_->byProvider.find(provider);
  return it == data_->byProvider.end() ? nullptr : it->second;
}

NodeBase& Core::adopt(const void* provider, const char* name, std::unique_ptr<NodeBase> node) {
  data_->claimName(name, provider);
  NodeBase& adopted = data_->take(std::move(node));
  data_->byProvider.emplace(provider, &adopted);
  // Runs once the node is registered. If several overrides name the same provider they apply in
  // list order, so the last one decides.
  for (const auto& override : data_->overrides) {
    if (override.target_ == provider && !override.key_) override.apply_(adopted);
  }
  return adopted;
}

NodeBase* Core::findMember(const void* family, const KeyOps& /*ops*/, const void* key) const {
  if (data_->shuttingDown) return nullptr;
  auto it = data_->families.find(family);
  return it == data_->families.end() ? nullptr : it->second.find(key);
}

NodeBase& Core::adoptMember(const void* family, const char* name, const KeyOps& ops, std::shared_ptr<const void> key,
                            std::unique_ptr<NodeBase> node) {
  data_->claimName(name, family);
  NodeBase& adopted = data_->take(std::move(node));
  // The store is built for the first member only; later members find it and `ops` goes unused.
  auto store = data_->families.try_emplace(family, ops).first;
  // Stays valid after the move below, since the store then owns the key.
  const void* rawKey = key.get();
  store->second.add(std::move(key), &adopted);
  for (const auto& override : data_->overrides) {
    if (override.target_ == family && override.key_ && override.keyOps_->equal(override.key_.get(), rawKey)) {
      override.apply_(adopted);
    }
  }
  return adopted;
}

void Core::postCompletion(std::function<void()> fn) { data_->loop.postCompletion(std::move(fn)); }

// One posted flush serves every cell queued before it runs. While a flush is running nothing is
// posted either, because its loop goes on until the queue is empty.
void Core::enqueue(NodeBase& node) {
  if (data_->shuttingDown) return;
  data_->queue.push_back(&node);
  if (data_->flushing || data_->flushPosted) return;
  data_->flushPosted = true;
  // Before the next frame: the listeners' changes to the screens are then
  // laid out and painted in that frame, not one later.
  data_->loop.postBeforeFrame([alive = std::weak_ptr<const void>(data_->alive), data = data_.get()] {
    // `data` is a raw pointer, so this test must come before any use of it.
    if (alive.expired()) return;
    data->flushPosted = false;
    data->flush();
  });
}

// Brings every queued cell up to date and runs its listeners, including
// cells that the listeners change in turn. A listener's exception does not
// stop the others; the first one is rethrown at the end, to the loop.
void Core::Data::flush() {
  flushing = true;
  std::exception_ptr firstError;
  while (!queue.empty()) {
    NodeBase* node = queue.front();
    queue.pop_front();
    // Cleared before any work, so a change made while this cell is updated or its listeners run
    // can queue it again.
    node->queued = false;
    try {
      node->ensureFresh();
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
    }
    // Also reached when the update threw; listeners that have already seen the current version are
    // skipped.
    node->notifyListeners(firstError);
  }
  flushing = false;
  if (firstError) std::rethrow_exception(firstError);
}

// The order matters. Dropping the token stops posted callbacks, and clearing the queue removes raw
// node pointers. Then each node is shut down while all the others still exist, because unlinking a
// computation edits the dependent lists of its dependencies.
void Core::shutdown() noexcept {
  data_->shuttingDown = true;
  data_->alive.reset();
  data_->queue.clear();
  auto& nodes = data_->nodes;
  for (std::size_t i = nodes.size(); i-- > 0;) nodes[i]->shutdown();
  // Last made, first gone. Meanwhile every cell is refused (find gives
  // nothing, adopt throws), so a destructor cannot reach a destroyed one.
  while (!nodes.empty()) {
    // Moved out and popped first, so the list no longer holds the node while its destructor runs.
    auto last = std::move(nodes.back());
    nodes.pop_back();
    last.reset();
  }
}

// ---- NodeBase ----------------------------------------------------------------

NodeBase::~NodeBase() = default;

// Settles whether a recomputation is needed, asking the dependencies first. Say C watches B and B
// watches A: a write to A makes B dirty and C check. Reading C refreshes B; if B's result is
// equal, C goes back to clean without computing, otherwise B's valueChanged() marks C dirty and C
// recomputes.
void NodeBase::ensureFresh() {
  if (computing_) throw StateError(std::string("Cycle detected: ") + name_ + " depends on itself.");
  switch (freshness_) {
    case Freshness::clean:
      return;
    case Freshness::check:
      // Only a dependency that really changed marks this one dirty.
      for (std::size_t i = 0; i < dependencies_.size() && freshness_ == Freshness::check; ++i) {
        dependencies_[i]->ensureFresh();
      }
      // Every dependency was refreshed and none marked this cell, so the stored value still holds.
      if (freshness_ == Freshness::check) {
        freshness_ = Freshness::clean;
        return;
      }
      recompute();
      return;
    case Freshness::dirty:
    case Freshness::uncomputed:
      recompute();
      return;
  }
}

// Old links are dropped first and recorded anew by watch(), so a dependency that this run does not
// read no longer triggers the cell.
void NodeBase::recompute() {
  discardComputation();
  ref_ = std::shared_ptr<Ref>(new Ref(*this, core_.aliveToken()));
  freshness_ = Freshness::clean;
  computing_ = true;
  dirtiedWhileComputing_ = false;
  // The shared_ptr keeps the Ref alive even if the computation replaces it.
  auto ref = ref_;
  try {
    compute(*ref);
  } catch (...) {
    computing_ = false;
    throw;
  }
  computing_ = false;
  if (dirtiedWhileComputing_) {
    // Something this computation read changed under it: go again.
    dirtiedWhileComputing_ = false;
    freshness_ = Freshness::dirty;
    // The run is not repeated here. The dependents learn that the value is stale, and the next
    // read or flush computes it.
    for (auto* dependent : dependents_) dependent->markCheck();
    schedule();
  }
}

void NodeBase::invalidate() {
  // A cell never computed will compute on its first use anyway, and a fixed one has nothing to
  // compute.
  if (fixed_ || freshness_ == Freshness::uncomputed) return;
  markDirty();
}

void NodeBase::markDirty() {
  if (fixed_) return;
  if (computing_) {
    dirtiedWhileComputing_ = true;
    return;
  }
  if (freshness_ == Freshness::uncomputed || freshness_ == Freshness::dirty) return;
  // A cell in the check state has already passed the mark on to its dependents, so only a clean
  // one needs to walk them.
  const bool wasClean = freshness_ == Freshness::clean;
  freshness_ = Freshness::dirty;
  if (wasClean) {
    for (auto* dependent : dependents_) dependent->markCheck();
  }
  schedule();
}

void NodeBase::markCheck() {
  if (fixed_) return;
  if (computing_) {
    dirtiedWhileComputing_ = true;
    return;
  }
  // Stops the walk at cells already marked. In a diamond, where D watches B and C and both watch
  // A, D is reached twice but handled once.
  if (freshness_ != Freshness::clean) return;
  freshness_ = Freshness::check;
  for (auto* dependent : dependents_) dependent->markCheck();
  schedule();
}

// Without listeners the cell just stays stale until somebody reads it. The flag keeps a cell in
// the queue at most once.
void NodeBase::schedule() {
  if (listeners_.empty() || queued) return;
  queued = true;
  core_.enqueue(*this);
}

// Direct dependents become dirty, since this value did change; cells further down only become
// check. The raised version is how listeners recognise a change they have not seen.
void NodeBase::valueChanged() {
  ++version_;
  for (std::size_t i = 0; i < dependents_.size(); ++i) dependents_[i]->markDirty();
  schedule();
}

// Clean together with fixed is final: later marks are ignored, so ensureFresh() returns at once.
// Dropping the computation also unlinks the cell from what it watched.
void NodeBase::fix() {
  discardComputation();
  fixed_ = true;
  freshness_ = Freshness::clean;
}

// Without this, the first read after an early write would run the initial computation and replace
// the written value.
void NodeBase::markWritten() noexcept {
  if (freshness_ == Freshness::uncomputed) freshness_ = Freshness::clean;
}

void NodeBase::checkNotComputing() const {
  if (computing_) throw StateError(std::string(name_) + " cannot be changed while it is being computed.");
}

void NodeBase::linkDependency(NodeBase& dependency) {
  if (&dependency == this) throw StateError(std::string("Cycle detected: ") + name_ + " depends on itself.");
  // A cell watched twice is linked once, so each list holds a node at most once.
  if (std::find(dependencies_.begin(), dependencies_.end(), &dependency) != dependencies_.end()) return;
  dependencies_.push_back(&dependency);
  dependency.dependents_.push_back(this);
}

Ref& NodeBase::currentRef() {
  // While build() runs, its own call to ref() arrives here; ensureFresh() would then report a
  // cycle.
  if (!computing_) ensureFresh();
  // A fixed cell, or one written before it was ever computed, has no context yet.
  if (!ref_) ref_ = std::shared_ptr<Ref>(new Ref(*this, core_.aliveToken()));
  return *ref_;
}

void NodeBase::discardComputation() noexcept {
  if (ref_) {
    // Emptying ref_ first means code run by the disposers cannot find the old context there. An
    // async load may still hold this Ref, which then reports itself as no longer current.
    auto ref = std::move(ref_);
    ref->discard();
  }
  for (auto* dependency : dependencies_) {
    auto& list = dependency->dependents_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  dependencies_.clear();
}

std::shared_ptr<ListenerRecord> NodeBase::addListener(std::function<void()> fire,
                                                      std::function<void(const std::exception_ptr&)> onError) {
  auto record = std::make_shared<ListenerRecord>();
  record->node = this;
  record->fire = std::move(fire);
  record->onError = std::move(onError);
  // Starts at the present version, so the listener hears of later changes only.
  record->seenVersion = version_;
  listeners_.push_back(record);
  return record;
}

void NodeBase::removeListener(const ListenerRecord* record) noexcept {
  std::erase_if(listeners_, [record](const auto& entry) { return entry.get() == record; });
}

void NodeBase::notifyListeners(std::exception_ptr& firstError) {
  if (listeners_.empty()) return;
  const auto version = version_;
  const auto error = storedError();
  // A copy, because a listener may add or remove listeners while the loop runs.
  const auto records = listeners_;
  for (const auto& record : records) {
    // A listener cancelled earlier in this pass is still in the copy, and its active flag keeps it
    // from being called.
    if (!record->active || record->seenVersion == version) continue;
    record->seenVersion = version;
    try {
      if (!error) {
        record->fire();
      } else if (record->onError) {
        record->onError(error);
      }
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
    }
    // A listener changed this cell again: the others hear of the newer value
    // when the flush comes back to it.
    if (version_ != version) break;
  }
}

void NodeBase::shutdown() noexcept {
  discardComputation();
  for (auto& record : listeners_) record->active = false;
  listeners_.clear();
  dependents_.clear();
}

// ---- Operation queue ---------------------------------------------------------

class OperationQueue : public std::enable_shared_from_this<OperationQueue> {
 public:
  explicit OperationQueue(EventLoop& loop) : loop_(loop) {}

  Task<OperationTurn> acquire() {
    if (!busy_) {
      busy_ = true;
      // The turn holds a weak reference, which needs this queue to be owned by a shared_ptr, as
      // makeOperationQueue() arranges.
      return readyTask(OperationTurn(weak_from_this()));
    }
    Promise<OperationTurn> promise;
    // The task is taken before the promise moves into the queue.
    auto task = promise.task();
    waiters_.push_back(std::move(promise));
    return task;
  }

  // Hands the turn to the next waiter on a later turn of the loop, so that it
  // never starts inside the end of the operation before it.
  void release() {
    if (waiters_.empty()) {
      busy_ = false;
      return;
    }
    // busy_ stays true during the hand-over, so an operation that asks in between lines up behind
    // the waiters instead of overtaking them. The weak reference makes the callback do nothing if
    // the queue is gone by then.
    loop_.post([weak = weak_from_this()] {
      auto queue = weak.lock();
      if (!queue || queue->waiters_.empty()) return;
      auto next = std::move(queue->waiters_.front());
      queue->waiters_.pop_front();
      next.resolve(OperationTurn(weak));
    });
  }

 private:
  EventLoop& loop_;
  bool busy_ = false;
  std::deque<Promise<OperationTurn>> waiters_;
};

std::shared_ptr<OperationQueue> makeOperationQueue(EventLoop& loop) { return std::make_shared<OperationQueue>(loop); }

Task<OperationTurn> acquireTurn(const std::shared_ptr<OperationQueue>& queue) { return queue->acquire(); }

}  // namespace state_detail

// ---- OperationTurn -------------------------------------------------------------

OperationTurn& OperationTurn::operator=(OperationTurn&& other) noexcept {
  if (this != &other) {
    // Gives up the turn held so far before taking the other. The moved-from turn is left empty, so
    // its destructor releases nothing.
    release();
    queue_ = std::move(other.queue_);
  }
  return *this;
}

void OperationTurn::release() noexcept {
  if (auto queue = queue_.lock()) queue->release();
  // Makes a second release, such as the destructor's after an explicit one, do nothing.
  queue_.reset();
}

// ---- Subscription --------------------------------------------------------------

namespace state_detail {

namespace {

// Ends the listener while its container lives; once the container is gone
// there is nothing left to remove it from.
class ListenerControl final : public Subscription::Control {
 public:
  ListenerControl(std::shared_ptr<ListenerRecord> record, std::weak_ptr<const void> alive)
      : record_(std::move(record)), alive_(std::move(alive)) {}

  void cancel() noexcept override {
    if (record_->active && !alive_.expired()) record_->node->removeListener(record_.get());
    // Set even after removal, because a notification in progress may still hold the record in its
    // copy of the list.
    record_->active = false;
  }
  bool active() const noexcept override { return record_->active && !alive_.expired(); }

 private:
  std::shared_ptr<ListenerRecord> record_;
  std::weak_ptr<const void> alive_;
};

}  // namespace

Subscription listenerSubscription(std::shared_ptr<ListenerRecord> record, std::weak_ptr<const void> alive) {
  return Subscription(std::make_shared<ListenerControl>(std::move(record), std::move(alive)));
}

}  // namespace state_detail

// ---- Ref -----------------------------------------------------------------------

Ref::Ref(state_detail::NodeBase& owner, std::weak_ptr<const void> alive) : owner_(&owner), alive_(std::move(alive)) {}

Ref::~Ref() { discard(); }

state_detail::Core& Ref::core() const {
  // owner_ is a raw pointer to a node that dies with the container, so it is used only after this
  // test.
  if (alive_.expired()) throw StateError("The state container of this computation was destroyed.");
  return owner_->core();
}

void Ref::discard() noexcept {
  if (!current_) return;
  // Set before the disposers run: an onDispose() call from inside one then runs its function at
  // once instead of adding to a list that is already being emptied. It also makes the later call
  // from the destructor a no-op.
  current_ = false;
  subscriptions_.clear();
  auto disposers = std::move(disposers_);
  disposers_.clear();
  // Last registered, first run, so a clean-up can still use what was set up before it.
  for (auto it = disposers.rbegin(); it != disposers.rend(); ++it) {
    try {
      (*it)();
    } catch (...) {
      // Clean-up must not stop the rest of the clean-up.
    }
  }
}

void Ref::onDispose(std::function<void()> fn) {
  if (current_) {
    disposers_.push_back(std::move(fn));
  } else {
    fn();
  }
}

void Ref::invalidateSelf() {
  (void)core();  // refuses once the container is gone
  // A callback left over from a replaced computation must not restart the newer one.
  if (current_) owner_->invalidate();
}

Container& Ref::container() const { return core().container(); }
EventLoop& Ref::loop() const { return core().loop(); }

// ---- Container -----------------------------------------------------------------

Container::Container(EventLoop& loop, std::vector<Override> overrides)
    : loop_(loop), core_(std::make_unique<state_detail::Core>(loop, *this, std::move(overrides))) {}

// Called explicitly so that clean-up functions run while core_ is still set, before the members
// are destroyed.
Container::~Container() { core_->shutdown(); }

}  // namespace lumenar
