#pragma once

// A search tab's results area in a test window: the factory editions (KJV and
// WEB) in a fresh data folder, a state container over them with the real
// in-memory search backend (its index jobs run at once on the test's
// thread), a search tab session, and a query field above the results view
// inside a layer stack, as the tab lays them out.

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>

#include "core/base/manual_event_loop.h"
#include "core/bible_catalog/bible_catalog.h"
#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "core/search/background_worker.h"
#include "core/search/lumenar_service.h"
#include "core/search/search_backend.h"
#include "core/state/container.h"
#include "core/widgets/layer_stack.h"
#include "features/copy_profiles/providers/reference_profiles_provider.h"
#include "features/modules/providers/modules_provider.h"
#include "features/modules/repositories/module_catalog_client.h"
#include "features/search/providers/search_providers.h"
#include "features/search/providers/search_tab_session.h"
#include "features/search/widgets/search_results_view.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "faults/inline_worker.h"
#include "support/temp_folder.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar::testing {

class SearchResultsWidgetTest : public ::testing::Test {
 protected:
  // A module catalog that cannot be fetched, as when offline.
  class Offline final : public ModuleCatalogClient {
   public:
    Task<ModuleCatalogIndex> fetchIndex() override {
      return failedTask<ModuleCatalogIndex>(std::make_exception_ptr(ModuleCatalogClientException("offline")));
    }
  };

  void SetUp() override {
    LUMENAR_REQUIRE_GTK();
    const std::filesystem::path factory = std::filesystem::path(LUMENAR_SOURCE_DIR) / "assets/content";
    std::filesystem::copy(factory, folder_.path(""), std::filesystem::copy_options::recursive);
    catalog_ = BibleCatalog::loadFromBiblesDirectoryNow(folder_.path("bibles"));
  }

  // Another edition in the data folder: the factory KJV's text under its
  // own key, abbreviation and name, with more header lines (usage
  // conditions, say). The catalog is read again.
  void addKjvCopy(const std::string& id, const std::string& abbr, const std::string& name,
                  const std::string& extraHeader = "") {
    std::ifstream in(folder_.path("bibles/bible.en.kjv.ormax"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto replaceLine = [&text](const std::string& from, const std::string& to) {
      const std::size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    };
    replaceLine("  id: \"en.kjv\"\n", "  id: \"" + id + "\"\n");
    replaceLine("  abbr: \"KJV\"\n", "  abbr: \"" + abbr + "\"\n");
    replaceLine("  name: \"King James Version\"\n", "  name: \"" + name + "\"\n" + extraHeader);
    std::ofstream(folder_.path("bibles/bible." + id + ".ormax"), std::ios::binary) << text;
    catalog_ = BibleCatalog::loadFromBiblesDirectoryNow(folder_.path("bibles"));
  }

  // The edition key of the factory edition with that abbreviation.
  std::string keyOf(const std::string& abbr) const {
    for (const auto& [key, bible] : catalog_.biblesByKey()) {
      if (bible->meta().abbr == abbr) return key;
    }
    ADD_FAILURE() << "no edition " << abbr;
    return abbr;
  }
  void TearDown() override {
    window_.reset();
    session_.reset();
    container_.reset();
  }

  // The tab (id 1, the workspace's first tab) in a window of that size.
  // With a live catalog, the catalog cell reads the data folder as the
  // program's does and reloads after a module is removed (the module
  // manager has no catalog to fetch); the searches still run over the
  // editions there were at the start.
  void open(int width = 1280, int height = 720, int tabId = 1, bool liveCatalog = false) {
    std::shared_ptr<PrefsStore> store = JsonPrefsStore::open(folder_.path("conf/settings.json"));
    auto service = std::make_shared<LumenarService>(folder_.path("cache/search-index"), worker_);
    std::shared_ptr<SearchBackend> backend =
        std::make_shared<InMemorySearchBackend>(catalog_, service, std::vector<ReferenceProfile>{});
    std::vector<Override> overrides{
        overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(folder_.path(""))),
        overrideWith(prefsStoreProvider, store),
        overrideWith(effectiveUiLocaleProvider, AppLocale::en),
        overrideWith(persistedReferenceProfilesProvider, std::vector<ReferenceProfile>{}),
        overrideWith(searchBackendProvider, backend),
    };
    if (liveCatalog) {
      overrides.push_back(
          overrideWith(moduleCatalogClientProvider, std::shared_ptr<ModuleCatalogClient>(std::make_shared<Offline>())));
      overrides.push_back(overrideWith(moduleDebugLogProvider, ModuleDebugLog([](const std::string&) {})));
    } else {
      overrides.push_back(overrideWith(bibleCatalogProvider, AsyncValue<BibleCatalog>::withData(catalog_)));
    }
    container_ = std::make_unique<Container>(loop_, std::move(overrides));
    if (liveCatalog) {
      ASSERT_TRUE(pumpUntil([this] { return container_->read(bibleCatalogProvider).hasValue(); }, turn()));
      ASSERT_TRUE(pumpUntil([this] { return container_->read(moduleManagerProvider).hasValue(); }, turn()));
    }
    SearchTabEffects effects;
    effects.stateChanged = [this] {
      if (view_ != nullptr) view_->refresh();
    };
    session_ = SearchTabSession::create(*container_, tabId, effects);
    base_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    query_ = Gtk::make_managed<Gtk::Entry>();
    query_->set_name("search-query");
    view_ = Gtk::make_managed<SearchResultsView>(*container_, *session_);
    base_->pack_start(*query_, Gtk::PACK_SHRINK);
    base_->pack_start(*view_, Gtk::PACK_EXPAND_WIDGET);
    window_ = std::make_unique<TestWindow>(*Gtk::make_managed<LayerStack>(*base_), width, height);
    window_->show(turn());
    view_->attachQueryField(*query_);
    window_->activate();
    session_->selectEdition(keyOf("KJV"));
    // Whole words, as the counts of the searches ("loved" 89, "the"
    // 24,091) take them.
    TextSearchOptions options = session_->state().textOptions;
    options.affix = SearchAffix::full;
    session_->textOptionsChanged(options);
    settle();
  }

  // Runs the query as Enter in the query field does, to its end.
  void search(const std::u16string& query) {
    session_->queryEdited(query);
    session_->runSearch(SearchRunFlags{true, false}).detach();
    ASSERT_TRUE(pumpUntil([this] { return !session_->state().isSearching; }, turn()));
    settle();
  }

  std::function<void()> turn() {
    return [this] { loop_.drain(); };
  }
  // Two frames: what the first layout changes (the header's cells sized
  // to the rows' width) is laid out and drawn by the second.
  void settle() {
    pumpPending(turn());
    for (int frame = 0; frame < 2 && window_; ++frame) {
      window_->nextFrame(turn());
      pumpPending(turn());
    }
  }

  SearchResultsPanel& panel() { return view_->panel(); }
  Gtk::DrawingArea& rows() { return panel().list().rowsArea(); }
  const SearchTabState& state() const { return session_->state(); }

  TempFolder folder_;
  ManualEventLoop loop_;
  std::shared_ptr<faults::InlineWorker> worker_ = std::make_shared<faults::InlineWorker>(loop_);
  BibleCatalog catalog_;
  std::unique_ptr<Container> container_;
  std::shared_ptr<SearchTabSession> session_;
  Gtk::Box* base_ = nullptr;
  Gtk::Entry* query_ = nullptr;
  SearchResultsView* view_ = nullptr;
  std::unique_ptr<TestWindow> window_;
};

}  // namespace lumenar::testing
