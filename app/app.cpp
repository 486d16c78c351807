#include "app.h"

#include <glibmm/main.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "core/theme/model/app_theme.h"
#include "features/app_shell/providers/platform_clients_provider.h"
#include "features/app_shell/providers/window_frame_persistence.h"
#include "features/app_shell/screens/desktop_workspace_screen.h"
#include "features/app_shell/screens/startup_failure_screens.h"
#include "features/app_shell/widgets/app_icon_hue_binder.h"
#include "features/app_shell/widgets/app_shell_stylesheet.h"
#include "features/app_shell/widgets/desktop_window_persistence.h"
#include "features/settings/providers/data_root_info_providers.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/providers/theme_preference_provider.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/repositories/desktop_data_root.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "platform/toolkit_language.h"

namespace lumenar {

namespace {

std::string describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "Unknown error.";
}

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

// The standalone pages of the search, reader and tracker areas take their
// routes when those areas are built in; until then the routes show an empty
// page.
Gtk::Widget* emptyPage() { return Gtk::make_managed<Gtk::Box>(); }

std::vector<AppRouter::Route> appRoutes(Container& container) {
  return {
      {"/", [&container] { return Gtk::make_managed<DesktopWorkspaceScreen>(container); }},
      {"/search", emptyPage},
      {"/reader", emptyPage},
      {"/tracker", emptyPage},
  };
}

}  // namespace

LumenarApp::LumenarApp(lumenar::Container& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), router_(appRoutes(container)) {
  installAppShellStylesheet();
  applyTheme();
  pack_start(router_, Gtk::PACK_EXPAND_WIDGET);
  brightnessChanged_ = brightness_.signalChanged().connect([this](Brightness) { applyTheme(); });
  theme_ = container_.listen(themePreferenceProvider, [this](const ThemeSpec&) { applyTheme(); });
  // The toolkit's own texts speak the interface language too.
  applyToolkitLanguage(AppLocalizations(container_.read(effectiveUiLocaleProvider)).localeName());
  locale_ = container_.listen(effectiveUiLocaleProvider,
                              [](AppLocale locale) { applyToolkitLanguage(AppLocalizations(locale).localeName()); });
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

AppStartup::AppStartup(PlatformServices& services, EventLoop& loop, Gtk::Overlay& view)
    : services_(services), loop_(loop), view_(view) {}

void AppStartup::runApp(bool forceStandard) {
  attempt(forceStandard).onSettled([this](TaskResult<void> result) {
    if (!result.hasError()) return;
    showError(describe(result.error()));
  });
}

Task<void> AppStartup::attempt(bool forceStandard) {
  LumenarDataPathResolution resolution;
  std::shared_ptr<JsonPrefsStore> store;
  DataFolderPointerInfo pointerInfo;
  try {
    const std::string programFolder = resolveProgramFolder();
    resolution = resolveLumenarDataPath(forceStandard, programFolder);
    store = JsonPrefsStore::open(resolution.path.settingsFile());
    pointerInfo = loadDataFolderPointerInfo(programFolder);
  } catch (const DesktopDataPathUnavailableException& failure) {
    showDataPathChoice(failure);
    co_return;
  } catch (const DesktopDataRootException& failure) {
    showError(failure.message());
    co_return;
  }

  try {
    co_await bootstrapDesktopWindow(store, &services_.windowManager(), &services_.screenInfo());
  } catch (const std::exception& e) {
    // The window then keeps the program's default frame and title bar; the
    // application itself can still run.
    std::fprintf(stderr, "lumenar: the window could not be prepared: %s\n", e.what());
  }

  std::optional<DataRootSessionInfo> session;
  if (resolution.usedSessionFallback) {
    session = DataRootSessionInfo{resolution.path.root, resolution.unavailablePointerLine};
  }
  std::vector<Override> overrides;
  overrides.push_back(overrideWith(lumenarDataPathProvider, resolution.path));
  overrides.push_back(overrideWith(prefsStoreProvider, std::shared_ptr<PrefsStore>(store)));
  overrides.push_back(overrideWith(dataRootSessionInfoProvider, session));
  overrides.push_back(overrideWith(dataFolderPointerInfoProvider, std::optional<DataFolderPointerInfo>(pointerInfo)));
  overrides.push_back(overrideWith(windowManagerClientProvider, &services_.windowManager()));
  overrides.push_back(overrideWith(screenInfoClientProvider, &services_.screenInfo()));
  overrides.push_back(overrideWith(gtkDecorationLayoutClientProvider, &services_.decorationLayout()));
  overrides.push_back(overrideWith(urlLauncherClientProvider, &services_.urlLauncher()));
  overrides.push_back(overrideWith(windowIconClientProvider, &services_.windowIcon()));
  auto container = std::make_unique<Container>(loop_, std::move(overrides));

  auto* app = Gtk::make_managed<LumenarApp>(*container);
  auto* iconBinder = Gtk::make_managed<AppIconHueBinder>(*container, services_.dataDir(), *app);
  auto* root = Gtk::make_managed<DesktopWindowPersistence>(loop_, store, services_.windowManager(), *iconBinder);
  showRoot(*root, std::move(container));
}

void AppStartup::showDataPathChoice(const DesktopDataPathUnavailableException& failure) {
  auto quit = [] {
    std::fflush(nullptr);
    std::_Exit(0);
  };
  auto useStandardFolder = [this] {
    // After the next frame, so that the pressed button is drawn first; the
    // choice stays until the new attempt shows its own root.
    nextFrame_ = Glib::signal_idle().connect(
        [this] {
          runApp(true);
          return false;
        },
        Glib::PRIORITY_DEFAULT_IDLE);
  };
  // The start-up screens are English whatever the desktop's language.
  applyToolkitLanguage("en");
  if (!screenStylesheet_) screenStylesheet_ = std::make_unique<AppThemeStylesheet>();
  screenStylesheet_->apply(AppTheme::themeData(ThemeSpec{}, platformBrightness()));
  installAppShellStylesheet();
  showRoot(*Gtk::make_managed<DesktopDataPathChoiceApp>(failure, quit, useStandardFolder), nullptr);
}

void AppStartup::showError(const std::string& message) {
  // Also on the terminal, for a start from a shell or a desktop log.
  std::fprintf(stderr, "lumenar: Lumenar cannot start: %s\n", message.c_str());
  applyToolkitLanguage("en");
  if (!screenStylesheet_) screenStylesheet_ = std::make_unique<AppThemeStylesheet>();
  try {
    screenStylesheet_->apply(AppTheme::themeData(ThemeSpec{}, platformBrightness()));
  } catch (const std::exception&) {
    // The error must show even without the theme.
  }
  installAppShellStylesheet();
  showRoot(*Gtk::make_managed<DesktopDataRootErrorApp>(message), nullptr);
}

void AppStartup::showRoot(Gtk::Widget& root, std::unique_ptr<Container> container) {
  // The old root goes before the container its cells live in.
  if (root_) view_.Gtk::Container::remove(*root_);
  root_ = &root;
  container_ = std::move(container);
  if (container_) screenStylesheet_.reset();
  view_.add(root);
  root.show_all();
  Glib::signal_idle().connect_once([this] { services_.reportFirstFrame(); });
}

}  // namespace lumenar
