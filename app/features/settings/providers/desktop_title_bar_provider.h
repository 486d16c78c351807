#pragma once

// The choice between the desktop's own title bar and the integrated header
// (the chrome bar with a drag region and caption buttons), the default.

#include "core/state/container.h"
#include "core/state/task.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/prefs_store.h"
#include "platform/window_manager_client.h"

namespace lumenar {

// "desktop.useSystemTitleBar", false unless stored as true.
bool useSystemTitleBarFromPrefs(const PrefsStore& store);

// Asks the window manager for the normal title bar (true) or none (false).
Task<void> applyDesktopTitleBarStyle(WindowManagerClient& windowManager, bool useSystemTitleBar);

class UseSystemTitleBarNotifier : public Notifier<bool> {
 public:
  bool build() override;
  // Writes the setting, takes it, then switches the window's title bar at
  // once. A failed write throws and changes nothing; a failure of the window
  // manager fails the task, with the setting already changed.
  Task<void> setUseSystemTitleBar(bool value);
};

inline constexpr auto useSystemTitleBarProvider =
    makeNotifierProvider<UseSystemTitleBarNotifier>("useSystemTitleBarProvider");

// True while the application draws its own header.
inline constexpr auto integratedDesktopHeaderProvider = makeProvider<bool>(
    "integratedDesktopHeaderProvider", [](Ref& ref) { return !ref.watch(useSystemTitleBarProvider); });

}  // namespace lumenar
