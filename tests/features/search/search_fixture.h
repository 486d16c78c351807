#pragma once

// Fixtures of the search feature's tests: small editions on disk, a container
// with every cell the search tab reads, and a backend whose searches the test
// answers.

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/manual_event_loop.h"
#include "core/bible_catalog/bible_catalog.h"
#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "core/search/search_backend.h"
#include "core/state/container.h"
#include "features/copy_profiles/providers/reference_profiles_provider.h"
#include "features/search/providers/search_providers.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "support/temp_folder.h"

namespace lumenar::testing {

// An edition document: key, language and a version-1.0 body.
inline std::string editionDocument(const std::string& key, const std::string& language,
                                   const std::string& body = "1:1:1 In the beginning\n",
                                   const std::string& extraFrontMatter = "") {
  return "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  id: " + key + "\n  abbr: " + key +
         "\n  language: " + language + "\n" + extraFrontMatter + "---\n" + body;
}

// A backend whose searches wait until the test answers them.
class ScriptedBackend final : public SearchBackend {
 public:
  Task<SearchOutcome> search(SearchRequest request) override {
    requests.push_back(std::move(request));
    pending.emplace_back();
    return pending.back().task();
  }
  Task<void> warmIndex(std::string editionKey) override {
    warmed.push_back(std::move(editionKey));
    if (warmError) return failedTask<void>(warmError);
    return readyTask();
  }
  bool isIndexReady(std::string_view) const override { return indexReady; }
  Task<void> prepareIndexCachesInBackground() override {
    ++cachePreparations;
    return readyTask();
  }
  bool takeRebuiltFromStaleCache(std::string_view) override { return std::exchange(staleRebuilt, false); }

  // Settles the search with that position (0 = the first asked for).
  void answer(std::size_t position, SearchOutcome outcome) { pending.at(position).resolve(std::move(outcome)); }
  void fail(std::size_t position, std::exception_ptr error) { pending.at(position).reject(std::move(error)); }

  std::vector<SearchRequest> requests;
  std::deque<Promise<SearchOutcome>> pending;
  std::vector<std::string> warmed;
  std::exception_ptr warmError;
  bool indexReady = true;
  bool staleRebuilt = false;
  int cachePreparations = 0;
};

// Hits named by verse key only, in the order given.
inline SearchOutcome outcomeOf(std::vector<std::int64_t> keys,
                               SearchExecutionPath path = SearchExecutionPath::text) {
  SearchOutcome outcome;
  for (std::int64_t key : keys) {
    SearchHit hit;
    hit.internalKey = key;
    hit.sortKey = key;
    hit.book = key / 1000000;
    hit.chapter = key / 1000 % 1000;
    hit.verseStart = hit.verseEnd = key % 1000;
    outcome.hits.push_back(hit);
  }
  outcome.path = path;
  return outcome;
}

// A data folder with editions and a preferences file, and the overrides
// that a container of the search cells needs.
class SearchWorld {
 public:
  SearchWorld() { store_ = JsonPrefsStore::open(folder.path("conf/settings.json")); }

  void addEdition(const std::string& file, const std::string& document) { folder.write("bibles/" + file, document); }
  BibleCatalog catalog() const { return BibleCatalog::loadFromBiblesDirectoryNow(folder.path("bibles")); }
  PrefsStore& prefs() { return *store_; }

  // The catalog of the folder, loaded now, unless another value is given;
  // no stored reference profiles. Without a locale the interface's language
  // follows "ui.locale" in the preferences, as the program's does.
  std::vector<Override> overrides(std::optional<AppLocale> locale = AppLocale::en,
                                  std::optional<AsyncValue<BibleCatalog>> catalogValue = std::nullopt) {
    std::vector<Override> list;
    list.push_back(overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(folder.path(""))));
    list.push_back(overrideWith(prefsStoreProvider, std::shared_ptr<PrefsStore>(store_)));
    if (locale) list.push_back(overrideWith(effectiveUiLocaleProvider, *locale));
    list.push_back(overrideWith(bibleCatalogProvider,
                                catalogValue.value_or(AsyncValue<BibleCatalog>::withData(catalog()))));
    list.push_back(overrideWith(persistedReferenceProfilesProvider, std::vector<ReferenceProfile>{}));
    return list;
  }

  TempFolder folder;

 private:
  std::shared_ptr<JsonPrefsStore> store_;
};

}  // namespace lumenar::testing
