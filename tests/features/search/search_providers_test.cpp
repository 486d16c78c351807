/*
 * Checks how the search cells derive their values: the edition a tab searches, the backend, the
 * index warm-up, the cache read ahead and the filling of the other caches. A test builds a world
 * of editions, turns it into overrides for a container, then reads cells or replaces their inputs.
 * Index work advances when the test drains the manual loop, so the state between a change and the
 * next drain can be seen too. The loop and the world are declared before the container, which is
 * destroyed first. Containers built over one world share its folder, and so its index cache.
 */
#include "features/search/providers/search_providers.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/workspace/workspace_tabs_provider.h"
#include "features/settings/providers/workspace_settings_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "features/settings/repositories/prefs_keys.h"
#include "faults/inline_worker.h"
#include "search_fixture.h"

namespace lumenar {
namespace {

using testing::editionDocument;
using testing::ScriptedBackend;
using testing::SearchWorld;

// world_ lasts for one test, so editions pile up over its calls to effective, while the container
// is new in each call.
class SearchEditionRule : public ::testing::Test {
 protected:
  std::optional<std::string> effective(AppLocale locale, const std::string& savedDefault,
                                       std::optional<std::string> choice = std::nullopt, int tab = 1) {
    ManualEventLoop loop;
    Container container(loop, world_.overrides(locale));
    // The default is written on each call, so one left by an earlier call cannot decide the
    // result. The choice is set only if given: without it the tab's cell keeps its initial state.
    container.notifier(searchDefaultEditionAbbrProvider).setAbbr(savedDefault);
    if (choice) container.set(searchUiEditionAbbrProvider(tab), choice);
    return container.read(searchEffectiveEditionAbbrProvider(tab));
  }

