/*
 * Reads test settings from the environment once, at construction, and applies them in two steps.
 * addOverrides replaces providers before the application runs on its container, and start then
 * acts on the shown application: it schedules the data move, opens the search page and installs
 * the timing marks. The marks rest on a process-wide hook on the "map" signal and on container
 * listeners, which write one line to standard error per moment reached.
 */
#include "test_hooks.h"

#include <glibmm/main.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/base/error.h"
#include "core/modules/https/https_client_provider.h"
#include "core/widgets/frame_callbacks.h"
#include "core/widgets/virtual_list.h"
#include "features/app_update/providers/app_update_providers.h"
#include "features/app_update/repositories/latest_release_client.h"
#include "features/modules/providers/modules_provider.h"
#include "features/search/providers/search_providers.h"
#include "features/search/screens/search_tab_view.h"
#include "features/settings/providers/data_folder_chooser_provider.h"
#include "features/settings/providers/data_folder_relocation_provider.h"

namespace lumenar {

namespace {

// The variable's value when it is set and not empty; cleared with `once`.
std::optional<std::string> variable(const char* name, bool once = false) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as not set.
  if (!value || !*value) return std::nullopt;
  // Copied before the variable is cleared, because the pointer from getenv refers to the
  // environment itself.
  std::string text(value);
  if (once) ::unsetenv(name);
  return text;
}

// The first widget at or under `widget`, internal children included, whose
// C++ object is a T; only widgets that have one are looked at.
template <typename T>
T* firstWidgetOf(GtkWidget* widget) {
  // Looks up an existing C++ wrapper without creating one. A plain GTK widget gives null, the cast
  // stays null, and the search goes on to its children.
  if (auto* found = dynamic_cast<T*>(Glib::ObjectBase::_get_current_wrapper(G_OBJECT(widget)))) return found;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  struct Walk {
    T* found = nullptr;
  } walk;
  // gtk_container_forall cannot be stopped early, so the callback skips the remaining children
  // once something is found.
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer data) {
        auto* w = static_cast<Walk*>(data);
        if (!w->found) w->found = firstWidgetOf<T>(child);
      },
      &walk);
  return walk.found;
}

// Calls fn with each mapped search tab at or under `widget`.
template <typename F>
void forEachShownSearchTab(GtkWidget* widget, const F& fn) {
  // An unmapped widget is skipped together with everything under it, so tabs on a hidden page are
  // left for the map hook.
  if (!gtk_widget_get_mapped(widget)) return;
  if (auto* tab = dynamic_cast<SearchTabView*>(Glib::ObjectBase::_get_current_wrapper(G_OBJECT(widget)))) fn(*tab);
  if (!GTK_IS_CONTAINER(widget)) return;
  // A C callback cannot capture, so fn travels through the data pointer; the const_cast only
  // satisfies its type, and the callback casts back to const.
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer data) { forEachShownSearchTab(child, *static_cast<const F*>(data)); },
      const_cast<F*>(&fn));
}

}  // namespace

// The two variables read with true are removed from the environment even if their value is not
// used, so a screen other than "search" is cleared too. An unset variable compares unequal to
// "search".
TestHooks::TestHooks()
    : downloadServer_(variable("LUMENAR_TEST_DOWNLOAD_SERVER")),
      downloadCa_(variable("LUMENAR_TEST_DOWNLOAD_CA")),
      dataFolderChoice_(variable("LUMENAR_TEST_DATA_FOLDER_CHOICE")),
      moveDataTo_(variable("LUMENAR_TEST_MOVE_DATA_TO", true)),
      openSearchPage_(variable("LUMENAR_TEST_OPEN_SCREEN", true) == "search") {
  // Only presence counts here: a value of "0" turns the marks on as well.
  searchMarks_ = variable("LUMENAR_TEST_SEARCH_MARKS").has_value();
}

TestHooks::~TestHooks() {
  // The hook holds a raw this and is not tied to any widget, so it has to be removed by hand. An
  // id of 0 means it was never installed.
  if (mapHook_ != 0) g_signal_remove_emission_hook(mapSignal_, mapHook_);
}

void TestHooks::addOverrides(EventLoop& loop, std::vector<Override>& overrides) const {
  if (dataFolderChoice_) {
    overrides.push_back(overrideWith(dataFolderChooserProvider, std::shared_ptr<DataFolderChooser>(
                                                                    std::make_shared<FixedDataFolderChooser>(
                                                                        *dataFolderChoice_))));
  }
  // The server and its authority work only as a pair; with one of them missing, the network
  // providers stay as they are. The folder choice above does not depend on them.
  if (!downloadServer_ || !downloadCa_) return;
  const std::string& base = *downloadServer_;
  // One client serves the catalog, the release check and the provider itself, so they all verify
  // against the given authority. Paths are appended to base as they stand, beginning with a slash,
  // so base is given without a trailing one.
  auto http = std::make_shared<CurlHttpsClient>(loop, HttpsClientOptions{*downloadCa_});
  overrides.push_back(overrideWith(httpsClientProvider, std::shared_ptr<HttpsClient>(http)));
  overrides.push_back(overrideWith(moduleCatalogClientProvider,
                                   std::shared_ptr<ModuleCatalogClient>(std::make_shared<HttpModuleCatalogClient>(
                                       loop, http, base + "/modules/index.json"))));
  overrides.push_back(overrideWith(moduleInstallSettingsProvider, ModuleInstallSettings{base + "/modules/", {}}));
  overrides.push_back(overrideWith(updateCheckServiceProvider, std::make_shared<UpdateCheckService>(
                                                                   std::make_shared<HttpLatestReleaseClient>(
                                                                       http, base + "/latest.json"))));
}

