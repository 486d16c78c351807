#pragma once

// The platform's primary modifier. On this desktop it is Control.

#include <string_view>

#include "core/shortcuts/key_event.h"

namespace lumenar {

inline constexpr std::string_view primaryModifierLabel = "Ctrl";

// True when left or right Control is among the held keys. Meta and Alt do not
// count. The toolkit edge passes the keys that the keyboard reports as held.
bool primaryModifierIsPressed(const HeldKeys& held);

}  // namespace lumenar
