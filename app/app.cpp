#include "app.h"

#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <sigc++/adaptors/track_obj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/bible_catalog/bible_catalog_read_ahead.h"
#include "core/bible_catalog/edition_choice.h"
#include "core/paths/lumenar_data_paths.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/colour_wash.h"
#include "core/widgets/icon_loader_warm_up.h"
#include "core/widgets/managed_widget.h"
#include "core/widgets/kit_tooltips.h"
#include "features/app_shell/providers/platform_clients_provider.h"
#include "features/app_shell/providers/window_frame_persistence.h"
#include "features/app_shell/screens/desktop_workspace_screen.h"
#include "features/app_shell/screens/startup_failure_screens.h"
#include "features/app_shell/widgets/app_icon_hue_binder.h"
#include "features/app_shell/widgets/app_shell_stylesheet.h"
#include "features/app_shell/widgets/desktop_window_persistence.h"
#include "features/copy_profiles/screens/copy_profiles_page.h"
#include "features/search/providers/search_providers.h"
#include "features/search/screens/search_screen.h"
#include "features/search/screens/search_tab_report.h"
#include "features/search/screens/search_tab_view.h"
#include "features/search/widgets/search_results_view.h"
#include "features/settings/providers/data_folder_chooser_provider.h"
#include "core/modules/https/https_client_provider.h"
#include "features/app_update/providers/app_update_providers.h"
#include "features/app_update/repositories/latest_release_client.h"
#include "features/app_update/screens/about_dialog.h"
#include "features/app_update/widgets/app_update_startup_listener.h"
#include "features/modules/providers/modules_provider.h"
#include "features/modules/screens/modules_screen.h"
#include "features/reader/providers/reader_providers.h"
#include "features/reader/screens/reader_screen.h"
#include "features/reader/screens/reader_tab_view.h"
#include "features/reader/widgets/edition_info_dialog.h"
#include "features/settings/providers/data_folder_relocation_provider.h"
#include "features/settings/providers/data_root_info_providers.h"
#include "core/paths/app_assets_folder_provider.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/providers/theme_preference_provider.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/providers/workspace_settings_provider.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/settings/repositories/data_path_pointer.h"
#include "features/settings/repositories/desktop_data_root.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "features/settings/screens/settings_dialog_opener.h"
#include "features/tracker/screens/tracker_placeholder_screen.h"
#include "features/tracker/screens/tracker_tab_view.h"
#include "features/typographic_profiles/screens/typographic_profiles_page.h"
#include "platform/toolkit_language.h"

