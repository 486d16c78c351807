/*
 * Maps function keys to their numbers and builds sets of held keys by setting and clearing single
 * bits.
 */
#include "core/shortcuts/key_event.h"

namespace lumenar {

int functionKeyNumber(LogicalKey key) {
  const auto k = static_cast<int>(key);
  const auto f1 = static_cast<int>(LogicalKey::f1);
  const auto f24 = static_cast<int>(LogicalKey::f24);
  // Relies on f1 to f24 being consecutive enumerators: f3 lies 2 after f1 and gives 3.
  return k >= f1 && k <= f24 ? k - f1 + 1 : 0;
}

HeldKeys::HeldKeys(std::initializer_list<LogicalKey> keys) {
  for (LogicalKey k : keys) bits_ |= bit(k);
}

HeldKeys HeldKeys::with(LogicalKey key) const {
  HeldKeys out = *this;
  out.bits_ |= bit(key);
  return out;
}

HeldKeys HeldKeys::without(LogicalKey key) const {
  HeldKeys out = *this;
  out.bits_ &= ~bit(key);
  return out;
}

}  // namespace lumenar