void TestHooks::start(Application application) {
  moveDataFolder(application.container);
  openSearchPage(application.router);
  if (searchMarks_) markSearchTabs(application.container, application.window);
}

void TestHooks::moveDataFolder(Container& container) {
  if (!moveDataTo_) return;
  const std::string folder = *moveDataTo_;
  // As a person would, once the window has been up for a moment (its icon
  // and first writes done).
  lifetime_.hold(Glib::signal_timeout().connect([this, &container, folder] {
    auto& relocation = container.notifier(dataFolderRelocationProvider);
    relocation.applyCustom(folder, true).onSettled(lifetime_.guarded([&container](TaskResult<DataFolderApplyResult> result) {
      // A move can fail as a task or finish with ok false. The error is tested first, so get() is
      // reached only when there is a result.
      if (result.hasError() || !result.get().ok) {
        std::fprintf(stderr, "lumenar: the data folder could not be moved\n");
        return;
      }
      // This callback captures nothing, so it depends on neither this object nor the container
      // while the program is being replaced.
      container.notifier(dataFolderRelocationProvider).relaunchLumenar().onSettled([](TaskResult<void> relaunched) {
        if (relaunched.hasError()) {
          std::fprintf(stderr, "lumenar: the program could not start again: %s\n",
                       describeError(relaunched.error()).c_str());
        }
      });
    }));
    // Returning false ends the timer after its first run; true would repeat the move.
    return false;
  }, 1500));
}

void TestHooks::openSearchPage(AppRouter& router) {
  // At once: the start-up benchmark times the page.
  if (openSearchPage_) router.go("/search");
}

void TestHooks::markSearchTabs(Container& container, Gtk::Widget& inWindow) {
  // Each search tab is marked from the moment it is first shown: the tabs
  // shown already, and those mapped later.
  marksContainer_ = &container;
  // Needs marksContainer_ to be set already, since markSearchTab dereferences it.
  forEachShownSearchTab(inWindow.gobj(), [this](SearchTabView& tab) { markSearchTab(tab); });
  mapSignal_ = g_signal_lookup("map", GTK_TYPE_WIDGET);
  // An emission hook sees the signal from every widget in the process, so no tab has to be known
  // in advance and the callback picks out the tabs by type.
  mapHook_ = g_signal_add_emission_hook(
      mapSignal_, 0,
      [](GSignalInvocationHint*, guint, const GValue* values, gpointer data) -> gboolean {
        // The first signal value is the widget that emitted it.
        GObject* widget = G_OBJECT(g_value_get_object(&values[0]));
        if (auto* tab = dynamic_cast<SearchTabView*>(Glib::ObjectBase::_get_current_wrapper(widget))) {
          static_cast<TestHooks*>(data)->markSearchTab(*tab);
        }
        // TRUE keeps the hook installed; FALSE would remove it after the first widget mapped.
        return TRUE;
      },
      this, nullptr);
}

void TestHooks::markSearchTab(SearchTabView& tab) {
  const int id = tab.tabId();
  // A tab is mapped again each time it comes back into view, so the id decides whether it has been
  // marked before.
  if (searchTabMarks_.contains(id)) return;
  // The listeners below keep a reference to this entry. It stays in the map and at the same
  // address while other tabs are added.
  auto& marks = *searchTabMarks_.emplace(id, std::make_unique<SearchTabMarks>()).first->second;
  const std::string tabName = "search-tab " + std::to_string(id);
  Container& container = *marksContainer_;
  lifetime_.hold(afterFramePainted(tab, [tabName] { writeMark(tabName + " first-frame"); }));

  // The edition's index, as soon as the tab's edition can be searched.
  marks.editionListener = container.listen(
      searchEffectiveEditionAbbrProvider(id),
      [&marks, &container, tabName](const std::optional<std::string>& edition) {
        // If the edition changes from A to B before A is ready, the new subscription replaces the
        // one for A, and only B can be marked. Once an index has been marked, later changes are
        // ignored.
        if (marks.indexReady || !edition || marks.edition == edition) return;
        marks.edition = edition;
        marks.readyListener = container.listen(
            searchIndexReadyProvider(*edition),
            [&marks, tabName, key = *edition](const AsyncValue<bool>& ready) {
              // A value kept while a reload is running does not count as ready, and value() is
              // read only after hasValue().
              if (marks.indexReady || !ready.hasValue() || ready.isLoading() || !ready.value()) return;
              marks.indexReady = true;
              writeMark(tabName + " index-ready " + key);
            },
            ListenOptions::immediately());
      },
      ListenOptions::immediately());

  // The first frame that draws result rows, marked as it ends.
  if (auto* list = firstWidgetOf<VirtualList>(tab.resultsPane().widget().gobj())) {
    const std::string resultsName = "search-results " + std::to_string(id);
    lifetime_.connect(
        list->rowsArea().signal_draw(),
        [this, &marks, list, resultsName](const Cairo::RefPtr<Cairo::Context>&) {
          // Draws before any row is laid out are passed over. The flag is set during the draw, not
          // at the end of the frame, so a second draw cannot schedule another mark. Returning
          // false lets the normal drawing go on.
          if (marks.rowsPainted || list->laidOutRows().empty()) return false;
          marks.rowsPainted = true;
          // The count is taken during this draw, so a later change of the results does not alter
          // the line. It is the list's full row count, not the number of rows laid out.
          lifetime_.hold(afterThisFramePainted(list->rowsArea(), [resultsName, hits = list->rowCount()] {
            writeMark(resultsName + " rows-painted hits=" + std::to_string(hits));
          }));
          return false;
        },
        false);
  }
}

void TestHooks::writeMark(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  // Flushed at once, so that whoever reads the stream can time the line as it arrives.
  std::fflush(stderr);
}

}  // namespace lumenar
