#pragma once

// Opens the settings dialog without waiting for it: what the workspace's
// menu and palette need (app.cpp). SettingsShell::show (settings_shell.h)
// gives the completion to callers that wait for the dialog to close.

#include <gtkmm/widget.h>

#include "core/state/container.h"
#include "core/workspace/settings_destination.h"
#include "features/settings/screens/settings_pages.h"

namespace lumenar {

void openSettingsDialog(Gtk::Widget& anchor, Container& container, SettingsPages pages,
                        SettingsDestination destination = SettingsDestination::general);

}  // namespace lumenar
