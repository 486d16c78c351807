/*
 * Either Control key is enough; other held keys make no difference.
 */
#include "core/shortcuts/primary_modifier.h"

namespace lumenar {

bool primaryModifierIsPressed(const HeldKeys& held) {
  return held.contains(LogicalKey::controlLeft) || held.contains(LogicalKey::controlRight);
}

}  // namespace lumenar
