/*
 * Resolves key presses to copy profiles and spells the chords for display. lookupCopyShortcut
 * judges the first stroke; when its result is pending, the candidates in it are what
 * matchSecondStroke and formatSecondStrokeOptions take. Nothing is remembered here between
 * strokes: the pending result holds copies of the profiles, so a later change to the list does not
 * reach them.
 */
#include "core/formatting/copy_profile/copy_shortcut_dispatch.h"

#include "core/formatting/formatting_text.h"

namespace lumenar {

std::vector<CopyProfile> profilesWithShortcuts(const std::vector<CopyProfile>& profiles) {
  std::vector<CopyProfile> out;
  for (const auto& p : profiles)
    if (!p.shortcut1.isEmpty()) out.push_back(p);
  return out;
}

CopyShortcutLookup lookupCopyShortcut(const std::vector<CopyProfile>& profiles, const CopyShortcutChord& pressed) {
  if (pressed.isEmpty()) return CopyShortcutNone{};
  const CopyProfile* direct = nullptr;
  std::vector<CopyProfile> candidates;
  for (const auto& p : profiles) {
    if (p.shortcut1.isEmpty() || !chordsMatch(p.shortcut1, pressed)) continue;
    if (!p.shortcut2.isEmpty()) {
      candidates.push_back(p);
    } else {
      // A later match overwrites this one, so the loop has to run to the end of the list. The
      // pointer refers to the caller's vector and is copied from before returning.
      direct = &p;
    }
  }
  if (direct != nullptr) return CopyShortcutDirect{*direct};
  if (candidates.empty()) return CopyShortcutNone{};
  return CopyShortcutPending{pressed, std::move(candidates)};
}

std::optional<CopyProfile> matchSecondStroke(const std::vector<CopyProfile>& candidates,
                                             const CopyShortcutChord& pressed) {
  if (pressed.isEmpty()) return std::nullopt;
  // Both sides are upper-cased, so "c" and "C" count as the same key.
  const std::string pressedKey = toUpperRoot(pressed.key);
  for (const auto& p : candidates) {
    const CopyShortcutChord& second = p.shortcut2;
    if (second.isEmpty() || toUpperRoot(second.key) != pressedKey) continue;
    // With C alone as second chord, a press of Shift+C still matches; with Shift+C as second
    // chord, neither C nor Alt+Shift+C does.
    const bool bare = !second.primary && !second.shift && !second.alt;
    if (bare || (second.primary == pressed.primary && second.shift == pressed.shift && second.alt == pressed.alt))
      return p;
  }
  return std::nullopt;
}

std::string formatSecondStrokeOptions(const std::vector<CopyProfile>& candidates) {
  std::string out;
  bool first = true;
  for (const auto& p : candidates) {
    std::string label = p.shortcut2.displayLabel();
    std::erase(label, '+');
    if (!first) out += ", ";
    first = false;
    out += trimSpaces(label);
  }
  return out;
}

std::string copyProfileShortcutMenuLabel(const CopyProfile& profile) {
  if (profile.shortcut1.isEmpty()) return {};
  std::string label = formatCopyShortcutChord(profile.shortcut1);
  if (!profile.shortcut2.isEmpty()) label += " \xE2\x86\x92 " + formatCopyShortcutChord(profile.shortcut2);
  return label;
}

}  // namespace lumenar
