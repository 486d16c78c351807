#pragma once

// A Control+key binding as a plain value, so that key handlers and their tests
// need no toolkit. The toolkit edge turns its own events into KeyDownEvent.

#include <string>
#include <string_view>

#include "core/shortcuts/key_event.h"

namespace lumenar {

struct PrimarySingleActivator {
  LogicalKey key = LogicalKey::other;
  // For a printable key (key == other): the letter or digit it types, in upper
  // case ("K"). Empty for the named keys.
  std::string character;

  // True for a press of the key, first or repeated (a held key keeps sending
  // key-down events), while left or right Control is held and neither Shift,
  // Alt nor Meta is. A printable key matches when the event's label
  // upper-cases to the character; non-ASCII labels never match.
  bool accepts(const KeyDownEvent& event) const;

  bool operator==(const PrimarySingleActivator&) const = default;
};

// Control with a named key: primarySingleActivator(LogicalKey::tab).
PrimarySingleActivator primarySingleActivator(LogicalKey key);

// Control with a printable key, named by what it types: "k" and "K" both bind
// the K key. Only one ASCII letter or digit binds; anything else gives an
// activator that accepts nothing.
PrimarySingleActivator primarySingleActivator(std::string_view character);

}  // namespace lumenar