namespace lumenar {

namespace {

Brightness brightnessFor(ThemeAppearance appearance, Brightness platform) {
  switch (appearance) {
    case ThemeAppearance::light:
      return Brightness::light;
    case ThemeAppearance::dark:
      return Brightness::dark;
    case ThemeAppearance::system:
      break;
  }
  return platform;
}

// The settings pages that other features serve; each takes its place here
// when it is built in.
SettingsPages appSettingsPages() {
  SettingsPages pages;
  pages[SettingsDestination::typographicProfiles] = [](Container& container, DesktopManagementSessionState&) {
    return makeTypographicProfilesPage(container);
  };
  pages[SettingsDestination::copyProfiles] = [](Container& container, DesktopManagementSessionState&) {
    return makeCopyProfilesPage(container);
  };
  pages[SettingsDestination::modules] = [](Container& container, DesktopManagementSessionState&) -> Gtk::Widget* {
    return Gtk::make_managed<ModulesScreen>(container, true);
  };
  return pages;
}

WorkspaceScreens appWorkspaceScreens();

// What an edition selector's "Manage Bibles" opens: the settings dialog on
// its modules page.
std::function<void(Gtk::Widget&)> modulesPageOpener(Container& container) {
  return [&container](Gtk::Widget& anchor) {
    appWorkspaceScreens().openSettings(anchor, container, SettingsDestination::modules);
  };
}

// The screens that the workspace opens for other features; each feature's
// screen takes its place here when it is built in.
WorkspaceScreens appWorkspaceScreens() {
  WorkspaceScreens screens;
  screens.tabBodies[WorkspaceTabKind::search] = [](Container& container, int tabId) -> Gtk::Widget* {
    auto* tab =
        Gtk::make_managed<SearchTabView>(container, tabId, makeSearchResultsViewPane, modulesPageOpener(container));
    reportSearchTabWhenAsked(*tab, container);
    return tab;
  };
  screens.tabBodies[WorkspaceTabKind::tracker] = [](Container& container, int tabId) -> Gtk::Widget* {
    return Gtk::make_managed<TrackerTabView>(container, tabId);
  };
  screens.openSettings = [](Gtk::Widget& anchor, Container& container, SettingsDestination destination) {
    openSettingsDialog(anchor, container, appSettingsPages(), destination);
  };
  screens.tabBodies[WorkspaceTabKind::reader] = [](Container& container, int tabId) -> Gtk::Widget* {
    return Gtk::make_managed<ReaderTabView>(container, tabId, modulesPageOpener(container));
  };
  screens.openAbout = [](Gtk::Widget& anchor, Container& container) { AboutDialog::show(anchor, container); };
  screens.showBibleInfo = [](Gtk::Widget& anchor, Container& container, const BibleMeta& edition) {
    BibleEditionInfoDialog::show(anchor, container, edition);
  };
  screens.tabEdition = [](Container& container, WorkspaceTabKind kind, int tabId) -> std::optional<std::string> {
    if (kind == WorkspaceTabKind::search) return container.read(searchEffectiveEditionAbbrProvider(tabId));
    if (kind == WorkspaceTabKind::reader) return container.read(readerEffectiveEditionAbbrProvider(tabId));
    return std::nullopt;
  };
  return screens;
}

// The GUI tests pick a data folder without the desktop's folder chooser.
void overrideDataFolderChooserForTests(std::vector<Override>& overrides) {
  const char* folder = std::getenv("LUMENAR_TEST_DATA_FOLDER_CHOICE");
  if (!folder || !*folder) return;
  overrides.push_back(overrideWith(dataFolderChooserProvider, std::shared_ptr<DataFolderChooser>(
                                                                  std::make_shared<FixedDataFolderChooser>(folder))));
}

// Which settings page the GUI tests open at start, by the page's name.
std::optional<SettingsDestination> settingsDestinationNamed(std::string_view name) {
  if (name == "general") return SettingsDestination::general;
  if (name == "theme") return SettingsDestination::theme;
  if (name == "typographicProfiles") return SettingsDestination::typographicProfiles;
  if (name == "copyProfiles") return SettingsDestination::copyProfiles;
  if (name == "modules") return SettingsDestination::modules;
  return std::nullopt;
}

std::vector<AppRouter::Route> appRoutes(Container& container) {
  return {
      {"/",
       [&container] {
         // The update check's start-up steps run once, around the whole
         // workspace.
         return Gtk::make_managed<AppUpdateStartupListener>(
             container, *Gtk::make_managed<DesktopWorkspaceScreen>(container, appWorkspaceScreens()));
       }},
      {"/search",
       [&container] { return Gtk::make_managed<SearchScreen>(container, modulesPageOpener(container)); }},
      {"/reader",
       [&container] {
         return Gtk::make_managed<ReaderScreen>(container, modulesPageOpener(container));
       }},
      {"/tracker", [&container] { return Gtk::make_managed<TrackerPlaceholderScreen>(container); }},
  };
}

// The GUI tests' download server: a local HTTPS server and the certificate
// authority that signed it, for the module catalog, the module files and the
// release manifest. Certificates are verified as always, against that
// authority.
void addDownloadServerTestOverrides(EventLoop& loop, std::vector<Override>& overrides) {
  const char* server = std::getenv("LUMENAR_TEST_DOWNLOAD_SERVER");
  const char* ca = std::getenv("LUMENAR_TEST_DOWNLOAD_CA");
  if (!server || !*server || !ca || !*ca) return;
  const std::string base(server);
  const std::string caFile(ca);
  auto http = std::make_shared<CurlHttpsClient>(loop, HttpsClientOptions{caFile});
  overrides.push_back(overrideWith(httpsClientProvider, std::shared_ptr<HttpsClient>(http)));
  overrides.push_back(overrideWith(moduleCatalogClientProvider,
                                   std::shared_ptr<ModuleCatalogClient>(std::make_shared<HttpModuleCatalogClient>(
                                       loop, http, base + "/modules/index.json"))));
  overrides.push_back(overrideWith(moduleInstallSettingsProvider, ModuleInstallSettings{base + "/modules/", {}}));
  overrides.push_back(overrideWith(updateCheckServiceProvider, std::make_shared<UpdateCheckService>(
                                                                   std::make_shared<HttpLatestReleaseClient>(
                                                                       http, base + "/latest.json"))));
}

}  // namespace

LumenarApp::LumenarApp(lumenar::Container& container)
    : LayerStack(*Gtk::make_managed<AppRouter>(appRoutes(container))),
      container_(container),
      router_(static_cast<AppRouter&>(base())) {
  installAppShellStylesheet();
  applyTheme();
  lifetime_.connect(brightness_.signalChanged(), [this](Brightness) { applyTheme(); });
  lifetime_.hold(container_.listen(themePreferenceProvider, [this](const ThemeSpec&) { applyTheme(); }));
  // The toolkit's own texts speak the interface language too.
  applyToolkitLanguage(AppLocalizations(container_.read(effectiveUiLocaleProvider)).localeName());
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [](AppLocale locale) {
    applyToolkitLanguage(AppLocalizations(locale).localeName());
  }));
  checkEditionBodiesWhenIdle();
}

