#pragma once

// The pages of the settings dialog that other features serve (the profile
// screens, the modules page). The program hands the dialog one maker per
// such destination (app.cpp), so the settings area never depends on the
// features whose pages it hosts; a destination without a maker shows a
// plain placeholder page.
//
//   SettingsPages pages;
//   pages[SettingsDestination::copyProfiles] = [](Container& container, DesktopManagementSessionState& session) {
//     return Gtk::make_managed<CopyProfilesScreen>(container, session);
//   };
//
// A maker is called each time its destination comes into the pane (and
// again after a page pushed over the dialog has been popped): the page keeps
// no state of its own across those. The page fills the whole pane; it may
// push editors onto the dialog's page stack through the session.

#include <functional>
#include <map>

#include <gtkmm/widget.h>

#include "core/state/container.h"
#include "core/workspace/settings_destination.h"

namespace lumenar {

// Declared only: this header goes into app.cpp, beside the platform clients,
// whose completion type clashes with the kit's (core/widgets/desktop_management.h
// has the class).
class DesktopManagementSessionState;

// Makes the page of one destination: a managed widget that the pane owns
// (and destroys when another destination is chosen or the dialog closes).
using SettingsPageMaker = std::function<Gtk::Widget*(Container& container, DesktopManagementSessionState& session)>;

using SettingsPages = std::map<SettingsDestination, SettingsPageMaker>;

}  // namespace lumenar
