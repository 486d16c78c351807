/*
 * Turns key presses and stored text into copy chords, and chords back into text, and tells which
 * chords the application keeps for itself. Both ways in, parse and chordFromKeyEvent, yield an
 * upper-case key, and later comparisons build on that. A chord without a key counts as empty
 * whatever its modifiers say, so the text forms and the reserved check test for that first. The
 * reserved chords come from the application shortcut table and are gathered once, on first use.
 */
#include "core/formatting/copy_profile/copy_shortcut_chord.h"

#include <vector>

#include <unicode/utf8.h>

#include "core/formatting/formatting_text.h"
#include "core/shortcuts/app_shortcuts.h"
#include "core/shortcuts/primary_modifier.h"
#include "core/shortcuts/shortcut_labels.h"

namespace lumenar {

namespace {

// The caller starts with first set to true and passes the same variable for every part. An empty
// part still clears it, so the part after it gets a "+".
void joinPart(std::string& out, bool& first, std::string_view part) {
  if (!first) out += '+';
  first = false;
  out += part;
}

bool isAsciiUpperOrDigit(std::string_view s) {
  return s.size() == 1 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= '0' && s[0] <= '9'));
}

// The name of a key that has a one-character label: its upper case when that
// is A to Z or 0 to 9.
std::string labelKeyName(std::string_view label) {
  // The label must not be empty, because U8_NEXT reads a byte before it looks at the length.
  const auto* s = reinterpret_cast<const std::uint8_t*>(label.data());
  const auto length = static_cast<std::int32_t>(label.size());
  std::int32_t i = 0;
  UChar32 c;
  U8_NEXT(s, i, length, c);
  // A negative c means malformed UTF-8, and bytes left over mean more than one code point; neither
  // names a key.
  if (c < 0 || i != length) return {};
  std::string upper = toUpperRoot(label);
  return isAsciiUpperOrDigit(upper) ? upper : std::string();
}

std::string logicalKeyToChordKey(const KeyDownEvent& event) {
  // Named keys are settled before the label is looked at, so the space bar gives SPACE whatever
  // label the event carries.
  switch (event.key) {
    case LogicalKey::tab: return "TAB";
    case LogicalKey::space: return "SPACE";
    case LogicalKey::enter: return "ENTER";
    case LogicalKey::pageDown: return "PAGEDOWN";
    case LogicalKey::pageUp: return "PAGEUP";
    case LogicalKey::arrowLeft: return "ARROWLEFT";
    case LogicalKey::arrowRight: return "ARROWRIGHT";
    default: break;
  }
  if (!event.label.empty()) {
    std::string name = labelKeyName(event.label);
    if (!name.empty()) return name;
  }
  const int f = functionKeyNumber(event.key);
  if (f >= 1 && f <= 12) return "F" + std::to_string(f);
  return {};
}

}  // namespace

std::string CopyShortcutChord::serialize() const {
  // Modifiers without a key are not stored: primary and shift alone give the empty text, which
  // parse reads back as no chord.
  if (isEmpty()) return {};
  std::string out;
  bool first = true;
  if (primary) joinPart(out, first, "Primary");
  if (shift) joinPart(out, first, "Shift");
  if (alt) joinPart(out, first, "Alt");
  joinPart(out, first, key);
  return out;
}

CopyShortcutChord CopyShortcutChord::parse(std::optional<std::string_view> text) {
  CopyShortcutChord chord;
  if (!text) return chord;
  std::string_view rest = trimSpaces(*text);
  if (rest.empty()) return chord;
  while (true) {
    const auto plus = rest.find('+');
    // On the last part plus is npos, and substr then takes all that is left.
    const std::string_view raw = rest.substr(0, plus);
    const std::string_view part = trimSpaces(raw);
    // Empty parts are skipped, so "Ctrl++K" reads as Primary+K and a plus sign can't itself be the
    // key.
    if (!part.empty()) {
      const std::string upper = toUpperRoot(part);
      if (upper == "CTRL" || upper == "CONTROL" || upper == "CMD" || upper == "COMMAND" || upper == "PRIMARY" ||
          upper == "META") {
        chord.primary = true;
      } else if (upper == "SHIFT") {
        chord.shift = true;
      } else if (upper == "ALT" || upper == "OPTION") {
        chord.alt = true;
      } else {
        chord.key = upper;
      }
    }
    if (plus == std::string_view::npos) break;
    rest = rest.substr(plus + 1);
  }
  return chord;
}

std::string CopyShortcutChord::displayLabel() const {
  if (isEmpty()) return {};
  std::string out;
  bool first = true;
  if (primary) joinPart(out, first, "");
  if (shift) joinPart(out, first, "Shift");
  if (alt) joinPart(out, first, "Alt");
  joinPart(out, first, key);
  return out;
}

CopyShortcutChord CopyShortcutChord::copyWith(std::optional<bool> newPrimary, std::optional<bool> newShift,
                                              std::optional<bool> newAlt) const {
  return {newPrimary.value_or(primary), newShift.value_or(shift), newAlt.value_or(alt), key};
}

bool chordsMatch(const CopyShortcutChord& a, const CopyShortcutChord& b) {
  return a.primary == b.primary && a.shift == b.shift && a.alt == b.alt &&
         (a.key == b.key || toUpperRoot(a.key) == toUpperRoot(b.key));
}

bool isTextEditingClipboardChord(const CopyShortcutChord& chord) {
  // The key is compared exactly, unlike in chordsMatch, so a chord built by hand with "c" is not
  // recognised.
  return chord.primary && !chord.shift && !chord.alt && (chord.key == "C" || chord.key == "V" || chord.key == "X");
}

std::span<const CopyShortcutChord> reservedAppCopyChords() {
  // Built on the first call and kept until the program ends, so the returned span stays valid
  // between calls.
  static const std::vector<CopyShortcutChord> chords = [] {
    std::vector<CopyShortcutChord> out;
    for (const auto& row : appShortcutTable()) {
      if (!row.reservesCopyChord || !row.defaultChord) continue;
      const auto& c = *row.defaultChord;
      out.push_back({c.primary, c.shift, c.alt, std::string(c.key)});
    }
    return out;
  }();
  return chords;
}

bool isReservedAppCopyChord(const CopyShortcutChord& chord) {
  if (chord.isEmpty()) return false;
  for (const auto& reserved : reservedAppCopyChords())
    if (chordsMatch(reserved, chord)) return true;
  return false;
}

CopyShortcutChord chordFromKeyEvent(const KeyDownEvent& event) {
  std::string key = logicalKeyToChordKey(event);
  // A key with no chord name drops the held modifiers too, so the result equals a default chord.
  if (key.empty()) return {};
  const HeldKeys& held = event.held;
  return {primaryModifierIsPressed(held),
          held.contains(LogicalKey::shiftLeft) || held.contains(LogicalKey::shiftRight),
          held.contains(LogicalKey::altLeft) || held.contains(LogicalKey::altRight), std::move(key)};
}

std::string formatCopyShortcutChord(const CopyShortcutChord& chord) {
  return formatPrimaryShortcut(chord.key, {chord.primary, chord.shift, chord.alt});
}

}  // namespace lumenar
