#pragma once

// Turning a pressed chord into a copy profile: one stroke copies at once, or
// opens a pending state that a second stroke completes.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/formatting/copy_profile/copy_profile.h"

namespace lumenar {

// No copy profile takes the chord.
struct CopyShortcutNone {
  bool operator==(const CopyShortcutNone&) const = default;
};

// A one-stroke profile takes the chord: copy now.
struct CopyShortcutDirect {
  CopyProfile profile;
  bool operator==(const CopyShortcutDirect&) const = default;
};

// The chord starts two-stroke profiles: wait for a second stroke.
struct CopyShortcutPending {
  CopyShortcutChord firstChord;
  std::vector<CopyProfile> candidates;
  bool operator==(const CopyShortcutPending&) const = default;
};

using CopyShortcutLookup = std::variant<CopyShortcutNone, CopyShortcutDirect, CopyShortcutPending>;

// The profiles whose first chord has a key, in list order.
std::vector<CopyProfile> profilesWithShortcuts(const std::vector<CopyProfile>& profiles);

// Direct when a one-stroke profile's first chord matches (the last such one
// in list order wins, even over two-stroke candidates), pending when only
// two-stroke profiles match, none otherwise and for an empty chord.
CopyShortcutLookup lookupCopyShortcut(const std::vector<CopyProfile>& profiles, const CopyShortcutChord& pressed);

// The first candidate whose second chord accepts the press: same key, and
// either no modifiers on the second chord (held modifiers are then accepted)
// or the same three modifiers.
std::optional<CopyProfile> matchSecondStroke(const std::vector<CopyProfile>& candidates,
                                             const CopyShortcutChord& pressed);

// The second strokes of the candidates for the pending toast: each display
// label without "+" and trimmed, joined with ", " ("C, D").
std::string formatSecondStrokeOptions(const std::vector<CopyProfile>& candidates);

// A profile's chords in menus: "Ctrl+2 → C" for two strokes, "Ctrl+Shift+C"
// for one, the empty text without a shortcut. The same in every language.
std::string copyProfileShortcutMenuLabel(const CopyProfile& profile);

}  // namespace lumenar