void LumenarApp::checkEditionBodiesWhenIdle() {
  lifetime_.hold(publishBibleCatalogBodyChecks(container_));
  // A search tab asks for the check once its first results are in; any other
  // first tab leaves it to the first idle moment after the catalog came.
  if (container_.read(workspaceFirstTabKindProvider) == WorkspaceTabKind::search) return;
  lifetime_.hold(container_.listen(
      bibleCatalogProvider,
      [this](const AsyncValue<BibleCatalog>& catalog) {
        if (catalog.isLoading() || bodiesCheckAsked_) return;
        bodiesCheckAsked_ = true;
        lifetime_.idle([this] { container_.set(bibleCatalogBodyCheckWantedProvider, true); }, Glib::PRIORITY_LOW);
      },
      ListenOptions::immediately()));
}

void LumenarApp::applyTheme() {
  const ThemeSpec choice = container_.read(themePreferenceProvider);
  const Brightness brightness = brightnessFor(choice.appearance, brightness_.brightness());
  try {
    stylesheet_.apply(AppTheme::themeData(choice, brightness));
  } catch (const std::exception& e) {
    // The previous theme stays; the screens remain usable.
    std::fprintf(stderr, "lumenar: the theme could not be applied: %s\n", e.what());
  }
}

namespace {

// Reads the body of the edition that a reader tab shown first opens (the
// edition a new tab takes), on the catalog's thread rather than on the loop
// once the tab shows it.
std::function<void(const BibleCatalog&)> readFirstReaderEdition(const PrefsStore& settings) {
  const AppLocale locale = effectiveUiLocaleFromPreference(uiLocalePreferenceFromPrefs(settings),
                                                           environmentPlatformLocaleSource()->locales());
  return [language = std::string(AppLocalizations(locale).languageCode()),
          savedDefault = searchDefaultEditionAbbrFromPrefs(settings)](const BibleCatalog& catalog) {
    const std::optional<std::string> key = resolveEditionAbbr(catalog, std::nullopt, language, savedDefault);
    if (const OrmaxBible* edition = key ? catalog.byAbbr(*key) : nullptr) (void)edition->allVerses();
  };
}

}  // namespace

void readAheadBeforeStart() {
  warmUpIconLoaderAhead();
  const std::optional<std::string> root = existingDesktopDataRootWithEditions(resolveProgramFolder());
  if (!root) return;
  const LumenarDataPath dataPath = LumenarDataPath::fromRoot(*root);
  const std::shared_ptr<const JsonPrefsStore> settings = JsonPrefsStore::peek(dataPath.settingsFile());
  const std::shared_ptr<IndexCachePrefetch> index = readSearchIndexAhead(dataPath, *settings);
  // The index read ahead is joined to its edition's texts as soon as the
  // catalog is read, on the catalog's thread; that reads the edition's body.
  std::function<void(const BibleCatalog&)> afterRead;
  if (index) {
    afterRead = [index](const BibleCatalog& catalog) { joinSearchIndexAhead(*index, catalog); };
  } else if (workspaceTabKindFromPrefs(*settings) == WorkspaceTabKind::reader) {
    afterRead = readFirstReaderEdition(*settings);
  }
  // The catalog cell names the folder in the same words.
  readBibleCatalogAhead(LumenarDataPaths::join(dataPath.root, "bibles"), std::move(afterRead));
}

