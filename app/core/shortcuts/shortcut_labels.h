#pragma once

// Text forms of chords and of the rows of the application shortcut table.

#include <string>
#include <string_view>

#include "core/shortcuts/app_shortcuts.h"

namespace lumenar {

class AppLocalizations;

struct PrimaryShortcutModifiers {
  bool primary = true;
  bool shift = false;
  bool alt = false;
};

// A chord for tooltips: "Ctrl", "Shift", "Alt" (each when set) and the key as
// given, joined with "+" (Ctrl+N, Shift+X). The same in every language. An
// empty key gives the empty text.
std::string formatPrimaryShortcut(std::string_view key, PrimaryShortcutModifiers modifiers = {});

// What a row of the shortcut table does, in the language of `l10n` ("New
// search"). An id outside the enumeration throws std::logic_error
// "Missing shortcut spec for AppShortcutId.<name>", as builtInShortcut does.
const std::string& appShortcutActionLabel(const AppLocalizations& l10n, AppShortcutId id);

// The keys of a row, in the language of `l10n`. Rows whose keys are a range or
// are named in words have a fixed text ("Up on the first row", "Esc"); every
// other row writes its chord: "Ctrl", the language's words for Shift and Alt,
// and the key's display name, each only when set, joined with "+" and no
// spaces (Ctrl+Maj+Tab, Alternativo+Esquerda). Keys without a display name
// show as stored ("K", "F1"). A row with neither gives the empty text.
std::string appShortcutKeysLabel(const AppLocalizations& l10n, const AppShortcutSpec& row);

}  // namespace lumenar
