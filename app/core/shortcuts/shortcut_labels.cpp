#include "core/shortcuts/shortcut_labels.h"

#include "core/shortcuts/primary_modifier.h"

namespace lumenar {

std::string formatPrimaryShortcut(std::string_view key, PrimaryShortcutModifiers modifiers) {
  if (key.empty()) return {};
  std::string out;
  auto add = [&out](std::string_view part) {
    if (!out.empty()) out += '+';
    out += part;
  };
  if (modifiers.primary) add(primaryModifierLabel);
  if (modifiers.shift) add("Shift");
  if (modifiers.alt) add("Alt");
  add(key);
  return out;
}

}  // namespace lumenar
