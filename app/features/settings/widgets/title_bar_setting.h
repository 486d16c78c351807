#pragma once

// Writes the title-bar setting and switches the window's title bar. Apart
// from the page: the window manager's client and the dialog kit cannot
// share a source file.

#include <functional>

#include "core/base/subscription.h"
#include "core/state/container.h"

namespace lumenar {

// A failed write throws (the setting stays); a window manager that does not
// follow is reported, with the setting already changed.
void writeUseSystemTitleBar(Container& container, bool useSystemTitleBar);
bool readUseSystemTitleBar(Container& container);
Subscription listenUseSystemTitleBar(Container& container, std::function<void(bool)> listener);

}  // namespace lumenar
