/*
 * Wires the search engine into the state container. A read ahead of one index cache file may start
 * before the container computes anything; it waits in a static slot until the prefetch cell takes
 * it or gives it up, and the backend cell passes the cell's read on to a new index service. Above
 * the backend, one cell picks a tab's edition, another warms that edition's index, and the idle
 * cell listens to that readiness to start the remaining cache work. Cells that watch others are
 * computed again when those change, which carries a newly loaded catalog through the chain.
 */
#include "features/search/providers/search_providers.h"

#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/bible_catalog/edition_choice.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "core/paths/lumenar_data_paths.h"
#include "core/search/cache/index_cache_file.h"
#include "core/search/lumenar_service.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/copy_profiles/providers/reference_profiles_provider.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/providers/workspace_settings_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

template <class T>
bool loadedWithValue(const AsyncValue<T>& value) {
  // A value kept during a reload or beside an error is refused, so a backend is not built from
  // outdated data.
  return !value.isLoading() && value.hasValue() && !value.hasError();
}

std::shared_ptr<SearchBackend> buildSearchBackend(const BibleCatalog& catalog,
                                                  const std::vector<ReferenceProfile>& profiles,
                                                  std::string cacheFolder, std::shared_ptr<BackgroundWorker> worker,
                                                  std::shared_ptr<IndexCachePrefetch> prefetch) {
  // The prefetch is handed over before the service is wrapped in the backend, so it is in place
  // before any index can be asked for.
  auto service = std::make_shared<LumenarService>(std::move(cacheFolder), std::move(worker));
  service->usePrefetch(std::move(prefetch));
  return std::make_shared<InMemorySearchBackend>(catalog, std::move(service), profiles);
}

// What chooses the cache file a new search tab's read ahead reads.
struct IndexPrefetchInputs {
  std::string biblesFolder;
  std::string cacheFolder;
  std::string savedDefault;
  std::string language;
  bool operator==(const IndexPrefetchInputs&) const = default;
};

// Both the early start and the cell build their inputs here, so equal settings give equal structs
// and the comparison between them is meaningful.
IndexPrefetchInputs indexPrefetchInputs(const LumenarDataPath& dataPath, std::string savedDefault, AppLocale locale) {
  return {LumenarDataPaths::join(dataPath.root, "bibles"), dataPath.searchIndexDir(), std::move(savedDefault),
          std::string(AppLocalizations(locale).languageCode())};
}

std::shared_ptr<IndexCachePrefetch> startIndexPrefetch(const IndexPrefetchInputs& inputs) {
  auto prefetch = std::make_shared<IndexCachePrefetch>();
  // A new tab has no choice of its own yet.
  prefetch->start([inputs]() -> std::optional<std::string> {
    // The edition folder is read inside the callback, not by the caller. The callback holds its
    // own copy of the inputs, since the caller's reference may be gone by the time it runs.
    // Without an edition there is no file to name.
    const std::optional<std::string> key = resolveEditionAbbr(BibleCatalog::readEditionIdentities(inputs.biblesFolder),
                                                              std::nullopt, inputs.language, inputs.savedDefault);
    if (!key) return std::nullopt;
    return searchIndexCachePath(inputs.cacheFolder, *key);
  });
  return prefetch;
}

// The read ahead started before the window existed, and what chose it. Used
// on the loop thread only: before GTK starts, then by the first computation.
struct StartupIndexPrefetch {
  IndexPrefetchInputs inputs;
  std::shared_ptr<IndexCachePrefetch> prefetch;
};

std::optional<StartupIndexPrefetch>& startupIndexPrefetch() {
  static std::optional<StartupIndexPrefetch> started;
  return started;
}

// The start's read ahead when it was chosen by the same inputs (none to give
// it up whatever it was); given up otherwise. Only the first computation of
// the run may take it.
std::shared_ptr<IndexCachePrefetch> takeStartupIndexPrefetch(const std::optional<IndexPrefetchInputs>& inputs) {
  // The slot is emptied before anything is decided, so a later computation finds nothing there,
  // whether this one uses the read or not.
  std::optional<StartupIndexPrefetch> started = std::exchange(startupIndexPrefetch(), std::nullopt);
  if (!started) return nullptr;
  // An empty optional is unequal to any inputs, which is how passing none ends in the discard
  // below.
  if (started->inputs == inputs) return std::move(started->prefetch);
  started->prefetch->discard();
  return nullptr;
}