  SearchWorld world_;
};

// The languages fr and pt point at the second and third editions, so a wrong fall through to the
// first edition would show as KJV.
TEST_F(SearchEditionRule, ChoiceThenSavedDefaultThenLanguageThenFirst) {
  world_.addEdition("bible.a.ormax", editionDocument("KJV", "en"));
  world_.addEdition("bible.b.ormax", editionDocument("LSG", "fr"));
  world_.addEdition("bible.c.ormax", editionDocument("ARC", "pt-BR"));
  EXPECT_EQ(effective(AppLocale::fr, "auto"), "LSG");
  EXPECT_EQ(effective(AppLocale::fr, "KJV"), "KJV") << "a loaded saved default";
  EXPECT_EQ(effective(AppLocale::fr, "NIV"), "LSG") << "a saved default that is not loaded is skipped";
  EXPECT_EQ(effective(AppLocale::fr, "KJV", "ARC"), "ARC") << "the tab's own choice wins";
  EXPECT_EQ(effective(AppLocale::fr, "auto", "NIV"), "LSG") << "a choice that is not loaded is skipped";
  EXPECT_EQ(effective(AppLocale::pt, "auto"), "ARC") << "pt matches pt-BR";
}

TEST_F(SearchEditionRule, NoEditionForAnEmptyOrUnloadedCatalog) {
  // No edition has been added yet, so a choice and a saved default that agree still name nothing
  // loaded.
  EXPECT_EQ(effective(AppLocale::en, "KJV", "KJV"), std::nullopt);

  world_.addEdition("bible.a.ormax", editionDocument("KJV", "english"));
  world_.addEdition("bible.b.ormax", editionDocument("LSG", "fr"));
  EXPECT_EQ(effective(AppLocale::en, "auto"), "KJV") << "english is no match for en: the first edition";

  ManualEventLoop loop;
  Container container(loop, world_.overrides());
  // The world holds two editions, but a catalog that is loading or has failed yields none, rather
  // than the saved default or an earlier result.
  container.setOverride(bibleCatalogProvider, AsyncValue<BibleCatalog>::loading());
  EXPECT_EQ(container.read(searchEffectiveEditionAbbrProvider(1)), std::nullopt);
  container.setOverride(bibleCatalogProvider,
                        AsyncValue<BibleCatalog>::withError(std::make_exception_ptr(std::runtime_error("x"))));
  EXPECT_EQ(container.read(searchEffectiveEditionAbbrProvider(1)), std::nullopt);
}

TEST_F(SearchEditionRule, TabsChooseApartAndTheSavedDefaultMovesOnlyTabsWithoutAChoice) {
  world_.addEdition("bible.a.ormax", editionDocument("KJV", "en"));
  world_.addEdition("bible.b.ormax", editionDocument("LSG", "fr"));
  ManualEventLoop loop;
  Container container(loop, world_.overrides());
  container.set(searchUiEditionAbbrProvider(1), std::string("LSG"));
  EXPECT_EQ(container.read(searchEffectiveEditionAbbrProvider(1)), "LSG");
  EXPECT_EQ(container.read(searchEffectiveEditionAbbrProvider(2)), "KJV");
  container.notifier(searchDefaultEditionAbbrProvider).setAbbr("LSG");
  EXPECT_EQ(container.read(searchEffectiveEditionAbbrProvider(2)), "LSG");
  // After the first change both tabs read LSG, which cannot tell a choice from the default. Moving
  // the default back to KJV shows that tab 1 stays.
  container.notifier(searchDefaultEditionAbbrProvider).setAbbr("KJV");
  EXPECT_EQ(container.read(searchEffectiveEditionAbbrProvider(1)), "LSG");
}

// One edition, and the real backend with index jobs run on the loop.
std::vector<Override> realBackendOverrides(SearchWorld& world, ManualEventLoop& loop) {
  world.addEdition("bible.kjv.ormax", editionDocument("KJV", "en", "1:1:1 In the beginning\n1:1:2 And the earth\n"));
  std::vector<Override> overrides = world.overrides();
  overrides.push_back(
      overrideWith(searchIndexWorkerProvider, std::shared_ptr<BackgroundWorker>(std::make_shared<faults::InlineWorker>(loop))));
  return overrides;
}

TEST(SearchBackendCell, ExistsOnlyOnceTheCatalogAndTheProfilesHaveLoaded) {
  SearchWorld world;
  ManualEventLoop loop;
  Container container(loop, realBackendOverrides(world, loop));
  const std::shared_ptr<SearchBackend> first = container.read(searchBackendProvider);
  ASSERT_NE(first, nullptr);

  container.setOverride(persistedReferenceProfilesProvider, AsyncValue<std::vector<ReferenceProfile>>::loading());
  EXPECT_EQ(container.read(searchBackendProvider), nullptr) << "while the profiles load";
  container.setOverride(persistedReferenceProfilesProvider, AsyncValue<std::vector<ReferenceProfile>>::withError(
                                                                std::make_exception_ptr(std::runtime_error("locked"))));
  EXPECT_EQ(container.read(searchBackendProvider), nullptr) << "after they failed";
  // An empty list is a loaded value, so a backend exists again. first is still held here, so the
  // old object cannot have been freed and its address reused, which makes the pointer comparison
  // meaningful.
  container.setOverride(persistedReferenceProfilesProvider, std::vector<ReferenceProfile>{});
  const std::shared_ptr<SearchBackend> second = container.read(searchBackendProvider);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first) << "a profile edit gives a new backend";

