#pragma once

// The keys that the hardware keyboard holds down now, as the window's key
// dispatch sees them go down and up. It answers two questions without the
// toolkit: is the primary modifier held at this moment (a Control+click, a
// chord tested outside a key event), and is a press an auto-repeat (a press
// of a key already held).

#include "core/shortcuts/key_event.h"

namespace lumenar {

class HeldKeysTracker {
 public:
  // Returns true when the key was already held: the press is a repeat.
  bool press(LogicalKey key);
  void release(LogicalKey key);
  // The window lost the keyboard: releases are not seen then.
  void clear() { held_ = {}; }
  const HeldKeys& held() const { return held_; }

  // The one tracker of the process, fed by the window's key dispatch.
  static HeldKeysTracker& hardware();

 private:
  HeldKeys held_;
};

// primaryModifierIsPressed of what the hardware keyboard holds now.
bool primaryModifierIsPressed();

}  // namespace lumenar