// What an attempt has found before the window is prepared.
struct AppStartup::PreparedRoot {
  LumenarDataPathResolution resolution;
  std::shared_ptr<JsonPrefsStore> store;
  DataFolderPointerInfo pointerInfo;
};

AppStartup::AppStartup(PlatformServices& services, EventLoop& loop, Gtk::Overlay& view)
    : services_(services), loop_(loop), view_(view) {
  // Before the first widget is made: its tooltip names it.
  installKitTooltips();
}

void AppStartup::runApp(bool forceStandard) {
  try {
    attempt(forceStandard);
  } catch (...) {
    showError(describeError(std::current_exception()));
  }
}

void AppStartup::attempt(bool forceStandard) {
  PreparedRoot prepared;
  try {
    const std::string programFolder = resolveProgramFolder();
    prepared.resolution = resolveLumenarDataPath(forceStandard, programFolder);
    prepared.store = JsonPrefsStore::open(prepared.resolution.path.settingsFile());
    prepared.pointerInfo = loadDataFolderPointerInfo(programFolder);
  } catch (const DesktopDataPathUnavailableException& failure) {
    showDataPathChoice(failure);
    return;
  } catch (const DesktopDataRootException& failure) {
    showError(failure.message());
    return;
  }
  // The start-up does not wait inside a coroutine of its own: it hands the
  // window's preparation its inputs and takes the outcome through its guard.
  bootstrapDesktopWindow(prepared.store, &services_.windowManager(), &services_.screenInfo())
      .onSettled(lifetime_.guarded([this, prepared](TaskResult<void> result) {
        if (result.hasError()) {
          // The window then keeps the program's default frame and title bar;
          // the application itself can still run.
          std::fprintf(stderr, "lumenar: the window could not be prepared: %s\n",
                       describeError(result.error()).c_str());
        }
        try {
          showApp(prepared);
        } catch (...) {
          showError(describeError(std::current_exception()));
        }
      }));
}

void AppStartup::showApp(const PreparedRoot& prepared) {
  const LumenarDataPathResolution& resolution = prepared.resolution;
  std::optional<DataRootSessionInfo> session;
  if (resolution.usedSessionFallback) {
    session = DataRootSessionInfo{resolution.path.root, resolution.unavailablePointerLine};
  }
  std::vector<Override> overrides;
  overrides.push_back(overrideWith(lumenarDataPathProvider, resolution.path));
  overrides.push_back(overrideWith(prefsStoreProvider, std::shared_ptr<PrefsStore>(prepared.store)));
  overrides.push_back(overrideWith(dataRootSessionInfoProvider, session));
  overrides.push_back(overrideWith(interruptedDataFolderMoveProvider, resolution.interruptedMove));
  overrides.push_back(
      overrideWith(dataFolderPointerInfoProvider, std::optional<DataFolderPointerInfo>(prepared.pointerInfo)));
  overrides.push_back(overrideWith(windowManagerClientProvider, &services_.windowManager()));
  overrides.push_back(overrideWith(screenInfoClientProvider, &services_.screenInfo()));
  overrides.push_back(overrideWith(gtkDecorationLayoutClientProvider, &services_.decorationLayout()));
  overrides.push_back(overrideWith(urlLauncherClientProvider, &services_.urlLauncher()));
  overrides.push_back(overrideWith(windowIconClientProvider, &services_.windowIcon()));
  overrides.push_back(overrideWith(appAssetsFolderProvider, services_.dataDir()));
  overrides.push_back(overrideWith(appLifecycleClientProvider, &services_.appLifecycle()));
  overrideDataFolderChooserForTests(overrides);
  addDownloadServerTestOverrides(loop_, overrides);
  auto container = std::make_unique<Container>(loop_, std::move(overrides));
  // The first tab takes the saved start-up kind, read once for this run.
  container->setOverride(workspaceFirstTabKindProvider, container->read(workspaceStartupKindProvider));

  auto* app = Gtk::make_managed<LumenarApp>(*container);
  auto* iconBinder = Gtk::make_managed<AppIconHueBinder>(*container, services_.dataDir(), *app);
  // The washes below show their picture while the window is being resized.
  auto* washFreeze = Gtk::make_managed<CategoricalWashFreeze>(*iconBinder);
  auto* root =
      Gtk::make_managed<DesktopWindowPersistence>(loop_, prepared.store, services_.windowManager(), *washFreeze);
  root->signalWashFreezeChanged().connect(sigc::mem_fun(*washFreeze, &CategoricalWashFreeze::setFrozen));
  showRoot(*root, std::move(container));
  runDataFolderMoveTestHook();
  runOpenSettingsTestHook(*app);
  runOpenScreenTestHook(*app);
  runWidgetReportTestHook(*app);
}

