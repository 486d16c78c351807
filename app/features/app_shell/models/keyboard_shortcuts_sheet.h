#pragma once

// The content of the keyboard shortcuts sheet: the built-in table by group,
// then the copy rows and the user's copy profiles that have a chord.

#include <string>
#include <vector>

#include "core/formatting/copy_profile/copy_profile.h"
#include "l10n/app_localizations.h"

namespace lumenar {

struct KeyboardShortcutsRow {
  std::string action;
  std::string keys;

  bool operator==(const KeyboardShortcutsRow&) const = default;
};

struct KeyboardShortcutsSection {
  std::string title;
  std::vector<KeyboardShortcutsRow> rows;

  bool operator==(const KeyboardShortcutsSection&) const = default;
};

struct KeyboardShortcutsSheetContent {
  std::string title;
  std::string closeLabel;
  // Workspace, Search, Results, Copy profiles.
  std::vector<KeyboardShortcutsSection> sections;
  // Shown under the last section when no profile has a first chord; empty
  // otherwise.
  std::string note;

  bool operator==(const KeyboardShortcutsSheetContent&) const = default;
};

// Profiles still loading, or that failed to load, are passed as an empty list.
KeyboardShortcutsSheetContent keyboardShortcutsSheetContent(const AppLocalizations& l10n,
                                                            const std::vector<CopyProfile>& copyProfiles);

}  // namespace lumenar
