/*
 * Builds the entries of the app menu and of a tab's context menu as plain values, in the order
 * they are listed. Labels come from the localizations, and the key texts from the built-in
 * shortcuts through keysOf. Only the tab menu depends on more than the language: it takes the
 * tab's label, which is shortened first, and the tab count.
 */
#include "features/app_shell/models/app_chrome_menu.h"

#include "core/base/utf16.h"
#include "core/shortcuts/app_shortcuts.h"
#include "core/shortcuts/shortcut_labels.h"

namespace lumenar {

namespace {

constexpr std::size_t kMenuLabelLimit = 32;

using Entry = AppChromeMenuEntry;
using Action = AppChromeMenuAction;
using Icon = AppChromeMenuIcon;

Entry item(Action action, std::string label, Icon icon, std::string shortcut = {}) {
  return Entry{Entry::Kind::item, action, std::move(label), icon, std::move(shortcut), {}};
}

Entry divider() { return Entry{Entry::Kind::divider, std::nullopt, {}, Icon::none, {}, {}}; }

std::string keysOf(const AppLocalizations& l10n, AppShortcutId id) {
  return appShortcutKeysLabel(l10n, builtInShortcut(id));
}

}  // namespace

std::vector<AppChromeMenuEntry> appChromeMenuEntries(const AppLocalizations& l10n) {
  // The expander has no action of its own; its rows are nested as children and not listed at the
  // top level.
  Entry help{Entry::Kind::expander, std::nullopt, l10n.appMenuHelp(), Icon::help, {}, {}};
  help.children = {
      item(Action::userGuide, l10n.appMenuUserGuide(), Icon::none, keysOf(l10n, AppShortcutId::userGuide)),
      item(Action::shortcuts, l10n.appMenuKeyboardShortcuts(), Icon::none,
           keysOf(l10n, AppShortcutId::keyboardShortcuts)),
      item(Action::replayTour, l10n.appMenuReplayTour(), Icon::none),
  };
  return {
      item(Action::actions, l10n.appMenuActions(), Icon::commandKey, keysOf(l10n, AppShortcutId::commandPalette)),
      divider(),
      item(Action::settings, l10n.appMenuSettings(), Icon::gear),
      std::move(help),
      divider(),
      item(Action::about, l10n.appMenuAbout(), Icon::information),
      item(Action::quit, l10n.appMenuQuit(), Icon::logOut),
  };
}

std::string newTabButtonTooltip(const AppLocalizations& l10n) {
  return l10n.newTabButtonTooltip(formatPrimaryShortcut("N"));
}

std::string shortenedTabMenuLabel(const std::string& tabLabel) {
  std::u16string units;
  try {
    // The limit counts UTF-16 units, not bytes, so the text is converted before it is measured. If
    // the conversion throws, the label is returned whole, however long it is.
    units = utf8ToUtf16(tabLabel);
  } catch (const std::exception&) {
    return tabLabel;
  }
  if (units.size() <= kMenuLabelLimit) return tabLabel;
  // One unit is left for the ellipsis: a label of 33 units keeps 31 and ends up at 32.
  std::size_t keep = kMenuLabelLimit - 1;
  // Never half a surrogate pair.
  if (units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF) --keep;
  return utf16ToUtf8(std::u16string_view(units).substr(0, keep)) + "\u2026";
}

std::vector<TabContextMenuEntry> tabContextMenuEntries(const AppLocalizations& l10n, const std::string& tabLabel,
                                                       int tabCount) {
  return {
      {TabContextMenuAction::newTab, l10n.tabLabelNewTab(), true},
      {TabContextMenuAction::closeTab, l10n.tabMenuCloseTab(shortenedTabMenuLabel(tabLabel)), true},
      {TabContextMenuAction::closeOthers, l10n.tabMenuCloseOthers(), tabCount >= 2},
  };
}

}  // namespace lumenar
