#pragma once

// A key press as the logic layers see it: the logical key, the text label the
// keyboard layout gives it, and the keys held at that moment. The toolkit edge
// translates its own events into this value, so chord handling needs no GDK.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace lumenar {

// The keys that the chord and shortcut code names. Letters, digits and other
// printable keys are told apart by their label and are `other` here.
enum class LogicalKey : std::uint8_t {
  other,
  tab,
  space,
  enter,
  escape,
  backspace,
  deleteKey,
  insert,
  home,
  end,
  pageUp,
  pageDown,
  arrowUp,
  arrowDown,
  arrowLeft,
  arrowRight,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24,
  controlLeft,
  controlRight,
  shiftLeft,
  shiftRight,
  altLeft,
  altRight,
  metaLeft,
  metaRight,
};

// 1 to 24 for the function keys, 0 for every other key.
int functionKeyNumber(LogicalKey key);

// The set of keys held down at one moment. Small and fixed-size: one bit per
// logical key.
class HeldKeys {
 public:
  HeldKeys() = default;
  HeldKeys(std::initializer_list<LogicalKey> keys);

  bool contains(LogicalKey key) const { return (bits_ & bit(key)) != 0; }
  HeldKeys with(LogicalKey key) const;
  HeldKeys without(LogicalKey key) const;
  bool empty() const { return bits_ == 0; }

  bool operator==(const HeldKeys&) const = default;

 private:
  static std::uint64_t bit(LogicalKey key) { return std::uint64_t{1} << static_cast<unsigned>(key); }
  std::uint64_t bits_ = 0;
};

static_assert(static_cast<unsigned>(LogicalKey::metaRight) < 64, "HeldKeys holds one bit per key");

// One key-down event.
struct KeyDownEvent {
  LogicalKey key = LogicalKey::other;
  // What the key types in the current layout, UTF-8 ("a", "1", "é"); empty
  // for keys that type nothing.
  std::string label;
  HeldKeys held;

  bool operator==(const KeyDownEvent&) const = default;
};

}  // namespace lumenar