void AppStartup::runOpenSettingsTestHook(Gtk::Widget& anchor) {
  // The GUI tests open the settings dialog at a page as the app menu and the
  // palette will, through the same opener, until those call it.
  const char* page = std::getenv("LUMENAR_TEST_OPEN_SETTINGS");
  if (!page || !*page) return;
  const std::optional<SettingsDestination> destination = settingsDestinationNamed(page);
  if (!destination) return;
  lifetime_.idle(openSettingsHook_, [this, &anchor, destination] {
    appWorkspaceScreens().openSettings(anchor, *container_, *destination);
  });
}

void AppStartup::runOpenScreenTestHook(LumenarApp& app) {
  // The GUI tests open the modules page and the About box as the settings
  // dialog and the app menu will, through the same openers, before those
  // reach them, and the standalone search page by its route. Read once and
  // cleared, as the move hook.
  const char* screen = std::getenv("LUMENAR_TEST_OPEN_SCREEN");
  if (!screen || !*screen) return;
  const std::string which(screen);
  ::unsetenv("LUMENAR_TEST_OPEN_SCREEN");
  // The search page is shown at once: the start-up benchmark times it.
  if (which == "search") {
    app.router().go("/search");
    return;
  }
  Gtk::Widget* place = &app.base();
  lifetime_.put(openScreenHook_, Glib::signal_timeout().connect([this, which, place] {
    const WorkspaceScreens screens = appWorkspaceScreens();
    if (which == "modules") screens.openSettings(*place, *container_, SettingsDestination::modules);
    if (which == "about") screens.openAbout(*place, *container_);
    return false;
  }, 1000));
}

namespace {

// The mapped widgets of the window that answer to one of the wanted entries
// (a widget name, or the text of a label), each as
// "widget <entry> <n> <x> <y> <width> <height>" in screen coordinates, n
// counting the matches of that entry in tree order.
void reportWidgets(GtkWidget* widget, GtkWidget* window, const std::vector<std::string>& wanted,
                   std::map<std::string, int>& counts, std::string& report) {
  if (!gtk_widget_get_mapped(widget)) return;
  const std::string name = gtk_widget_get_name(widget);
  const std::string text = GTK_IS_LABEL(widget) ? gtk_label_get_text(GTK_LABEL(widget)) : "";
  for (const std::string& entry : wanted) {
    if (entry != name && entry != text) continue;
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(widget, window, 0, 0, &x, &y);
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(window), &originX, &originY);
    x += originX;
    y += originY;
    report += "widget " + entry + " " + std::to_string(counts[entry]++) + " " + std::to_string(x) + " " +
              std::to_string(y) + " " + std::to_string(gtk_widget_get_allocated_width(widget)) + " " +
              std::to_string(gtk_widget_get_allocated_height(widget)) + "\n";
  }
  if (!GTK_IS_CONTAINER(widget)) return;
  struct Walk {
    GtkWidget* window;
    const std::vector<std::string>* wanted;
    std::map<std::string, int>* counts;
    std::string* report;
  } walk{window, &wanted, &counts, &report};
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer data) {
        auto* w = static_cast<Walk*>(data);
        reportWidgets(child, w->window, *w->wanted, *w->counts, *w->report);
      },
      &walk);
}

}  // namespace

