/*
 * Builds the sheet's text from the shortcut table and the copy profiles. One helper filters the
 * table by group for all four sections, and the profiles' rows are then added to the last of them.
 */
#include "features/app_shell/models/keyboard_shortcuts_sheet.h"

#include "core/formatting/copy_profile/copy_shortcut_dispatch.h"
#include "core/shortcuts/app_shortcuts.h"
#include "core/shortcuts/shortcut_labels.h"

namespace lumenar {

namespace {

// Rows keep the order of the table. A group without entries still gives a section, with its title
// and no rows.
KeyboardShortcutsSection groupSection(const AppLocalizations& l10n, std::string title, AppShortcutGroup group) {
  KeyboardShortcutsSection section{std::move(title), {}};
  for (const AppShortcutSpec& row : appShortcutTable()) {
    if (row.group != group) continue;
    section.rows.push_back({appShortcutActionLabel(l10n, row.id), appShortcutKeysLabel(l10n, row)});
  }
  return section;
}

}  // namespace

KeyboardShortcutsSheetContent keyboardShortcutsSheetContent(const AppLocalizations& l10n,
                                                            const std::vector<CopyProfile>& copyProfiles) {
  KeyboardShortcutsSheetContent content{l10n.sheetTitle(), l10n.dialogClose(), {}, {}};
  content.sections.push_back(groupSection(l10n, l10n.sheetWorkspace(), AppShortcutGroup::workspace));
  content.sections.push_back(groupSection(l10n, l10n.sheetSearch(), AppShortcutGroup::search));
  content.sections.push_back(groupSection(l10n, l10n.sheetResults(), AppShortcutGroup::results));
  KeyboardShortcutsSection copy = groupSection(l10n, l10n.sheetCopyProfiles(), AppShortcutGroup::copy);
  bool anyChord = false;
  for (const CopyProfile& profile : copyProfiles) {
    // The first chord alone decides whether a profile is listed and counted.
    if (profile.shortcut1.isEmpty()) continue;
    anyChord = true;
    copy.rows.push_back({profile.name, copyProfileShortcutMenuLabel(profile)});
  }
  content.sections.push_back(std::move(copy));
  // The flag is used instead of the section's row count because the copy section may already hold
  // built-in rows, which must not suppress the note.
  if (!anyChord) content.note = l10n.sheetNoCopyShortcut();
  return content;
}

}  // namespace lumenar
