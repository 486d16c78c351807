/*
 * Keeps the set of held keys up to date as presses and releases arrive, and answers the primary
 * modifier question from the process-wide set.
 */
#include "core/shortcuts/held_keys_tracker.h"

#include "core/shortcuts/primary_modifier.h"

namespace lumenar {

bool HeldKeysTracker::press(LogicalKey key) {
  // Must be read before the key is added, or every press would count as a repeat.
  const bool repeat = held_.contains(key);
  held_ = held_.with(key);
  return repeat;
}

void HeldKeysTracker::release(LogicalKey key) { held_ = held_.without(key); }

HeldKeysTracker& HeldKeysTracker::hardware() {
  static HeldKeysTracker tracker;
  return tracker;
}

bool primaryModifierIsPressed() { return primaryModifierIsPressed(HeldKeysTracker::hardware().held()); }

}  // namespace lumenar
