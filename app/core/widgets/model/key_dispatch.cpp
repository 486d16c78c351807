/*
 * Tells first presses from repeats by the set of held keys, and gathers the handlers' claims on a
 * stroke in one shared flag.
 */
#include "core/widgets/model/key_dispatch.h"

#include <memory>
#include <utility>

namespace lumenar {

KeyEventKind KeyRepeatTracker::press(std::uint32_t keycode) {
  return held_.insert(keycode).second ? KeyEventKind::down : KeyEventKind::repeat;
}

void KeyRepeatTracker::release(std::uint32_t keycode) { held_.erase(keycode); }

void KeyRepeatTracker::releaseAll() { held_.clear(); }

Subscription KeyHandlerRegistry::add(Handler handler) {
  // The list's listeners return nothing; the claim travels beside the stroke.
  return handlers_.add([handler = std::move(handler), this](const KeyStroke& stroke) {
    if (handler(stroke)) claimed_ = true;
  });
}

bool KeyHandlerRegistry::offer(const KeyStroke& stroke) {
  // Sets the outer claim aside, so a handler that offers another stroke does not disturb the
  // answer to this one.
  const bool outer = std::exchange(claimed_, false);
  handlers_.notify(stroke);
  return std::exchange(claimed_, outer);
}

}  // namespace lumenar