std::shared_ptr<IndexCachePrefetch> computeIndexPrefetch(Ref& ref) {
  // Only the data root is watched. The default edition and the language are merely read, so
  // changing them later does not start another read ahead.
  const IndexPrefetchInputs inputs = indexPrefetchInputs(
      ref.watch(lumenarDataPathProvider), ref.read(searchDefaultEditionAbbrProvider), ref.read(effectiveUiLocaleProvider));
  // Without a search tab at the start, a read ahead would hold an index that
  // no load may come to take.
  if (ref.read(workspaceFirstTabKindProvider) != WorkspaceTabKind::search) {
    takeStartupIndexPrefetch(std::nullopt);
    // An unstarted object is returned instead of null because computeSearchBackend calls discard
    // on it without a null check.
    return std::make_shared<IndexCachePrefetch>();
  }
  // The read already under way is preferred, as starting another would read the same file twice.
  if (std::shared_ptr<IndexCachePrefetch> started = takeStartupIndexPrefetch(inputs)) return started;
  return startIndexPrefetch(inputs);
}

std::shared_ptr<SearchBackend> computeSearchBackend(Ref& ref) {
  const AsyncValue<BibleCatalog> catalog = ref.watch(bibleCatalogProvider);
  const AsyncValue<std::vector<ReferenceProfile>> profiles = ref.watch(persistedReferenceProfilesProvider);
  const LumenarDataPath dataPath = ref.watch(lumenarDataPathProvider);
  const std::shared_ptr<IndexCachePrefetch> prefetch = ref.watch(searchIndexPrefetchProvider);
  // No load will come to take what was read ahead.
  if (catalog.hasError() || profiles.hasError()) prefetch->discard();
  // The watches above come before this return, so the cell is computed again when either load
  // settles. Until then the null backend tells its users to wait.
  if (!loadedWithValue(catalog) || !loadedWithValue(profiles)) return nullptr;
  return buildSearchBackend(catalog.value(), profiles.value(), dataPath.searchIndexDir(),
                            ref.watch(searchIndexWorkerProvider), prefetch);
}

std::optional<std::string> computeEffectiveEdition(Ref& ref, const int& tabId) {
  const AsyncValue<BibleCatalog> catalog = ref.watch(bibleCatalogProvider);
  if (catalog.isLoading() || catalog.hasError() || !catalog.hasValue()) return std::nullopt;
  return resolveSearchEditionAbbr(ref, catalog.value(), tabId);
}

Task<bool> computeIndexReady(Ref& ref, const std::string& key) {
  // Copies first: the references do not outlive the first suspension.
  const std::string editionKey = key;
  // The watch ties readiness to the backend: when the backend is replaced, the index is warmed
  // again in the new one.
  const std::shared_ptr<SearchBackend> backend = ref.watch(searchBackendProvider);
  if (!backend) co_return false;
  co_await backend->warmIndex(editionKey);
  // Readiness is asked for after the warm-up instead of being assumed from its completion.
  co_return backend->isIndexReady(editionKey);
}

SearchIdleCachePrep computeIdleCachePrep(Ref& ref, const int& tabId) {
  const std::shared_ptr<SearchBackend> backend = ref.watch(searchBackendProvider);
  const AsyncValue<BibleCatalog> catalog = ref.watch(bibleCatalogProvider);
  std::optional<std::string> edition;
  // The call also watches the tab's choice, so choosing another edition computes this cell again
  // and listens to that edition's readiness.
  if (catalog.hasValue()) edition = resolveSearchEditionAbbr(ref, catalog.value(), tabId);
  if (backend && edition) {
    // The callbacks can run after this computation has returned, so they capture the container and
    // not the Ref. The backend is captured as a shared pointer, which keeps it alive for them.
    Container& container = ref.container();
    ref.listen(
        searchIndexReadyProvider(*edition),
        [backend, &container](const AsyncValue<bool>& ready) {
          // Loading is not an outcome yet; acting on it would ask for the body check before the
          // index had its turn.
          if (ready.isLoading()) return;
          // The cache pass reads the other editions' bodies once the tab can
          // search; the catalog's check of them follows it, and need not
          // read them again.
          if (ready.hasValue() && ready.value()) {
            // The result is ignored, so a failed cache pass still leads to the body check.
            backend->prepareIndexCachesInBackground().onSettled([&container](TaskResult<void>) {
              container.set(bibleCatalogBodyCheckWantedProvider, true);
            });
          } else {
            container.set(bibleCatalogBodyCheckWantedProvider, true);
          }
        },
        ListenOptions::immediately());
  }
  // The value carries nothing and any two are equal; the cell's work is the listener registered
  // above.
  return {};
}

}  // namespace

