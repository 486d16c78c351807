#pragma once

// The rules of the window's key dispatch, apart from the toolkit: every key
// event is offered to every registered handler in registration order, and
// counts as claimed (kept from the focused control) when any handler claimed
// it; a claiming handler does not keep it from the handlers after it. A
// press of a key that is already held is an auto-repeat: the toolkit sends
// repeats as plain presses.
//
//   KeyHandlerRegistry handlers;
//   Subscription palette = handlers.add([](const KeyStroke& k) { return k.kind == KeyEventKind::down && ...; });
//   KeyRepeatTracker held;
//   stroke.kind = held.press(stroke.keycode);
//   bool claimed = handlers.offer(stroke);

#include <cstdint>
#include <functional>
#include <set>

#include "core/base/listener_list.h"
#include "core/base/subscription.h"

namespace lumenar {

enum class KeyEventKind { down, repeat, up };

// Modifier flags of a stroke.
enum KeyModifier : std::uint32_t {
  kKeyModifierNone = 0,
  kKeyModifierShift = 1u << 0,
  kKeyModifierControl = 1u << 1,
  kKeyModifierAlt = 1u << 2,
  kKeyModifierSuper = 1u << 3,
};

struct KeyStroke {
  KeyEventKind kind = KeyEventKind::down;
  // The key's symbol, letters in lower case whatever Shift or Caps Lock did.
  std::uint32_t keyval = 0;
  // The symbol as the toolkit gave it.
  std::uint32_t rawKeyval = 0;
  // The hardware key, which presses and repeats of one key share.
  std::uint32_t keycode = 0;
  std::uint32_t modifiers = kKeyModifierNone;

  bool has(KeyModifier modifier) const { return (modifiers & modifier) != 0; }
  // Only these modifiers (and no other) are held.
  bool only(std::uint32_t wanted) const { return modifiers == wanted; }

  bool operator==(const KeyStroke&) const = default;
};

// Which hardware keys are down, as the presses and releases tell it.
class KeyRepeatTracker {
 public:
  // down for a key that was not held, repeat for one that was.
  KeyEventKind press(std::uint32_t keycode);
  void release(std::uint32_t keycode);
  // The window lost the keyboard: releases it would have seen go elsewhere,
  // so nothing counts as held any more.
  void releaseAll();

  bool held(std::uint32_t keycode) const { return held_.count(keycode) != 0; }

 private:
  std::set<std::uint32_t> held_;
};

class KeyHandlerRegistry {
 public:
  // True when the handler claims the key.
  using Handler = std::function<bool(const KeyStroke&)>;

  // Until the subscription ends. A handler added while a key is offered
  // sees the next key; one removed meanwhile is not called after.
  Subscription add(Handler handler);

  // Offers the stroke to every handler; true when any claimed it.
  bool offer(const KeyStroke& stroke);

 private:
  ListenerList<const KeyStroke&> handlers_;
  // Whether a handler has claimed the stroke being offered.
  bool claimed_ = false;
};

}  // namespace lumenar