void AppStartup::runWidgetReportTestHook(Gtk::Widget& inWindow) {
  // The GUI tests find what to press by name or text instead of by fixed
  // pixels: the wanted entries, separated by "|", are reported on standard
  // output whenever where they lie changes, one block between "widgets" and
  // "widgets end".
  const char* entries = std::getenv("LUMENAR_TEST_REPORT_WIDGETS");
  if (!entries || !*entries) return;
  std::vector<std::string> wanted;
  std::string rest(entries);
  for (std::size_t at = 0; at <= rest.size();) {
    const std::size_t bar = std::min(rest.find('|', at), rest.size());
    if (bar > at) wanted.push_back(rest.substr(at, bar - at));
    at = bar + 1;
  }
  Gtk::Widget* place = &inWindow;
  // Tracked: the window may be closed while the program still runs.
  lifetime_.put(widgetReportHook_, Glib::signal_timeout().connect(sigc::track_obj([this, wanted, place] {
    GtkWidget* window = gtk_widget_get_toplevel(place->gobj());
    std::map<std::string, int> counts;
    std::string report;
    reportWidgets(window, window, wanted, counts, report);
    if (report != lastWidgetReport_) {
      lastWidgetReport_ = report;
      std::printf("widgets\n%swidgets end\n", report.c_str());
      std::fflush(stdout);
    }
    return true;
  }, *place), 200));
}

void AppStartup::runDataFolderMoveTestHook() {
  // The GUI tests move the data folder and relaunch as the settings page
  // will, through the same cell, without the page. Read once and cleared,
  // so that the relaunched program does not move again.
  const char* target = std::getenv("LUMENAR_TEST_MOVE_DATA_TO");
  if (!target || !*target) return;
  std::string folder(target);
  ::unsetenv("LUMENAR_TEST_MOVE_DATA_TO");
  // As a person would, once the window has been up for a moment (its icon
  // and first writes done).
  lifetime_.put(moveHook_, Glib::signal_timeout().connect([this, folder] {
    auto& relocation = container_->notifier(dataFolderRelocationProvider);
    relocation.applyCustom(folder, true).onSettled(lifetime_.guarded([this](TaskResult<DataFolderApplyResult> result) {
      if (result.hasError() || !result.get().ok) {
        std::fprintf(stderr, "lumenar: the data folder could not be moved\n");
        return;
      }
      container_->notifier(dataFolderRelocationProvider).relaunchLumenar().onSettled([](TaskResult<void> relaunched) {
        if (relaunched.hasError()) {
          std::fprintf(stderr, "lumenar: the program could not start again: %s\n",
                       describeError(relaunched.error()).c_str());
        }
      });
    }));
    return false;
  }, 1500));
}

void AppStartup::showDataPathChoice(const DesktopDataPathUnavailableException& failure) {
  prepareScreenTheme();
  auto* screen = Gtk::make_managed<DesktopDataPathChoiceApp>(failure);
  lifetime_.connect(screen->signalQuit(), [] {
    std::fflush(nullptr);
    std::_Exit(0);
  });
  lifetime_.connect(screen->signalUseStandardFolder(), [this] {
    // After the next frame, so that the pressed button is drawn first; the
    // choice stays until the new attempt shows its own root.
    lifetime_.idle(nextAttempt_, [this] { runApp(true); });
  });
  showRoot(*screen, nullptr);
}

void AppStartup::showError(const std::string& message) {
  // Also on the terminal, for a start from a shell or a desktop log.
  std::fprintf(stderr, "lumenar: Lumenar cannot start: %s\n", message.c_str());
  try {
    prepareScreenTheme();
  } catch (const std::exception&) {
    // The error must show even without the theme.
  }
  showRoot(*Gtk::make_managed<DesktopDataRootErrorApp>(message), nullptr);
}

void AppStartup::prepareScreenTheme() {
  // The start-up screens are English whatever the desktop's language.
  applyToolkitLanguage("en");
  if (!screenStylesheet_) screenStylesheet_ = std::make_unique<AppThemeStylesheet>();
  installAppShellStylesheet();
  screenStylesheet_->apply(AppTheme::themeData(ThemeSpec{}, platformBrightness()));
}

void AppStartup::showRoot(Gtk::Widget& root, std::unique_ptr<Container> container) {
  // The old root goes before the container its cells live in.
  if (root_) destroyManagedWidget(*root_);
  root_ = &root;
  container_ = std::move(container);
  if (container_) screenStylesheet_.reset();
  view_.add(root);
  root.show_all();
  lifetime_.idle([this] { services_.reportFirstFrame(); });
}

}  // namespace lumenar