std::optional<SearchIndexReadAhead> readSearchIndexAhead(const LumenarDataPath& dataPath, const PrefsStore& settings) {
  // The slot is tested first, so a read that is still waiting there is not replaced and lost.
  if (startupIndexPrefetch() || workspaceTabKindFromPrefs(settings) != WorkspaceTabKind::search) return std::nullopt;
  const AppLocale locale = effectiveUiLocaleFromPreference(uiLocalePreferenceFromPrefs(settings),
                                                           environmentPlatformLocaleSource()->locales());
  const IndexPrefetchInputs inputs = indexPrefetchInputs(dataPath, searchDefaultEditionAbbrFromPrefs(settings), locale);
  // The inputs are stored beside the read so that the cell can later tell whether it would have
  // chosen the same file.
  startupIndexPrefetch() = StartupIndexPrefetch{inputs, startIndexPrefetch(inputs)};
  return SearchIndexReadAhead{startupIndexPrefetch()->prefetch, inputs.language, inputs.savedDefault};
}

void joinSearchIndexAhead(const SearchIndexReadAhead& ahead, const BibleCatalog& catalog) {
  // One shared copy of the catalog backs the lookups. An Edition carries this owner next to its
  // raw bible pointer, so the texts stay valid for as long as the Edition is held, even after the
  // caller's catalog is gone.
  auto owner = std::make_shared<const BibleCatalog>(catalog);
  const auto editionOf = [owner](const std::string& editionKey) -> std::optional<IndexCachePrefetch::Edition> {
    const OrmaxBible* bible = owner->byAbbr(editionKey);
    if (!bible) return std::nullopt;
    return IndexCachePrefetch::Edition{bible, owner};
  };
  // The file's choice, made again over the catalog.
  std::optional<IndexCachePrefetch::Expected> expected;
  // The arguments match those in startIndexPrefetch: no tab choice, then the recorded language and
  // default. If no key results, or the catalog lacks it, nothing is expected but the join still
  // takes place with the lookup.
  if (const std::optional<std::string> key = resolveEditionAbbr(*owner, std::nullopt, ahead.language, ahead.savedDefault)) {
    if (const std::optional<IndexCachePrefetch::Edition> edition = editionOf(*key)) {
      expected = IndexCachePrefetch::Expected{*key, *edition};
    }
  }
  ahead.prefetch->join(editionOf, expected);
}

// constinit demands initialization at compile time, so code in other files can use these cells
// without depending on the order in which statics are set up.
constinit const ComputedProvider<std::shared_ptr<BackgroundWorker>> searchIndexWorkerProvider =
    makeProvider<std::shared_ptr<BackgroundWorker>>("searchIndexWorkerProvider", [](Ref& ref) {
      return std::shared_ptr<BackgroundWorker>(std::make_shared<ThreadBackgroundWorker>(ref.loop()));
    });

constinit const ComputedProvider<std::shared_ptr<IndexCachePrefetch>> searchIndexPrefetchProvider =
    makeProvider<std::shared_ptr<IndexCachePrefetch>>("searchIndexPrefetchProvider", &computeIndexPrefetch);

constinit const ComputedProvider<std::shared_ptr<SearchBackend>> searchBackendProvider =
    makeProvider<std::shared_ptr<SearchBackend>>("searchBackendProvider", &computeSearchBackend);

// A tab starts without a choice of its own, which leaves its edition to the saved default and the
// language.
constinit const StateFamily<std::optional<std::string>, int> searchUiEditionAbbrProvider =
    makeStateFamily<std::optional<std::string>, int>("searchUiEditionAbbrProvider",
                                                     [](Ref&, const int&) { return std::optional<std::string>(); });

constinit const ComputedFamily<std::optional<std::string>, int> searchEffectiveEditionAbbrProvider =
    makeFamily<std::optional<std::string>, int>("searchEffectiveEditionAbbrProvider", &computeEffectiveEdition);

constinit const AsyncFamily<bool, std::string> searchIndexReadyProvider =
    makeAsyncFamily<bool, std::string>("searchIndexReadyProvider", &computeIndexReady);

constinit const ComputedFamily<SearchIdleCachePrep, int> searchIdleCachePrepProvider =
    makeFamily<SearchIdleCachePrep, int>("searchIdleCachePrepProvider", &computeIdleCachePrep);

std::optional<std::string> resolveSearchEditionAbbr(Ref& ref, const BibleCatalog& catalog, int tabId) {
  // The watches are made through the caller's Ref, so they become dependencies of the calling
  // cell. They run unconditionally: even when the tab has a choice, a change of default or
  // language computes that cell again.
  const std::optional<std::string> choice = ref.watch(searchUiEditionAbbrProvider(tabId));
  const std::string savedDefault = ref.watch(searchDefaultEditionAbbrProvider);
  const AppLocalizations l10n(ref.watch(effectiveUiLocaleProvider));
  return resolveEditionAbbr(catalog, choice, l10n.languageCode(), savedDefault);
}

}  // namespace lumenar
