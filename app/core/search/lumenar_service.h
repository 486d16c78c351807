#pragma once

// The owner of the editions' search indexes. It gets an index the cheapest
// way: from memory, from the edition's cache file, or by a build; loads and
// builds run in the background worker, strictly one after another in the
// order they were asked for, and every build rewrites the edition's cache
// file. It also refreshes the cache files of other editions in the background
// and reports once when an edition's cache file had to be rebuilt because it
// was out of date.
//
// Everything here runs on the loop thread; the worker gets only plain data.
// Editions passed in must outlive the service (the catalog that holds them
// outlives the backend that owns the service). Destroying the service
// abandons its pending work: nobody waiting on it is resumed.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/bible_catalog/ormax_bible.h"
#include "core/search/background_worker.h"
#include "core/search/cache/index_cache_prefetch.h"
#include "core/search/engine/index.h"
#include "core/state/task.h"

namespace lumenar {

class LumenarService {
 public:
  // How an index is built from the edition key, the version text and the
  // verse inputs; called in the worker. Tests give one that fails.
  using IndexBuilder = std::function<EditionIndex(std::string, std::string, std::vector<VerseInput>)>;

  // `cacheRoot` is "<data root>/cache/search-index"; it is created by the
  // first cache write.
  LumenarService(std::string cacheRoot, std::shared_ptr<BackgroundWorker> worker,
                 IndexBuilder buildIndex = &EditionIndex::build);
  ~LumenarService();
  LumenarService(const LumenarService&) = delete;
  LumenarService& operator=(const LumenarService&) = delete;

  const std::string& cacheRoot() const { return cacheRoot_; }

  // The first load of the file the prefetch read takes that read instead of
  // reading the file again; every load gives the prefetch up (it serves one).
  void usePrefetch(std::shared_ptr<IndexCachePrefetch> prefetch) { prefetch_ = std::move(prefetch); }

  // The edition's index, ready for searching. Callers asking while a
  // preparation is pending share it; an edition whose build failed fails at
  // once with the same error for the life of the service. A cache file that
  // cannot be written (a read-only or full disk) does not fail the build: the
  // index is used all the same, and the error is one line on stderr.
  //
  // A cache load reads the file and joins the edition's texts to its index
  // on the worker, and a build takes the texts there too (so a body not read
  // yet is read there, and kept), so `edition` must stay alive and unchanged
  // until the task settles. `editionOwner`, when given, keeps it so for as
  // long as it is held (a copy of the catalog that loaded it): the load holds
  // it, and the index borrows the texts instead of copying them and keeps the
  // owner as long as it lives.
  Task<EditionIndex> ensureIndex(const OrmaxBible& edition, std::shared_ptr<const void> editionOwner = nullptr);

  // The ready index of an edition key, or none.
  std::optional<EditionIndex> indexFor(std::string_view editionKey) const;
  bool isReady(std::string_view editionKey) const;

  // True once after the edition's cache file was found unusable and rebuilt.
  bool takeRebuiltFromStaleCache(std::string_view editionKey);

  // Rewrites, one edition at a time in the order given, every cache file that
  // is not current, skipping editions that are ready or failed. Indexes built
  // here stay on disk only, unless a search joined the build. The first
  // failure ends the pass and is the task's error.
  //
  // Whether a file is current is found in a worker job of its edition's own
  // (the first check of an edition reads every verse text of it), so the
  // editions must stay alive until the task settles; `editionsOwner`, when
  // given, keeps them so while the pass's jobs run. The pass leaves no body
  // loaded that was not: it leases each body it reads
  // (OrmaxBible::leaseBody), and an edition whose body turns out broken is
  // passed over.
  Task<void> prepareIndexCachesInBackground(std::vector<const OrmaxBible*> editions,
                                            std::shared_ptr<const void> editionsOwner = nullptr);

 private:
  struct Signal;
  struct Pending;

  template <class R>
  Task<R> runInWorker(std::function<R()> work);
  template <class R>
  Task<R> chainedJob(std::function<R()> work);

  // Whether a build keeps the edition's body loaded (a search wants it) or
  // only leases it for the build (a background refresh).
  enum class BodyUse { keep, lease };

  Task<EditionIndex> loadOrBuild(const OrmaxBible& edition, std::shared_ptr<const void> editionOwner);
  Task<EditionIndex> build(const OrmaxBible& edition, std::string path, BodyUse use,
                           std::shared_ptr<const void> editionOwner);
  // Registers a preparation under the key and gives the task of its first
  // waiter; the key leaves inFlight_ and wanted_ before the waiters resume.
  Task<EditionIndex> startPending(const std::string& key, std::function<Task<EditionIndex>()> start);
  bool isPending(const std::string& key) const;
  // Only while isPending(key).
  Task<EditionIndex> joinPending(const std::string& key);
  void maybeStoreReady(const std::string& key, const EditionIndex& index);

  std::string cacheRoot_;
  std::shared_ptr<BackgroundWorker> worker_;
  IndexBuilder buildIndex_;
  std::shared_ptr<IndexCachePrefetch> prefetch_;

  std::unordered_map<std::string, EditionIndex> ready_;
  // Held by the preparation's completion alone: a preparation abandoned with
  // its frames abandons its waiters too, whatever they hold (a search's frame
  // may hold the backend that holds this service).
  std::unordered_map<std::string, std::weak_ptr<Pending>> inFlight_;
  std::unordered_set<std::string> wanted_;
  std::shared_ptr<Signal> workerSlot_;
  std::unordered_map<std::string, std::exception_ptr> failures_;
  std::optional<std::string> staleRebuiltKey_;
  // Per edition: computing them reads every verse text.
  struct KnownTexts {
    std::string fingerprint;
    std::int64_t verseCount = 0;
  };
  std::unordered_map<const OrmaxBible*, KnownTexts> knownTexts_;

  // Worker completions hold it weakly: once the service is gone they resume
  // nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lumenar
