#pragma once

// The cells between the search screens and the search engine: the one
// backend of the run, the edition each search tab chose and the one it
// searches, whether an edition's index is ready, and the idle work that fills
// the other editions' index caches once the shown edition is ready.
//
// Tab id 0 is the standalone search page. Family members are never dropped,
// so a closed tab's choice stays in memory for the rest of the run.

#include <memory>
#include <optional>
#include <string>

#include "core/bible_catalog/bible_catalog.h"
#include "core/paths/lumenar_data_path.h"
#include "core/search/background_worker.h"
#include "core/search/cache/index_cache_prefetch.h"
#include "core/search/search_backend.h"
#include "core/state/container.h"
#include "features/settings/repositories/prefs_store.h"

namespace lumenar {

// The worker in which every index build and cache load of the run happens,
// one job at a time. Tests override it with a worker they drive.
extern const ComputedProvider<std::shared_ptr<BackgroundWorker>> searchIndexWorkerProvider;

// The index cache of the edition a new search tab will show, read ahead on
// a thread of its own from the first moment of the run, while the catalog
// loads; the backend's index service takes the read for its first load.
// Computed once per data root: the saved default, the interface language and
// the first tab's kind are read as they stand at the start; nothing is read
// ahead when the first tab is not a search tab.
extern const ComputedProvider<std::shared_ptr<IndexCachePrefetch>> searchIndexPrefetchProvider;

// Starts that read ahead before the program's window exists, from the data
// root the start-up will take and its settings as the file holds them. The
// cell's first computation takes it when it comes to the same choice (the
// same folders, saved default and interface language, and a search tab
// first), and gives it up otherwise. Called once, on the loop thread; gives
// the read ahead started, or none when the first tab is not a search tab or
// one was started already.
struct SearchIndexReadAhead {
  std::shared_ptr<IndexCachePrefetch> prefetch;
  // What chose its file besides the editions: the interface language and the
  // saved default edition.
  std::string language;
  std::string savedDefault;
};
std::optional<SearchIndexReadAhead> readSearchIndexAhead(const LumenarDataPath& dataPath, const PrefsStore& settings);

// Joins that read ahead to its edition's texts in the catalog read ahead, on
// the calling thread (the catalog's, as soon as the catalog is read), so
// that the first index load finds it ready: the texts of the edition the
// file was chosen for are laid out while the file may still be being read.
// Any thread.
void joinSearchIndexAhead(const SearchIndexReadAhead& ahead, const BibleCatalog& catalog);

// A new backend, with a new index service on "<data root>/cache/search-index",
// once both the catalog and the stored reference profiles have loaded; none
// while either loads or after either failed. A change of the catalog, the
// profiles or the data root replaces it, dropping its in-memory indexes.
extern const ComputedProvider<std::shared_ptr<SearchBackend>> searchBackendProvider;

// The edition key chosen in a tab (by a search, a history move or the
// edition selector), or none.
extern const StateFamily<std::optional<std::string>, int> searchUiEditionAbbrProvider;

// The edition key a tab searches: none while the catalog loads or failed,
// else the shared edition rule over the tab's choice, the saved default and
// the interface language.
extern const ComputedFamily<std::optional<std::string>, int> searchEffectiveEditionAbbrProvider;

// Whether the edition's index is ready, after warming it (from memory, the
// disk cache or a build); false without a backend. A failed warm-up is the
// cell's error.
extern const AsyncFamily<bool, std::string> searchIndexReadyProvider;

// No value: while it is computed for a tab, every time that tab's edition
// becomes ready the backend refreshes the other editions' caches in the
// background, unawaited and unreported, and then asks for the check of the
// catalog's bodies (bibleCatalogBodyCheckWantedProvider); so does a tab whose
// edition could not be made ready.
struct SearchIdleCachePrep {
  bool operator==(const SearchIdleCachePrep&) const = default;
};
extern const ComputedFamily<SearchIdleCachePrep, int> searchIdleCachePrepProvider;

// The edition rule for a tab over a loaded catalog, watching the tab's
// choice, the saved default and the interface language.
std::optional<std::string> resolveSearchEditionAbbr(Ref& ref, const BibleCatalog& catalog, int tabId);

}  // namespace lumenar
