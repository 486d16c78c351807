#pragma once

// The program's plugins as the state cells see them. Start-up fixes each cell
// to the client that lives for the whole run; tests give clients on a fake
// messenger.

#include "core/state/container.h"
#include "platform/app_lifecycle_client.h"
#include "platform/gtk_decoration_layout_client.h"
#include "platform/screen_info_client.h"
#include "platform/url_launcher_client.h"
#include "platform/window_icon_client.h"
#include "platform/window_manager_client.h"

namespace lumenar {

inline constexpr auto windowManagerClientProvider = makeOverrideOnlyProvider<WindowManagerClient*>(
    "windowManagerClientProvider", "windowManagerClientProvider was not overridden at startup.");
inline constexpr auto screenInfoClientProvider = makeOverrideOnlyProvider<ScreenInfoClient*>(
    "screenInfoClientProvider", "screenInfoClientProvider was not overridden at startup.");
inline constexpr auto gtkDecorationLayoutClientProvider = makeOverrideOnlyProvider<GtkDecorationLayoutClient*>(
    "gtkDecorationLayoutClientProvider", "gtkDecorationLayoutClientProvider was not overridden at startup.");
inline constexpr auto urlLauncherClientProvider = makeOverrideOnlyProvider<UrlLauncherClient*>(
    "urlLauncherClientProvider", "urlLauncherClientProvider was not overridden at startup.");
inline constexpr auto windowIconClientProvider = makeOverrideOnlyProvider<WindowIconClient*>(
    "windowIconClientProvider", "windowIconClientProvider was not overridden at startup.");
inline constexpr auto appLifecycleClientProvider = makeOverrideOnlyProvider<AppLifecycleClient*>(
    "appLifecycleClientProvider", "appLifecycleClientProvider was not overridden at startup.");

}  // namespace lumenar
