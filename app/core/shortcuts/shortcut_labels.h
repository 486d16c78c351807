#pragma once

// Text forms of chords that are the same in every interface language.

#include <string>
#include <string_view>

namespace lumenar {

struct PrimaryShortcutModifiers {
  bool primary = true;
  bool shift = false;
  bool alt = false;
};

// A chord for tooltips: "Ctrl", "Shift", "Alt" (each when set) and the key as
// given, joined with "+" (Ctrl+N, Shift+X). An empty key gives the empty text.
std::string formatPrimaryShortcut(std::string_view key, PrimaryShortcutModifiers modifiers = {});

}  // namespace lumenar
