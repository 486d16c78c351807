/*
 * Keeps the title bar choice in step in three places: the stored preference, the notifier's state
 * and the window. setUseSystemTitleBar goes through them in that order and returns the window
 * manager's task without waiting for it.
 */
#include "features/settings/providers/desktop_title_bar_provider.h"

#include "features/settings/providers/platform_clients_provider.h"
#include "features/settings/providers/platform_tasks.h"
#include "features/settings/repositories/prefs_keys.h"

namespace lumenar {

bool useSystemTitleBarFromPrefs(const PrefsStore& store) { return readPrefsBool(store, kPrefsDesktopUseSystemTitleBar); }

Task<void> applyDesktopTitleBarStyle(WindowManagerClient& windowManager, bool useSystemTitleBar) {
  const TitleBarStyle style = useSystemTitleBar ? TitleBarStyle::normal : TitleBarStyle::hidden;
  // platformCommand calls the lambda before it returns, so capturing windowManager by reference is
  // enough.
  return platformCommand([&windowManager, style](Reply<Done> done) {
    windowManager.setTitleBarStyle(style, std::move(done));
  });
}

bool UseSystemTitleBarNotifier::build() { return useSystemTitleBarFromPrefs(*ref().watch(prefsStoreProvider)); }

Task<void> UseSystemTitleBarNotifier::setUseSystemTitleBar(bool value) {
  ref().read(prefsStoreProvider)->setBool(kPrefsDesktopUseSystemTitleBar.key, value);
  setState(value);
  return applyDesktopTitleBarStyle(*ref().read(windowManagerClientProvider), value);
}

}  // namespace lumenar
