#pragma once

// What the chrome bar's two menus list: the app menu behind the logo button,
// and the context menu of a tab. Widgets draw these entries and carry out the
// chosen action; the texts and the enabled states are decided here.

#include <optional>
#include <string>
#include <vector>

#include "l10n/app_localizations.h"

namespace lumenar {

enum class AppChromeMenuAction { actions, shortcuts, userGuide, settings, replayTour, about, quit };

enum class AppChromeMenuIcon { none, commandKey, gear, help, information, logOut };

struct AppChromeMenuEntry {
  enum class Kind { item, divider, expander };

  Kind kind = Kind::item;
  // None for dividers and the expander.
  std::optional<AppChromeMenuAction> action;
  std::string label;
  AppChromeMenuIcon icon = AppChromeMenuIcon::none;
  // The keys text drawn at the end of the row; empty when none.
  std::string shortcut;
  // The expander's entries, shown under it once it is opened.
  std::vector<AppChromeMenuEntry> children;

  bool operator==(const AppChromeMenuEntry&) const = default;
};

// "Actions", a divider, "Application settings", "Help" with "User guide",
// "Keyboard shortcuts" and "Replay tour", a divider, "About", "Quit".
std::vector<AppChromeMenuEntry> appChromeMenuEntries(const AppLocalizations& l10n);

// The tooltip of the new-tab button: "New tab menu (Ctrl+N)".
std::string newTabButtonTooltip(const AppLocalizations& l10n);

enum class TabContextMenuAction { newTab, closeTab, closeOthers };

struct TabContextMenuEntry {
  TabContextMenuAction action;
  std::string label;
  bool enabled = true;

  bool operator==(const TabContextMenuEntry&) const = default;
};

// "New tab", "Close tab: " and the tab's label (cut to its first 31 UTF-16
// units and "…" when longer than 32), and "Close all other tabs", enabled only
// when the strip held at least two tabs when the menu opened.
std::vector<TabContextMenuEntry> tabContextMenuEntries(const AppLocalizations& l10n, const std::string& tabLabel,
                                                       int tabCount);

// The label cut as the close entry shows it.
std::string shortenedTabMenuLabel(const std::string& tabLabel);

}  // namespace lumenar
