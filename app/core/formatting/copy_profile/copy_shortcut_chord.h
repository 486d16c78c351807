#pragma once

// The key chords that run a copy profile: a key with optional primary, shift
// and alt modifiers. A profile has a first chord and an optional second one
// pressed after it.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/shortcuts/key_event.h"

namespace lumenar {

struct CopyShortcutChord {
  bool primary = false;
  bool shift = false;
  bool alt = false;
  // Upper case ("C", "F5", "PAGEDOWN"); empty means no chord.
  std::string key;

  bool isEmpty() const { return key.empty(); }

  // Stored form: "Primary", "Shift", "Alt" (each when set) and the key joined
  // with "+" (Primary+Shift+Alt+F5); the empty text for an empty chord.
  std::string serialize() const;

  // Reads a stored or hand-written form. None or blank text gives the empty
  // chord. Parts are split at "+", trimmed and upper-cased; CTRL, CONTROL,
  // CMD, COMMAND, PRIMARY and META set primary, SHIFT sets shift, ALT and
  // OPTION set alt, any other part is the key (the last one wins).
  static CopyShortcutChord parse(std::optional<std::string_view> text);

  // An empty part for primary, then "Shift", "Alt" and the key, joined with
  // "+": Primary+C gives "+C", Shift+C gives "Shift+C".
  std::string displayLabel() const;

  CopyShortcutChord copyWith(std::optional<bool> primary = std::nullopt, std::optional<bool> shift = std::nullopt,
                             std::optional<bool> alt = std::nullopt) const;

  bool operator==(const CopyShortcutChord&) const = default;
};

// Same modifiers, and keys equal after upper-casing both.
bool chordsMatch(const CopyShortcutChord& a, const CopyShortcutChord& b);

// Primary alone with the key C, V or X: a focused text field keeps these.
bool isTextEditingClipboardChord(const CopyShortcutChord& chord);

// The chords of the application shortcut table's reserved rows, in table order.
std::span<const CopyShortcutChord> reservedAppCopyChords();

// False for an empty chord; otherwise whether a reserved chord matches it.
bool isReservedAppCopyChord(const CopyShortcutChord& chord);

// The chord of a key press: TAB, SPACE, ENTER, PAGEDOWN, PAGEUP, ARROWLEFT,
// ARROWRIGHT, a one-character label that upper-cases to A-Z or 0-9, or F1 to
// F12, with the modifiers held at that moment. Any other key gives the empty
// chord.
CopyShortcutChord chordFromKeyEvent(const KeyDownEvent& event);

// Menu and sheet form: "Ctrl", "Shift", "Alt" and the key joined with "+"
// (Ctrl+Shift+K); the empty text for an empty chord.
std::string formatCopyShortcutChord(const CopyShortcutChord& chord);

}  // namespace lumenar
