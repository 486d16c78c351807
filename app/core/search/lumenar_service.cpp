#include "core/search/lumenar_service.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

#include "core/base/side_by_side.h"
#include "core/search/cache/index_cache_file.h"

namespace lumenar {

// The completion of one worker job, awaited by the next one. It never
// carries an error.
struct LumenarService::Signal {
  bool done = false;
  std::optional<Promise<void>> waiter;

  Task<void> wait() {
    if (done) return readyTask();
    waiter.emplace();
    return waiter->task();
  }
  void complete() {
    done = true;
    if (waiter) {
      auto promise = std::move(*waiter);
      waiter.reset();
      promise.resolve();
    }
  }
};

// A preparation in progress and everyone waiting for it.
struct LumenarService::Pending {
  std::vector<Promise<EditionIndex>> waiters;
};

namespace {

template <class R>
struct JobSlot {
  std::optional<R> value;
  std::exception_ptr error;
};

// Whether an edition's cache file is current, found on the worker: the
// texts' fingerprint and count (given when already known) and the file's
// header. An edition whose body failed to read has no cache to refresh.
struct CacheFreshnessCheck {
  const OrmaxBible* edition = nullptr;
  std::string path;
  std::string fingerprint;
  std::int64_t verseCount = 0;
  bool fresh = false;
  bool broken = false;
};

void checkCacheFreshness(CacheFreshnessCheck& check) {
  if (check.fingerprint.empty()) {
    // Read for this check alone unless something else holds the body.
    const std::shared_ptr<const OrmaxBible> edition = check.edition->leaseBody();
    if (edition->bodyError()) {
      check.broken = true;
      return;
    }
    check.fingerprint = verseTextFingerprint(*edition);
    check.verseCount = static_cast<std::int64_t>(edition->allVerses().size());
  }
  const BibleMeta& meta = check.edition->meta();
  check.fresh = isDiskCacheFresh(meta.editionKey(), meta.version, check.path, check.verseCount, check.fingerprint);
}

// What a cache load needs to read its file: plain data for the worker.
struct CacheFileRead {
  std::shared_ptr<IndexCachePrefetch> prefetch;
  std::string path;
};

// All of a cache load, on the worker: the file read (or taken from the read
// ahead, joined to the edition already when it could be) and joined to the
// edition's texts, borrowed from it when its owner is given; no index when
// the file could not be used or names other texts.
JoinedIndexCache loadCache(const CacheFileRead& file, const OrmaxBible& edition,
                           const std::optional<std::string>& knownFingerprint,
                           const std::shared_ptr<const void>& editionOwner) {
  IndexCachePrefetch::Taken taken;
  if (file.prefetch) taken = file.prefetch->takeFor(file.path, &edition);
  if (taken.joined) return std::move(*taken.joined);
  if (taken.parsed) return joinParsedIndexCache(std::move(*taken.parsed), edition, knownFingerprint, editionOwner);
  // Reading and decoding the file and laying out the edition's texts need
  // nothing of each other, and the texts take about a third of the load:
  // they are laid out on a second thread meanwhile, which then reads part
  // of the file's verses.
  LaidOutVerseTexts texts;
  std::optional<IndexCacheContent> stored;
  CacheDecodeHelp help;
  runSideBySide(
      [&] {
        texts = layOutVerseTexts(edition, knownFingerprint, editionOwner);
        help.lend();
      },
      [&] { stored = readStoredIndexCacheFile(file.path, &help); });
  if (!stored) return {};
  return joinStoredIndexCache(std::move(*stored), edition, std::move(texts));
}

}  // namespace

LumenarService::LumenarService(std::string cacheRoot, std::shared_ptr<BackgroundWorker> worker, IndexBuilder buildIndex)
    : cacheRoot_(std::move(cacheRoot)), worker_(std::move(worker)), buildIndex_(std::move(buildIndex)) {}

LumenarService::~LumenarService() = default;

template <class R>
Task<R> LumenarService::runInWorker(std::function<R()> work) {
  Promise<R> promise;
  auto task = promise.task();
  auto slot = std::make_shared<JobSlot<R>>();
  std::weak_ptr<int> alive = alive_;
  auto job = [slot, alive, work = std::move(work)]() {
    if (alive.expired()) return;
    try {
      slot->value.emplace(work());
    } catch (...) {
      slot->error = std::current_exception();
    }
  };
  auto done = [slot, alive, promise]() mutable {
    if (alive.expired()) return;  // dropping the promise abandons its waiters
    if (slot->error) {
      promise.reject(slot->error);
    } else {
      promise.resolve(std::move(*slot->value));
    }
  };
  worker_->submit(std::move(job), std::move(done));
  return task;
}

template <class R>
Task<R> LumenarService::chainedJob(std::function<R()> work) {
  auto mine = std::make_shared<Signal>();
  if (std::shared_ptr<Signal> previous = std::exchange(workerSlot_, mine)) {
    Task<void> turn = previous->wait();
    // Only the job that completes a signal holds it: a job abandoned with
    // its frame takes the frames waiting behind it along, instead of being
    // kept alive by the very frames it holds.
    previous.reset();
    co_await std::move(turn);
  }
  std::optional<R> result;
  std::exception_ptr error;
  try {
    result.emplace(co_await runInWorker<R>(std::move(work)));
  } catch (...) {
    error = std::current_exception();
  }
  // The next job may start whether this one succeeded or failed.
  mine->complete();
  if (error) std::rethrow_exception(error);
  co_return std::move(*result);
}

Task<EditionIndex> LumenarService::ensureIndex(const OrmaxBible& edition, std::shared_ptr<const void> editionOwner) {
  const std::string key = edition.meta().editionKey();
  if (const auto found = ready_.find(key); found != ready_.end()) return readyTask(found->second);
  if (const auto failed = failures_.find(key); failed != failures_.end()) {
    return failedTask<EditionIndex>(failed->second);
  }
  wanted_.insert(key);
  if (isPending(key)) return joinPending(key);
  return startPending(key, [this, &edition, owner = std::move(editionOwner)]() mutable {
    return loadOrBuild(edition, std::move(owner));
  });
}

std::optional<EditionIndex> LumenarService::indexFor(std::string_view editionKey) const {
  const auto found = ready_.find(std::string(editionKey));
  if (found == ready_.end()) return std::nullopt;
  return found->second;
}

bool LumenarService::isReady(std::string_view editionKey) const { return ready_.contains(std::string(editionKey)); }

bool LumenarService::takeRebuiltFromStaleCache(std::string_view editionKey) {
  if (staleRebuiltKey_ != editionKey) return false;
  staleRebuiltKey_.reset();
  return true;
}

Task<void> LumenarService::prepareIndexCachesInBackground(std::vector<const OrmaxBible*> editions,
                                                          std::shared_ptr<const void> editionsOwner) {
  for (const OrmaxBible* edition : editions) {
    const std::string key = edition->meta().editionKey();
    if (ready_.contains(key) || failures_.contains(key)) continue;
    CacheFreshnessCheck check;
    check.edition = edition;
    check.path = searchIndexCachePath(cacheRoot_, key);
    if (const auto known = knownTexts_.find(edition); known != knownTexts_.end()) {
      check.fingerprint = known->second.fingerprint;
      check.verseCount = known->second.verseCount;
    }
    // One job per edition: a search asking meanwhile waits for one edition's
    // check, not for all of them.
    std::function<CacheFreshnessCheck()> job = [check = std::move(check), owner = editionsOwner]() mutable {
      checkCacheFreshness(check);
      return std::move(check);
    };
    const CacheFreshnessCheck checked = co_await chainedJob<CacheFreshnessCheck>(std::move(job));
    if (checked.broken) continue;
    knownTexts_.try_emplace(edition, KnownTexts{checked.fingerprint, checked.verseCount});
    if (checked.fresh) continue;
    // A search may have loaded or built it while the file was checked.
    if (ready_.contains(key) || failures_.contains(key)) continue;
    if (isPending(key)) {
      co_await joinPending(key);
    } else {
      std::function<Task<EditionIndex>()> start = [this, edition, path = checked.path, owner = editionsOwner] {
        return build(*edition, path, BodyUse::lease, owner);
      };
      co_await startPending(key, std::move(start));
    }
  }
}

Task<EditionIndex> LumenarService::loadOrBuild(const OrmaxBible& edition, std::shared_ptr<const void> editionOwner) {
  const std::string key = edition.meta().editionKey();
  std::string path = searchIndexCachePath(cacheRoot_, key);
  // Read ahead for this load or for none: it is given up here either way.
  std::shared_ptr<IndexCachePrefetch> prefetch = std::exchange(prefetch_, nullptr);
  std::error_code error;
  const bool cached = std::filesystem::exists(path, error);
  if (!cached && prefetch) prefetch->discard();
  if (cached) {
    CacheFileRead file{std::move(prefetch), path};
    std::optional<std::string> fingerprint;
    if (const auto known = knownTexts_.find(&edition); known != knownTexts_.end()) {
      fingerprint = known->second.fingerprint;
    }
    std::function<JoinedIndexCache()> load = [file = std::move(file), fingerprint, &edition,
                                              owner = editionOwner] {
      return loadCache(file, edition, fingerprint, owner);
    };
    JoinedIndexCache hydrated = co_await chainedJob<JoinedIndexCache>(std::move(load));
    // The join read the texts, and keeps them: counting them costs nothing.
    if (!hydrated.fingerprint.empty()) {
      knownTexts_.try_emplace(&edition, KnownTexts{hydrated.fingerprint,
                                                   static_cast<std::int64_t>(edition.allVerses().size())});
    }
    if (hydrated.index) {
      maybeStoreReady(key, *hydrated.index);
      co_return std::move(*hydrated.index);
    }
    staleRebuiltKey_ = key;
  }
  co_return co_await build(edition, std::move(path), BodyUse::keep, std::move(editionOwner));
}

Task<EditionIndex> LumenarService::build(const OrmaxBible& edition, std::string path, BodyUse use,
                                         std::shared_ptr<const void> editionOwner) {
  const std::string key = edition.meta().editionKey();
  // The texts are taken on the worker: an edition whose body was not read
  // yet is read there, not on the loop.
  std::function<EditionIndex()> job = [&edition, use, owner = std::move(editionOwner), key,
                                       version = edition.meta().version, path, buildIndex = buildIndex_]() mutable {
    std::vector<VerseInput> inputs;
    {
      const std::shared_ptr<const OrmaxBible> texts =
          use == BodyUse::keep ? std::shared_ptr<const OrmaxBible>(owner, &edition) : edition.leaseBody();
      inputs = verseInputsFromBible(*texts);
      if (const std::exception_ptr broken = texts->bodyError()) std::rethrow_exception(broken);
    }
    const std::string fingerprint = verseTextFingerprint(inputs);
    EditionIndex index = buildIndex(key, version, std::move(inputs));
    try {
      writeIndexCache(path, index, fingerprint);
    } catch (const std::exception& e) {
      // The index is sound and is used as it is; only the next start of the
      // program builds it again.
      std::fprintf(stderr, "lumenar: the search index cache was not written: %s\n", e.what());
    }
    return index;
  };
  try {
    EditionIndex index = co_await chainedJob<EditionIndex>(std::move(job));
    maybeStoreReady(key, index);
    co_return index;
  } catch (...) {
    failures_[key] = std::current_exception();
    throw;
  }
}

Task<EditionIndex> LumenarService::startPending(const std::string& key, std::function<Task<EditionIndex>()> start) {
  auto pending = std::make_shared<Pending>();
  inFlight_[key] = pending;
  Task<EditionIndex> first = joinPending(key);
  start().onSettled([this, key, pending](TaskResult<EditionIndex> result) {
    const auto found = inFlight_.find(key);
    if (found != inFlight_.end() && found->second.lock() == pending) inFlight_.erase(found);
    wanted_.erase(key);
    auto waiters = std::move(pending->waiters);
    if (result.hasError()) {
      for (auto& waiter : waiters) waiter.reject(result.error());
      return;
    }
    const EditionIndex index = result.get();
    for (auto& waiter : waiters) waiter.resolve(index);
  });
  return first;
}

bool LumenarService::isPending(const std::string& key) const {
  const auto found = inFlight_.find(key);
  return found != inFlight_.end() && !found->second.expired();
}

Task<EditionIndex> LumenarService::joinPending(const std::string& key) {
  Promise<EditionIndex> waiter;
  auto task = waiter.task();
  inFlight_.at(key).lock()->waiters.push_back(std::move(waiter));
  return task;
}

void LumenarService::maybeStoreReady(const std::string& key, const EditionIndex& index) {
  if (wanted_.contains(key)) ready_.insert_or_assign(key, index);
}

}  // namespace lumenar