  container.setOverride(bibleCatalogProvider, AsyncValue<BibleCatalog>::loading());
  EXPECT_EQ(container.read(searchBackendProvider), nullptr) << "while the catalog loads";
}

TEST(SearchBackendCell, ANewBackendWarmsTheIndexAgainFromTheDiskCache) {
  SearchWorld world;
  ManualEventLoop loop;
  Container container(loop, realBackendOverrides(world, loop));
  std::vector<AsyncValue<bool>> seen;
  // The callback writes to seen by reference. The subscription is declared last, so it ends before
  // the container and the vector it uses.
  Subscription listening = container.listen(
      searchIndexReadyProvider("KJV"), [&](const AsyncValue<bool>& ready) { seen.push_back(ready); },
      ListenOptions::immediately());
  loop.drain();
  ASSERT_TRUE(container.read(searchIndexReadyProvider("KJV")).hasValue());
  EXPECT_TRUE(container.read(searchIndexReadyProvider("KJV")).value());
  EXPECT_TRUE(std::filesystem::exists(world.folder.path("cache/search-index/KJV.v8.json")));

  container.setOverride(persistedReferenceProfilesProvider, std::vector<ReferenceProfile>{});
  // Read before the drain, while the warm-up is still to run; after it the same object reports the
  // index as ready.
  const std::shared_ptr<SearchBackend> replaced = container.read(searchBackendProvider);
  EXPECT_FALSE(replaced->isIndexReady("KJV")) << "the new backend holds no index";
  loop.drain();
  EXPECT_TRUE(container.read(searchIndexReadyProvider("KJV")).value());
  EXPECT_TRUE(replaced->isIndexReady("KJV"));
}

TEST(SearchIndexPrefetchCell, ReadsTheCacheOfTheFirstSearchTabAheadOnlyWhenTheRunStartsWithOne) {
  SearchWorld world;
  ManualEventLoop loop;
  std::vector<Override> overrides = realBackendOverrides(world, loop);
  {
    // This container fills the cache file and is gone at the closing brace, so the ones below
    // start with no index in memory and depend on the file.
    Container container(loop, overrides);
    Subscription listening = container.listen(searchIndexReadyProvider("KJV"), [](const AsyncValue<bool>&) {},
                                              ListenOptions::immediately());
    loop.drain();
  }
  const std::string cache = world.folder.path("cache/search-index/KJV.v8.json");
  ASSERT_TRUE(std::filesystem::exists(cache));
  for (const WorkspaceTabKind kind : {WorkspaceTabKind::search, WorkspaceTabKind::reader}) {
    std::vector<Override> started = overrides;
    started.push_back(overrideWith(workspaceFirstTabKindProvider, kind));
    Container container(loop, std::move(started));
    // The loop is not drained before take, so the read ahead has to deliver without it.
    const std::optional<ParsedIndexCache> read = container.read(searchIndexPrefetchProvider)->take(cache);
    EXPECT_EQ(read.has_value(), kind == WorkspaceTabKind::search) << static_cast<int>(kind);
  }
}

// The program reads the first tab's cache ahead before its window exists,
// from the settings file as it stands; the cell takes that read only when it
// comes to the same choice, and the first computation gives it up otherwise.
TEST(SearchIndexPrefetchCell, TakesTheReadAheadOfTheStartOnlyWhenItChoseTheSame) {
  // savedDefaultAhead and startupKindAhead go into the settings file read before the container
  // exists. started tells whether that begins a read, taken whether the cell then hands out the
  // very same object.
  struct Case {
    const char* name;
    const char* savedDefaultAhead;
    const char* startupKindAhead;
    bool started;
    bool taken;
  };
  const Case cases[] = {
      {"the same choice", nullptr, "search", true, true},
      {"another saved default", "WEB", "search", true, false},
      {"the first tab is a reader", nullptr, "reader", false, false},
  };
  for (const Case& c : cases) {
    SearchWorld world;
    ManualEventLoop loop;
    std::vector<Override> overrides = realBackendOverrides(world, loop);
    // The language is en on both sides, so in the second case the saved default alone makes the
    // choices differ.
    world.prefs().setString(kPrefsUiLocale.key, "en");
    {
      Container container(loop, overrides);
      Subscription listening = container.listen(searchIndexReadyProvider("KJV"), [](const AsyncValue<bool>&) {},
                                                ListenOptions::immediately());
      loop.drain();
    }
    const std::string cache = world.folder.path("cache/search-index/KJV.v8.json");
    ASSERT_TRUE(std::filesystem::exists(cache)) << c.name;

    std::string settings = std::string("{\"ui.locale\": \"en\", \"workspace.defaultTabKind\": \"") + c.startupKindAhead + "\"";
    if (c.savedDefaultAhead) settings += std::string(", \"search.defaultEditionAbbr\": \"") + c.savedDefaultAhead + "\"";
    // A settings file of its own lets the early read see other values than the world's
    // preferences. It must be written before peek, whose result is dereferenced at once.
    world.folder.write("ahead/settings.json", settings + "}");
    const std::optional<SearchIndexReadAhead> read = readSearchIndexAhead(
        LumenarDataPath::fromRoot(world.folder.path("")), *JsonPrefsStore::peek(world.folder.path("ahead/settings.json")));
    const std::shared_ptr<IndexCachePrefetch> ahead = read ? read->prefetch : nullptr;
    EXPECT_EQ(ahead != nullptr, c.started) << c.name;
    // Waiting here makes the read complete before the cell decides. In the second case take then
    // finds nothing because the result was given up, not because it was late.
    if (ahead) ahead->waitUntilRead();

    overrides.push_back(overrideWith(workspaceFirstTabKindProvider, WorkspaceTabKind::search));
    Container container(loop, std::move(overrides));
    const std::shared_ptr<IndexCachePrefetch> prefetch = container.read(searchIndexPrefetchProvider);
    // For the reader case ahead is null while the cell still returns a prefetch of its own, so the
    // two differ and taken is false.
    EXPECT_EQ(prefetch == ahead, c.taken) << c.name;
    if (ahead && !c.taken) {
      EXPECT_FALSE(ahead->take(cache).has_value()) << c.name << ": given up";
    }
    EXPECT_TRUE(prefetch->take(cache).has_value()) << c.name << ": the cell reads the file one way or the other";
  }
}

TEST(SearchIndexReadyCell, FalseWithoutABackendAndTheWarmUpErrorOtherwise) {
  SearchWorld world;
  world.addEdition("bible.kjv.ormax", editionDocument("KJV", "en"));
  ManualEventLoop loop;
  auto backend = std::make_shared<ScriptedBackend>();
  // The scripted backend fails its warm-up with this exception, and the cell must carry its text
  // through as an error, not turn it into false.
  backend->warmError = std::make_exception_ptr(std::runtime_error("no room"));
  std::vector<Override> overrides = world.overrides();
  overrides.push_back(overrideWith(searchBackendProvider, std::shared_ptr<SearchBackend>(backend)));
  Container container(loop, std::move(overrides));
  Subscription listening = container.listen(searchIndexReadyProvider("KJV"), [](const AsyncValue<bool>&) {},
                                            ListenOptions::immediately());
  loop.drain();
  const AsyncValue<bool> failed = container.read(searchIndexReadyProvider("KJV"));
  EXPECT_TRUE(failed.hasError());
  EXPECT_EQ(failed.errorText(), describeError(backend->warmError));

  container.setOverride(searchBackendProvider, std::shared_ptr<SearchBackend>());
  loop.drain();
  const AsyncValue<bool> none = container.read(searchIndexReadyProvider("KJV"));
  ASSERT_TRUE(none.hasValue());
  EXPECT_FALSE(none.value());
}

TEST(SearchIdleCachePrep, FillsTheOtherCachesEachTimeTheTabsEditionIsReady) {
  SearchWorld world;
  world.addEdition("bible.kjv.ormax", editionDocument("KJV", "en"));
  ManualEventLoop loop;
  auto backend = std::make_shared<ScriptedBackend>();
  backend->indexReady = false;
  std::vector<Override> overrides = world.overrides();
  overrides.push_back(overrideWith(searchBackendProvider, std::shared_ptr<SearchBackend>(backend)));
  Container container(loop, std::move(overrides));
  Subscription keep = container.listen(searchIdleCachePrepProvider(1), [](const SearchIdleCachePrep&) {},
                                       ListenOptions::immediately());
  loop.drain();
  // KJV is the one edition, so it is what tab 1 searches; it was asked to warm, but the result was
  // not ready.
  EXPECT_EQ(backend->warmed, (std::vector<std::string>{"KJV"}));
  EXPECT_EQ(backend->cachePreparations, 0) << "not while the edition is not ready";

  backend->indexReady = true;
  // Setting a field of the scripted backend notifies nobody, so the cell would keep its earlier
  // result until invalidated.
  container.invalidate(searchIndexReadyProvider("KJV"));
  loop.drain();
  EXPECT_EQ(backend->cachePreparations, 1);
}

}  // namespace
}  // namespace lumenar
