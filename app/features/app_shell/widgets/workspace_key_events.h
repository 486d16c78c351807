#pragma once

// The toolkit edge of the workspace's key handling: a stroke of the window's
// key dispatch as the key logic sees it (KeyDownEvent), and the hardware
// tracker of held keys fed from the same strokes.

#include <cstdint>

#include "core/shortcuts/key_event.h"
#include "core/widgets/model/key_dispatch.h"

namespace lumenar {

// The logical key of a GDK key symbol; `other` for printable keys. Shift+Tab
// arrives as ISO_Left_Tab and counts as Tab.
LogicalKey logicalKeyOf(std::uint32_t keyval);

// The event of a press: its key, what it types, and the held keys. The
// modifiers come from the stroke itself (the keyboard's own report), so a
// release the window never saw cannot leave Control held.
KeyDownEvent keyDownEventOf(const KeyStroke& stroke, const HeldKeys& hardware);

// Tells the process's hardware tracker about the stroke.
void trackHardwareKey(const KeyStroke& stroke);

}  // namespace lumenar
