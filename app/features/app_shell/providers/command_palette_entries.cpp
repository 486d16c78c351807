/*
 * Builds the command palette's entries as plain values whose closures carry what they need to act
 * later. paletteActiveBibleMeta finds the edition of the active tab, and its result is meant for
 * buildCommandPaletteEntries, which adds the "bible-info" entry only when it is given one. Tab and
 * tour commands reach their notifiers through the container, while the other actions are copied
 * from the host. Both the choice of edition and the choice of its icon rest on notBlank.
 */
#include "features/app_shell/providers/command_palette_entries.h"

#include "core/base/utf16.h"
#include "core/shortcuts/app_shortcuts.h"
#include "core/shortcuts/shortcut_labels.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/app_shell/providers/workspace_tour_provider.h"

namespace lumenar {

namespace {

// Text of nothing but whitespace counts as blank. If the conversion to UTF-16 throws, the text
// cannot be trimmed, and then any bytes at all count as content.
bool notBlank(const std::optional<std::string>& text) {
  if (!text) return false;
  try {
    return !trimView(utf8ToUtf16(*text)).empty();
  } catch (const std::exception&) {
    return !text->empty();
  }
}

// The label comes from the built-in shortcut's definition instead of being written out here, so
// the two cannot drift apart.
std::string keysOf(const AppLocalizations& l10n, AppShortcutId id) {
  return appShortcutKeysLabel(l10n, builtInShortcut(id));
}

// Makes an entry without children. The action may be empty, as it is for "shortcuts", which is
// marked by a flag instead.
PaletteEntry command(std::string id, std::string label, PaletteIcon icon, std::function<void()> onActivate,
                     std::optional<std::string> shortcut = std::nullopt) {
  PaletteEntry entry;
  entry.id = std::move(id);
  entry.label = std::move(label);
  entry.icon = icon;
  entry.shortcutLabel = std::move(shortcut);
  entry.onActivate = std::move(onActivate);
  return entry;
}

// Makes an entry that only holds children; its onActivate stays unset.
PaletteEntry group(std::string id, std::string label, PaletteIcon icon, std::vector<PaletteEntry> children) {
  PaletteEntry entry;
  entry.id = std::move(id);
  entry.label = std::move(label);
  entry.icon = icon;
  entry.children = std::move(children);
  return entry;
}

}  // namespace

bool bibleMetaHasDisplayableNotice(const BibleMeta& meta) {
  if (notBlank(meta.copyright) || notBlank(meta.copyrightPublication) || notBlank(meta.usageConditions) ||
      notBlank(meta.titleLong) || notBlank(meta.author) || notBlank(meta.publisher) ||
      notBlank(meta.publisherWeb)) {
    return true;
  }
  // One page with a title or a body is enough, so the search stops at the first.
  for (const BiblePage& page : meta.pages) {
    if (notBlank(page.title) || notBlank(page.body)) return true;
  }
  return false;
}

std::optional<BibleMeta> paletteActiveBibleMeta(const WorkspaceTabsState& tabs, const PaletteTabEditionLookup& editionOf,
                                                const AsyncValue<BibleCatalog>& catalog) {
  const std::optional<WorkspaceTab> tab = tabs.activeTab();
  // Pending and tracker tabs stop here, before the lookup is asked about them.
  if (!tab || (tab->kind != WorkspaceTabKind::search && tab->kind != WorkspaceTabKind::reader)) return std::nullopt;
  // Calling an empty std::function throws, so a missing lookup is treated as a tab without an
  // edition.
  const std::optional<std::string> editionKey = editionOf ? editionOf(tab->kind, tab->id) : std::nullopt;
  if (!editionKey) return std::nullopt;
  const BibleCatalog* loaded = catalog.valueOrNull();
  if (!loaded) return std::nullopt;
  const OrmaxBible* bible = loaded->byAbbr(*editionKey);
  if (!bible || !bibleMetaHasDisplayableNotice(bible->meta())) return std::nullopt;
  // The notice is returned as a copy, so the result does not depend on the catalog that bible
  // points into.
  return bible->meta();
}

std::vector<PaletteEntry> buildCommandPaletteEntries(Container& container, const AppLocalizations& l10n,
                                                     const CommandPaletteHostActions& host,
                                                     const std::optional<BibleMeta>& activeBible) {
  // The closures copy this pointer, so the container must outlive the entries.
  Container* c = &container;
  auto openTab = [c](WorkspaceTabKind kind) {
    return [c, kind] { c->notifier(workspaceTabsProvider).newTab(kind); };
  };
  // The outer lambda refers to host only during this build. Each inner one owns a copy of the
  // action, so the entries still work after host is gone, and an unset action does nothing.
  auto openSettings = [&host](SettingsDestination destination) {
    return [open = host.openSettings, destination] {
      if (open) open(destination);
    };
  };

  std::vector<PaletteEntry> entries;
  entries.push_back(group("new-tab", l10n.paletteNewTab(), PaletteIcon::newTab,
                          {
                              command("new-tab.search", l10n.paletteNewSearch(), PaletteIcon::search,
                                      openTab(WorkspaceTabKind::search),
                                      keysOf(l10n, AppShortcutId::workspaceNewSearch)),
                              command("new-tab.reader", l10n.paletteReadPassage(), PaletteIcon::reader,
                                      openTab(WorkspaceTabKind::reader)),
                              command("new-tab.tracker", l10n.paletteReadingTracker(), PaletteIcon::tracker,
                                      openTab(WorkspaceTabKind::tracker)),
                          }));
  entries.push_back(group(
      "settings", l10n.paletteSettings(), PaletteIcon::settings,
      {
          command("settings.general", l10n.paletteSettingsGeneral(), PaletteIcon::settings,
                  openSettings(SettingsDestination::general)),
          command("settings.theme", l10n.paletteSettingsTheme(), PaletteIcon::settings,
                  openSettings(SettingsDestination::theme)),
          command("settings.typographic", l10n.paletteSettingsTypographic(), PaletteIcon::settings,
                  openSettings(SettingsDestination::typographicProfiles)),
          command("settings.copy", l10n.paletteSettingsCopy(), PaletteIcon::settings,
                  openSettings(SettingsDestination::copyProfiles)),
          command("settings.modules", l10n.paletteSettingsModules(), PaletteIcon::settings,
                  openSettings(SettingsDestination::modules)),
      }));
  PaletteEntry shortcuts = command("shortcuts", l10n.paletteShortcuts(), PaletteIcon::keyboard, {},
                                   keysOf(l10n, AppShortcutId::keyboardShortcuts));
  // Tells this entry apart from ordinary commands, since its action is empty.
  shortcuts.opensShortcuts = true;
  entries.push_back(std::move(shortcuts));
  if (activeBible) {
    const bool conditions = notBlank(activeBible->usageConditions);
    // The closure owns copies of the action and the edition's data, because activeBible is only a
    // reference to the caller's value.
    entries.push_back(command("bible-info", l10n.paletteBibleInfo(activeBible->abbr),
                              conditions ? PaletteIcon::copyright : PaletteIcon::information,
                              [show = host.showBibleInfo, meta = *activeBible] {
                                if (show) show(meta);
                              }));
  }
  // The action is handed over without a wrapper, so an unset openGuide leaves this entry's
  // onActivate empty.
  entries.push_back(command("guide", l10n.paletteGuide(), PaletteIcon::help, host.openGuide,
                            keysOf(l10n, AppShortcutId::userGuide)));
  // The tour's notifier is looked up when the entry is activated, not while the list is built.
  entries.push_back(command("replay-tour", l10n.paletteReplayTour(), PaletteIcon::tour,
                            [c] { c->notifier(workspaceTourProvider).replay(); }));
  return entries;
}

}  // namespace lumenar
