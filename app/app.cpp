#include "app.h"

#include <glibmm/main.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/bible_catalog/bible_catalog_read_ahead.h"
#include "core/bible_catalog/edition_choice.h"
#include "core/paths/lumenar_data_paths.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/colour_wash.h"
#include "core/widgets/defunct_accessibles.h"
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
#include "features/search/screens/search_tab_view.h"
#include "features/search/widgets/search_results_view.h"
#include "features/app_update/providers/app_update_providers.h"
#include "features/app_update/screens/about_dialog.h"
#include "features/app_update/widgets/app_update_startup_listener.h"
#include "features/modules/providers/modules_provider.h"
#include "features/modules/screens/modules_screen.h"
#include "features/reader/providers/reader_providers.h"
#include "features/reader/screens/reader_screen.h"
#include "features/reader/screens/reader_tab_view.h"
#include "features/reader/widgets/edition_info_dialog.h"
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
#include "test_hooks.h"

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
    return Gtk::make_managed<SearchTabView>(container, tabId, makeSearchResultsViewPane, modulesPageOpener(container));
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
  const std::optional<SearchIndexReadAhead> index = readSearchIndexAhead(dataPath, *settings);
  // The index read ahead is joined to its edition's texts as soon as the
  // catalog is read, on the catalog's thread; that reads the edition's body.
  std::function<void(const BibleCatalog&)> afterRead;
  if (index) {
    afterRead = [index = *index](const BibleCatalog& catalog) { joinSearchIndexAhead(index, catalog); };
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
  answerDefunctForGoneWidgets();
}

AppStartup::~AppStartup() = default;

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
  auto hooks = std::make_unique<TestHooks>();
  hooks->addOverrides(loop_, overrides);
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
  testHooks_ = std::move(hooks);
  testHooks_->start({*container_, app->router(), *app});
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
  // The old root goes before the container its cells live in, and the
  // test hooks that act on both before either.
  testHooks_.reset();
  if (root_) destroyManagedWidget(*root_);
  root_ = &root;
  container_ = std::move(container);
  if (container_) screenStylesheet_.reset();
  view_.add(root);
  root.show_all();
  lifetime_.idle([this] { services_.reportFirstFrame(); });
}

}  // namespace lumenar
