#pragma once

// The window-icon channel "com.lumenar/window_icon": "setIcon" with the path
// of a PNG file sets it as the main window's icon and the default icon of
// every window. It always answers success: a file that does not load leaves
// the icon as it was.

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "embedding/host_messenger.h"

namespace lumenar {

MethodResponse handleWindowIconCall(const MethodCall& call, const std::function<void(const std::string&)>& setIcon);

void window_icon_set_main_window(GtkWindow* window);
void window_icon_attach(HostMessenger& messenger);

}  // namespace lumenar
