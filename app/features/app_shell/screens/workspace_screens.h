#pragma once

// What the workspace opens that other features serve: the body of each tab
// kind, the settings dialog, the About box and the edition information. The
// program fills it once at start-up (app.cpp), so the shell never depends on
// the features whose screens it shows. What is not filled gets a plain
// placeholder, so every tab kind, menu entry and palette command of the shell
// works before its screen exists.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <gtkmm/widget.h>

#include "core/bible_catalog/bible_meta.h"
#include "core/state/container.h"
#include "core/workspace/settings_destination.h"
#include "core/workspace/workspace_tab_kind.h"

namespace lumenar {

// Makes the body of one tab: a managed widget that the tab area keeps for as
// long as the tab lives (and destroys with it).
using WorkspaceTabBodyMaker = std::function<Gtk::Widget*(Container& container, int tabId)>;

// Each opener shows its dialog as a layer of the window that holds `anchor`.
struct WorkspaceScreens {
  std::map<WorkspaceTabKind, WorkspaceTabBodyMaker> tabBodies;
  std::function<void(Gtk::Widget& anchor, Container& container, SettingsDestination destination)> openSettings;
  std::function<void(Gtk::Widget& anchor, Container& container)> openAbout;
  std::function<void(Gtk::Widget& anchor, Container& container, const BibleMeta& edition)> showBibleInfo;
  // The edition key that a tab of that kind shows, or none: the command
  // palette asks it of the active tab for its "About this Bible" entry.
  std::function<std::optional<std::string>(Container& container, WorkspaceTabKind kind, int tabId)> tabEdition;
};

}  // namespace lumenar
